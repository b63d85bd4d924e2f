// Choice of the property server (a CAPE-OPEN thermo system, or stand-alone packages).
#include "ThermoBroker.h"

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPropertyServer(BSTR*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CThermoBroker::SetPropertyServer(BSTR) { return E_NOTIMPL; }
