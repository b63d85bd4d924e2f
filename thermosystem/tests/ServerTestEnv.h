// What the thermo system's tests need: the DLL loaded by its path (the module COM loads too),
// its entry points, its registration with the CAPE-OPEN type library, objects created through
// COM as a host creates them, and readers for what comes back.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "Variant.h"

namespace servertest {

HMODULE serverModule();
HRESULT callDllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv);
HRESULT callDllCanUnloadNow();
HRESULT callDllRegisterServer();
HRESULT callDllUnregisterServer();

// Created with CoCreateInstance from the ProgID, for the interface; fails the test on error.
template <class T>
ComPtr<T> createByProgId(const wchar_t* progId, REFIID iid)
{
    CLSID clsid;
    ComPtr<T> object;
    EXPECT_EQ(S_OK, CLSIDFromProgID(progId, &clsid)) << "ProgID not registered";
    EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object.putVoid()));
    return object;
}

ComPtr<ICapeThermoPropertyPackage> createPackage();

// The names the thermo system and the 1.1 manager offer, in their order.
inline const std::vector<std::wstring> kOfferedPackages = {L"Ideal", L"PengRobinson",
                                                           L"PengRobinson1978", L"SRK"};

// The contents of a one-dimensional VT_ARRAY|VT_BSTR or VT_ARRAY|VT_R8 VARIANT; the test fails
// when the VARIANT holds another type.
std::vector<std::wstring> strings(const VARIANT& array);
std::vector<double> doubles(const VARIANT& array);

// New VARIANT arrays for calls.
void putStrings(Variant& out, const std::vector<std::wstring>& values);

// The thread's error information after a failed call: its description, or "" when none.
std::wstring errorDescription();

// A late-bound call; a method's own failure arrives as DISP_E_EXCEPTION with its code in scode
// and its error information in description.
struct LateBoundCall {
    HRESULT hr = E_FAIL;
    HRESULT scode = S_OK;
    std::wstring description;
    Variant result;
};
DISPID dispIdOf(IDispatch* dispatch, const wchar_t* name);
// args right to left, as DISPPARAMS holds them.
void invoke(IDispatch* dispatch, const wchar_t* name, WORD flags, std::vector<VARIANTARG> args,
            LateBoundCall& call);

}  // namespace servertest

// Fixture base: the DLL's classes and the type libraries registered before each test.
class RegisteredServerTest : public ::testing::Test {
protected:
    void SetUp() override;
};
