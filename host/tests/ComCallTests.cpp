// A failed COM call is reported once, with the error information that call left and no other:
// what an earlier call left behind must not be blamed on the next one, and what is reported is
// consumed.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ComCall.h"
#include "ComPtr.h"
#include "Utf8.h"

namespace {

// Leaves error information on the thread, as a component does before it returns a failure.
void leaveErrorInfo(const wchar_t* description, const wchar_t* source)
{
    ComPtr<ICreateErrorInfo> create;
    ASSERT_HRESULT_SUCCEEDED(CreateErrorInfo(create.put()));
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetSource(const_cast<LPOLESTR>(source));
    ComPtr<IErrorInfo> info;
    ASSERT_HRESULT_SUCCEEDED(create.queryInterface(IID_IErrorInfo, info));
    ASSERT_HRESULT_SUCCEEDED(SetErrorInfo(0, info.get()));
}

bool errorInfoLeft()
{
    ComPtr<IErrorInfo> info;
    return GetErrorInfo(0, info.put()) == S_OK && info;
}

// Runs comCall with a body returning `hr`; the failure it throws, or none.
std::optional<HostFailure> failureOf(HRESULT hr, const std::function<void()>& duringCall = {})
{
    try {
        comCall(ExitCode::CalculationFailed, L"CalcEquilibrium(\"TP\")", [&] {
            if (duringCall) duringCall();
            return hr;
        });
    } catch (const HostFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

TEST(ComCallTest, SuccessThrowsNothing)
{
    EXPECT_FALSE(failureOf(S_OK));
    EXPECT_FALSE(failureOf(S_FALSE));
}

TEST(ComCallTest, FailureNamesTheCallTheCodeAndItsMeaning)
{
    static const struct {
        HRESULT hr;
        const wchar_t* words;
    } cases[] = {
        {static_cast<HRESULT>(0x80040506L), L"0x80040506 (CAPE-OPEN invalid argument)"},
        {static_cast<HRESULT>(0x80040510L), L"0x80040510 (CAPE-OPEN solving error)"},
        {E_NOINTERFACE, L"0x80004002 (interface not supported)"},
        {REGDB_E_CLASSNOTREG, L"0x80040154 (class not registered)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.words));
        const auto failure = failureOf(c.hr);
        ASSERT_TRUE(failure);
        EXPECT_EQ(ExitCode::CalculationFailed, failure->code);
        EXPECT_EQ(std::wstring(L"CalcEquilibrium(\"TP\") failed with ") + c.words + L".",
                  failure->message);
    }
    // A code outside our table still gets words, from the system or as an unknown error.
    EXPECT_FALSE(describeHresult(static_cast<HRESULT>(0x8004FFFFL)).empty());
}

TEST(ComCallTest, ErrorInformationOfTheCallIsReportedAndConsumed)
{
    const auto failure = failureOf(static_cast<HRESULT>(0x80040510L), [] {
        leaveErrorInfo(L"no solution below the critical point", L"Ideal package");
    });
    ASSERT_TRUE(failure);
    EXPECT_NE(std::wstring::npos,
              failure->message.find(L"\n  The component says: no solution below the critical point "
                                    L"(source: Ideal package)"))
        << utf8(failure->message);
    EXPECT_FALSE(errorInfoLeft());
}

TEST(ComCallTest, ErrorInformationOfAnEarlierCallIsNotBlamedOnTheNext)
{
    leaveErrorInfo(L"left over from an earlier call", L"someone else");
    const auto failure = failureOf(E_FAIL);
    ASSERT_TRUE(failure);
    EXPECT_EQ(std::wstring::npos, failure->message.find(L"left over")) << utf8(failure->message);
    EXPECT_EQ(std::wstring::npos, failure->message.find(L"The component says"));
}

}  // namespace
