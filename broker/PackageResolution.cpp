// Resolution of the CAPE-OPEN property package and its cache in the Global Interface Table.
#include "ThermoBroker.h"

IGlobalInterfaceTable* g_pGlobalInterfaceTable = nullptr;

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPropertyPackage(IDispatch** propertyPackage)
{
    if (!propertyPackage) return E_INVALIDARG;
    return E_NOTIMPL;
}
