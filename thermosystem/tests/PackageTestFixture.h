// Fixture of the package tests: a registered DLL, a package created by its ProgID and a fake
// material of benzene and toluene; afterwards the package must have given back every reference
// to the material and nothing of the DLL may be alive.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeMaterialObject.h"
#include "ServerTestEnv.h"

inline constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80040506);
inline constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80040509);
inline constexpr HRESULT kComputation = static_cast<HRESULT>(0x8004050B);
inline constexpr HRESULT kSolvingError = static_cast<HRESULT>(0x80040510);

class PackageTest : public RegisteredServerTest {
protected:
    void SetUp() override
    {
        RegisteredServerTest::SetUp();
        package = servertest::createPackage();
        ASSERT_TRUE(package);
    }
    void TearDown() override
    {
        package.reset();
        EXPECT_EQ(1, material.references()) << "the package kept a reference to the material";
        EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow())
            << "an object outlived its last reference";
    }

    IDispatch* materialDispatch() { return &material; }

    ComPtr<ICapeThermoPropertyPackage> package;
    FakeMaterialObject material{{L"Benzene", L"toluene"}};
};

// A VARIANT holding a list of texts (VT_ARRAY|VT_BSTR) for a call; *list is the VARIANT.
struct TextList {
    explicit TextList(const std::vector<std::wstring>& texts)
    {
        servertest::putStrings(list, texts);
    }
    const VARIANT& operator*() const { return *list.get(); }
    Variant list;
};

// Whether the thread's error description contains the text.
inline ::testing::AssertionResult errorMentions(const std::wstring& text)
{
    const std::wstring description = servertest::errorDescription();
    if (description.find(text) != std::wstring::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "error description: " << ::testing::PrintToString(description);
}
