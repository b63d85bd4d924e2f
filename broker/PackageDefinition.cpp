// The package definition: names, description, property package name and the id lists.
#include "ThermoBroker.h"

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPackageName(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::GetPackageDescription(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::GetPropertyPackageName(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::GetComponentIds(VARIANT*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::GetComponentCount(LONG*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::GetPhaseIds(VARIANT*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::GetAuxiliaryIds(VARIANT*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::SetPackageName(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::SetPackageDescription(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::SetPropertyPackageName(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::SetComponentIds(VARIANT) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::SetPhaseIds(VARIANT) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CThermoBroker::SetAuxiliaryIds(VARIANT) { return E_NOTIMPL; }
