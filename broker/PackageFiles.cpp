// Saved packages: the ".mm" files below the installation directory.
#include "ThermoBroker.h"

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPackageList(VARIANT*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CThermoBroker::SavePackage(BSTR) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CThermoBroker::LoadPackage(BSTR) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CThermoBroker::DeletePackage(BSTR) { return E_NOTIMPL; }
