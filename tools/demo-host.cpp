// demo-host: creates the broker by its ProgID through COM, as a simulation host does, and
// prints what it answers early-bound (vtable) and late-bound (IDispatch).
#include <windows.h>
#include <oleauto.h>

#include <cstdio>

#include "Bstr.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "ThermoBroker_h.h"
#include "Variant.h"

namespace {

// Exercises the broker through both COM calling styles and prints the replies. wmain keeps the
// apartment open around run, which resolves the ProgID, creates the in-process server and asks for
// its identification interface; a failure in one of these ends the run through fail with exit code
// 1. Later calls only have their outcome printed, so exit code 0 does not mean that they
// succeeded. The same broker pointer then serves as the IDispatch for printLateBound.
int fail(const char* what, HRESULT hr)
{
    std::printf("%s failed: 0x%08lX\n", what, static_cast<unsigned long>(hr));
    return 1;
}

void printLateBound(IDispatch* dispatch, const wchar_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
        std::printf("  %ls: not found (0x%08lX)\n", name, static_cast<unsigned long>(hr));
        return;
    }
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // Zeroed because the strings are freed below on every path, and SysFreeString accepts null.
    EXCEPINFO excep = {};
    Variant result;
    hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, result.put(),
                          &excep, nullptr);
    // Tested first because this code only says that the method raised an error; the method's own
    // code is in excep.scode.
    if (hr == DISP_E_EXCEPTION)
        std::printf("  %ls (DISPID %ld): method failed with 0x%08lX\n", name, id,
                    static_cast<unsigned long>(excep.scode));
    else if (SUCCEEDED(hr) && result.type() == VT_BSTR)
        std::printf("  %ls (DISPID %ld): \"%ls\"\n", name, id, result->bstrVal);
    else
        std::printf("  %ls (DISPID %ld): 0x%08lX, result type %u\n", name, id,
                    static_cast<unsigned long>(hr), result.type());
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
}

int run()
{
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(L"Orvex.Quorvix", &clsid);
    if (FAILED(hr)) return fail("CLSIDFromProgID(\"Orvex.Quorvix\")", hr);
    ComPtr<IThermoBroker> broker;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IThermoBroker,
                          broker.putVoid());
    if (FAILED(hr)) return fail("CoCreateInstance", hr);
    std::printf("Created the broker \"Orvex.Quorvix\" through COM.\n");

    std::printf("Early-bound:\n");
    ComPtr<ICapeIdentification> identification;
    hr = broker.queryInterface(IID_ICapeIdentification, identification);
    if (FAILED(hr)) return fail("QueryInterface(ICapeIdentification)", hr);
    Bstr name, description;
    identification->get_ComponentName(name.put());
    identification->get_ComponentDescription(description.put());
    // A null BSTR is a valid empty string, but printf must not be given a null for %ls.
    std::printf("  ComponentName: \"%ls\"\n  ComponentDescription: \"%ls\"\n",
                name.get() ? name.get() : L"", description.get() ? description.get() : L"");
    LONG count = 0;
    hr = broker->GetComponentCount(&count);
    std::printf("  GetComponentCount: 0x%08lX, %ld\n", static_cast<unsigned long>(hr), count);

    std::printf("Late-bound (IDispatch):\n");
    UINT typeInfoCount = 0;
    broker->GetTypeInfoCount(&typeInfoCount);
    std::printf("  GetTypeInfoCount: %u\n", typeInfoCount);
    for (const wchar_t* method : {L"GetPackageName", L"GetPropertyServer", L"GetComponentCount"})
        printLateBound(broker.get(), method);
    return 0;
}

}  // namespace

int wmain()
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    // The smart pointers live inside run, so they release their interfaces before CoUninitialize
    // closes the apartment.
    const int rc = run();
    CoUninitialize();
    return rc;
}
