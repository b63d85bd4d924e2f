// The arrays a host hands to and reads from the broker and material objects. Components by others
// answer with arrays of BSTR, of doubles or of VARIANTs, directly or by reference; anything that
// is not a one-dimensional array of the wanted kind reads as "no array", never as a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ComValues.h"
#include "SafeArrayData.h"
#include "Variant.h"

namespace {

// A one-dimensional VT_ARRAY|VT_VARIANT with lower bound `lower`, each element made by `fill`.
void setVariantArray(Variant& out, size_t count, LONG lower,
                     const std::function<void(VARIANT&, size_t)>& fill)
{
    SAFEARRAYBOUND bound{static_cast<ULONG>(count), lower};
    SafeArrayHolder array(SafeArrayCreate(VT_VARIANT, 1, &bound));
    ASSERT_NE(nullptr, array.get());
    {
        SafeArrayData<VARIANT> data(array.get());
        ASSERT_HRESULT_SUCCEEDED(data.result());
        for (size_t i = 0; i < count; ++i) fill(data.data()[i], i);
    }
    out->vt = VT_ARRAY | VT_VARIANT;
    out->parray = array.detach();
}

TEST(ComValuesTest, WrittenArraysReadBackUnchanged)
{
    const std::vector<std::vector<std::wstring>> texts = {
        {}, {L"benzene"}, {L"Vapor", L"", L"Liquid2"}, {std::wstring(L"a\0b", 3), L"\u00b0C"}};
    for (const auto& values : texts) {
        Variant v;
        setStringArray(v, values);
        EXPECT_EQ(VT_ARRAY | VT_BSTR, v.type());
        EXPECT_EQ(values, readStringArray(*v.get()));
    }
    const std::vector<std::vector<double>> numbers = {{}, {368.0}, {0.5, -0.0, 1e-300, 101325.0}};
    for (const auto& values : numbers) {
        Variant v;
        setDoubleArray(v, values);
        EXPECT_EQ(VT_ARRAY | VT_R8, v.type());
        EXPECT_EQ(values, readDoubleArray(*v.get()));
    }
}

// By reference, as a late-bound caller passes it, the array reads the same.
TEST(ComValuesTest, ArraysByReferenceReadAsTheArray)
{
    Variant strings, doubles;
    setStringArray(strings, {L"benzene", L"toluene"});
    setDoubleArray(doubles, {0.3, 0.7});
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_BYREF | VT_ARRAY | VT_BSTR;
    byRef.pparray = &strings->parray;
    EXPECT_EQ((std::vector<std::wstring>{L"benzene", L"toluene"}), readStringArray(byRef));
    byRef.vt = VT_BYREF | VT_ARRAY | VT_R8;
    byRef.pparray = &doubles->parray;
    EXPECT_EQ((std::vector<double>{0.3, 0.7}), readDoubleArray(byRef));
    // A reference to nothing is no array.
    byRef.pparray = nullptr;
    EXPECT_FALSE(readDoubleArray(byRef));
}

// VARIANT elements convert to the kind asked for; the array's own lower bound does not matter.
TEST(ComValuesTest, VariantElementsConvert)
{
    Variant mixed;
    setVariantArray(mixed, 3, 1, [](VARIANT& element, size_t i) {
        if (i == 0) {
            element.vt = VT_I4;
            element.lVal = 2;
        } else if (i == 1) {
            element.vt = VT_R4;
            element.fltVal = 0.25f;
        } else {
            element.vt = VT_R8;
            element.dblVal = 368.0;
        }
    });
    EXPECT_EQ((std::vector<double>{2.0, 0.25, 368.0}), readDoubleArray(*mixed.get()));
    EXPECT_EQ((std::vector<long>{2, 0, 368}), readLongArray(*mixed.get()));

    Variant texts;
    setVariantArray(texts, 2, 0, [](VARIANT& element, size_t i) {
        element.vt = VT_BSTR;
        element.bstrVal = SysAllocString(i == 0 ? L"Vapor" : L"Liquid");
    });
    EXPECT_EQ((std::vector<std::wstring>{L"Vapor", L"Liquid"}), readStringArray(*texts.get()));

    // One element that does not convert spoils the whole array.
    Variant spoiled;
    setVariantArray(spoiled, 2, 0, [](VARIANT& element, size_t i) {
        if (i == 0) {
            element.vt = VT_R8;
            element.dblVal = 1.0;
        } else {
            element.vt = VT_BSTR;
            element.bstrVal = SysAllocString(L"not a number");
        }
    });
    EXPECT_FALSE(readDoubleArray(*spoiled.get()));
}

TEST(ComValuesTest, WhatIsNoArrayReadsAsNone)
{
    Variant nullString;
    setVariantArray(nullString, 1, 0, [](VARIANT& element, size_t) {
        element.vt = VT_BSTR;
        element.bstrVal = nullptr;
    });
    EXPECT_EQ((std::vector<std::wstring>{L""}), readStringArray(*nullString.get()));

    Variant empty, scalar, nullArray, strings, matrix;
    scalar->vt = VT_R8;
    scalar->dblVal = 1.0;
    nullArray->vt = VT_ARRAY | VT_R8;
    nullArray->parray = nullptr;
    setStringArray(strings, {L"1.5"});
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    matrix->vt = VT_ARRAY | VT_R8;
    matrix->parray = SafeArrayCreate(VT_R8, 2, bounds);
    ASSERT_NE(nullptr, matrix->parray);

    const struct {
        const char* label;
        const VARIANT* value;
    } cases[] = {
        {"empty", empty.get()},
        {"a single double", scalar.get()},
        {"an array type without an array", nullArray.get()},
        {"strings asked for as doubles", strings.get()},
        {"two dimensions", matrix.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(readDoubleArray(*c.value));
        EXPECT_FALSE(readLongArray(*c.value));
    }
    EXPECT_FALSE(readStringArray(*scalar.get()));
    EXPECT_FALSE(readStringArray(*matrix.get()));
}

}  // namespace
