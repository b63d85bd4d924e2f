/*
 * Gives the tests direct access to the DLL's exported functions and turns VARIANTs, error objects
 * and late-bound results into plain C++ values. The entry-point helpers share one module object,
 * whereas objects made by ProgID are found through the registry. For that reason
 * RegisteredServerTest::SetUp registers the DLL and the type libraries before a test creates
 * anything.
 */
#include "ServerTestEnv.h"

#include <oleauto.h>

#include "Bstr.h"
#include "ComTestEnv.h"
#include "SafeArrayData.h"

namespace servertest {
namespace {

// A function-local static, so the module is set up on first use and shared by all later calls.
const testenv::ServerModule& server()
{
    static const testenv::ServerModule module(THERMOSYSTEM_DLL_PATH);
    return module;
}

// Copies the elements out of the array. For BSTR only the pointers are copied; the strings still
// belong to the VARIANT, which must outlive the result.
template <class T>
std::vector<T> arrayContents(const VARIANT& v, VARTYPE elementType)
{
    EXPECT_EQ(VT_ARRAY | elementType, v.vt);
    if (v.vt != (VT_ARRAY | elementType) || !v.parray) return {};
    EXPECT_EQ(1u, SafeArrayGetDim(v.parray));
    // Four names have bounds 0 and 3, giving 3 - 0 + 1 = 4 elements. If the bounds cannot be read,
    // the start values give -2 + 1 + 1 = 0.
    LONG lower = -1, upper = -2;
    SafeArrayGetLBound(v.parray, 1, &lower);
    SafeArrayGetUBound(v.parray, 1, &upper);
    EXPECT_EQ(0, lower);
    SafeArrayData<T> data(v.parray);
    if (FAILED(data.result())) return {};
    return std::vector<T>(data.data(), data.data() + (upper - lower + 1));
}

}  // namespace

HMODULE serverModule()
{
    return server().handle();
}

HRESULT callDllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv)
{
    return server().getClassObject(clsid, iid, ppv);
}

HRESULT callDllCanUnloadNow()
{
    return server().canUnloadNow();
}
HRESULT callDllRegisterServer()
{
    return server().registerServer();
}
HRESULT callDllUnregisterServer()
{
    return server().unregisterServer();
}

ComPtr<ICapeThermoPropertyPackage> createPackage()
{
    return createByProgId<ICapeThermoPropertyPackage>(L"Orvex.IdealPropertyPackage",
                                                      IID_ICapeThermoPropertyPackage);
}

std::vector<std::wstring> strings(const VARIANT& array)
{
    std::vector<std::wstring> result;
    // A NULL BSTR is a valid empty string in COM and is read as such.
    for (BSTR s : arrayContents<BSTR>(array, VT_BSTR)) result.emplace_back(s ? s : L"");
    return result;
}

std::vector<double> doubles(const VARIANT& array)
{
    return arrayContents<double>(array, VT_R8);
}

void putStrings(Variant& out, const std::vector<std::wstring>& values)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        Bstr text(values[i].c_str());
        SafeArrayPutElement(array, &i, text.get());  // copies
    }
    VARIANT* v = out.put();
    v->vt = VT_ARRAY | VT_BSTR;
    v->parray = array;
}

std::wstring errorDescription()
{
    ComPtr<IErrorInfo> info;
    // GetErrorInfo also clears the thread's error object, so a second call in a row returns an
    // empty text.
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return L"";
    Bstr description;
    info->GetDescription(description.put());
    return description.valid() ? description.get() : L"";
}

DISPID dispIdOf(IDispatch* dispatch, const wchar_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return SUCCEEDED(hr) ? id : DISPID_UNKNOWN;
}

void invoke(IDispatch* dispatch, const wchar_t* name, WORD flags, std::vector<VARIANTARG> args,
            LateBoundCall& call)
{
    // No named arguments are passed, which suits methods and property reads.
    DISPPARAMS params = {args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    EXCEPINFO excep = {};
    UINT argErr = 0;
    call.hr = dispatch->Invoke(dispIdOf(dispatch, name), IID_NULL, LOCALE_USER_DEFAULT, flags,
                               &params, call.result.put(), &excep, &argErr);
    call.scode = excep.scode;
    // Copied before the strings are freed below; the caller of Invoke owns all three, and
    // SysFreeString accepts NULL.
    call.description = excep.bstrDescription ? excep.bstrDescription : L"";
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
}

}  // namespace servertest

void RegisteredServerTest::SetUp()
{
    ASSERT_NE(nullptr, servertest::serverModule());
    ASSERT_EQ(S_OK, servertest::callDllRegisterServer());
    ASSERT_EQ(S_OK, testenv::registerAllTypeLibraries());
}
