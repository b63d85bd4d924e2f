// Arrays of strings in both directions, and the one-dimensional arrays they are made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeapAllocations.h"
#include "HelperFns.h"
#include "SafeArrayData.h"
#include "StringArrayVariant.h"
#include "TestArrays.h"
#include "Variant.h"

namespace {

using Texts = std::vector<std::wstring>;
using Strings = std::vector<std::string>;

// Start value for out pointers that tells "left alone" apart from "set to NULL". It points at no
// array, so it must not be dereferenced or destroyed.
SAFEARRAY* const kUnwritten = reinterpret_cast<SAFEARRAY*>(0x1234);

CStringArray listOf(const Strings& strings)
{
    CStringArray list;
    for (const std::string& s : strings) list.Add(s.c_str());
    return list;
}

Strings contentsOf(const CStringArray& list)
{
    Strings contents;
    for (int i = 0; i < list.GetSize(); ++i) contents.emplace_back(list.GetAt(i));
    return contents;
}

// A VT_BSTR array built from a bare descriptor, as some callers make them: flags, no type.
SAFEARRAY* descriptorBstrArray()
{
    SAFEARRAY* psa = nullptr;
    EXPECT_EQ(S_OK, SafeArrayAllocDescriptor(1, &psa));
    // The flag is set by hand and no element type is recorded, so a reader has to recognise the
    // BSTRs by FADF_BSTR alone.
    psa->fFeatures = FADF_BSTR;
    // Element size and bounds must be in place before SafeArrayAllocData, which computes the size
    // of the data block from them; {1, 0} is one element with lower bound 0.
    psa->cbElements = sizeof(BSTR);
    psa->rgsabound[0] = {1, 0};
    EXPECT_EQ(S_OK, SafeArrayAllocData(psa));
    LONG i = 0;
    BSTR text = SysAllocString(L"bare");
    // With FADF_BSTR set, SafeArrayPutElement stores a copy of the string, so the local BSTR still
    // has to be freed here.
    EXPECT_EQ(S_OK, SafeArrayPutElement(psa, &i, text));
    SysFreeString(text);
    return psa;
}

}  // namespace

// Each row starts from the marker, so a failing call passes only if it really stores NULL, and a
// successful one only with bounds 0 to count - 1 and the requested type.
TEST(CreateOneDimSafeArrayTest, MakesZeroBasedVectorsOrStoresNull)
{
    const struct {
        const char* label;
        VARTYPE vt;
        // 0x20000001 doubles of 8 bytes are 0x100000008 bytes; cut to 32 bits that would be 8, a
        // tiny block for a huge array, hence the demand for E_OUTOFMEMORY.
        long count;
        HRESULT expected;
    } rows[] = {
        {"three doubles", VT_R8, 3, S_OK},
        {"empty BSTR array", VT_BSTR, 0, S_OK},
        {"VARIANT array", VT_VARIANT, 2, S_OK},
        {"VT_EMPTY cannot be an element type", VT_EMPTY, 1, E_OUTOFMEMORY},
        {"negative count", VT_BSTR, -1, E_INVALIDARG},
        {"doubles larger than the platform sizes in 32 bits", VT_R8, 0x20000001, E_OUTOFMEMORY},
        {"BSTRs larger than the platform sizes in 32 bits", VT_BSTR, 0x20000000, E_OUTOFMEMORY},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SAFEARRAY* psa = kUnwritten;
        EXPECT_EQ(row.expected, CHelperFns::CreateOneDimSafeArray(row.vt, row.count, &psa));
        // The marker is swapped for NULL because the holder would otherwise try to destroy it as
        // an array when a call wrote nothing.
        const SafeArrayHolder created(psa == kUnwritten ? nullptr : psa);
        if (row.expected == S_OK) {
            ASSERT_NE(nullptr, psa);
            EXPECT_EQ(vectorShape(row.vt, row.count), shapeOf(psa));
        } else {
            EXPECT_EQ(nullptr, psa);
        }
    }
    EXPECT_EQ(E_INVALIDARG, CHelperFns::CreateOneDimSafeArray(VT_BSTR, 1, nullptr));
}

TEST(StringsToSafeArrayTest, CopiesEveryStringIntoAZeroBasedBstrArray)
{
    char alpha[] = "alpha";
    char empty[] = "";
    char* strings[] = {alpha, nullptr, empty};
    SAFEARRAY* psa = kUnwritten;
    EXPECT_EQ(S_OK, CHelperFns::CreateSafeArrayOfStrings(3, strings, &psa));
    const SafeArrayHolder created(psa);
    EXPECT_EQ(vectorShape(VT_BSTR, 3), shapeOf(psa));
    EXPECT_EQ((Texts{L"alpha", L"", L""}), textsOf(psa));

    const std::string longText(100, 'y');
    CStringArray list = listOf({"one", longText, ""});
    SAFEARRAY* fromList = kUnwritten;
    EXPECT_EQ(S_OK, CHelperFns::CStringArrayToSafeArray(list, &fromList));
    const SafeArrayHolder createdFromList(fromList);
    EXPECT_EQ(vectorShape(VT_BSTR, 3), shapeOf(fromList));
    EXPECT_EQ((Texts{L"one", std::wstring(100, L'y'), L""}), textsOf(fromList));
}

// S_OK does not promise an array here: a count of 0 or less succeeds and leaves the out pointer as
// it was. The failures leave it alone too, unlike those of CreateOneDimSafeArray, which store
// NULL, so a caller has to initialise the pointer before the call.
TEST(StringsToSafeArrayTest, NothingToConvertOrBadArguments)
{
    char text[] = "text";
    char* strings[] = {text};
    const struct {
        const char* label;
        int count;
        char** strings;
        bool nullOut;
        HRESULT expected;
    } rows[] = {
        {"count 0 creates nothing", 0, strings, false, S_OK},
        {"negative count creates nothing", -2, strings, false, S_OK},
        {"count 0 ignores a NULL list", 0, nullptr, false, S_OK},
        {"NULL list", 1, nullptr, false, E_INVALIDARG},
        {"NULL out pointer", 1, strings, true, E_INVALIDARG},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SAFEARRAY* psa = kUnwritten;
        EXPECT_EQ(row.expected, CHelperFns::CreateSafeArrayOfStrings(row.count, row.strings,
                                                                     row.nullOut ? nullptr : &psa));
        EXPECT_EQ(kUnwritten, psa);
    }
}

// The list conversion differs from the char* one: a list without strings does produce an array,
// with bounds 0 to -1, which the caller must destroy.
TEST(StringsToSafeArrayTest, EmptyListGivesAnEmptyBstrArray)
{
    CStringArray list;
    SAFEARRAY* psa = kUnwritten;
    EXPECT_EQ(S_OK, CHelperFns::CStringArrayToSafeArray(list, &psa));
    const SafeArrayHolder created(psa);
    ASSERT_NE(kUnwritten, psa);
    EXPECT_EQ(vectorShape(VT_BSTR, 0), shapeOf(psa));
    EXPECT_EQ(E_INVALIDARG, CHelperFns::CStringArrayToSafeArray(list, nullptr));
}

// The DLL's list answers: the VARIANT holds a zero-based VT_BSTR vector of the list's texts.
TEST(StringsToVariantTest, HandsTheListOutAsABstrVector)
{
    const struct {
        const char* label;
        Strings list;
        Texts expected;
    } rows[] = {
        {"empty list", {}, {}},
        {"texts in order, empty ones kept",
         {"Methane", "", "Ethane"},
         {L"Methane", L"", L"Ethane"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        CStringArray list = listOf(row.list);
        Variant result;
        ASSERT_EQ(S_OK, stringArrayToVariant(list, result.get()));
        ASSERT_EQ(VT_ARRAY | VT_BSTR, result.type());
        const LONG count = static_cast<LONG>(row.expected.size());
        EXPECT_EQ(vectorShape(VT_BSTR, count), shapeOf(result->parray));
        EXPECT_EQ(row.expected, textsOf(result->parray));
    }
    CStringArray list = listOf({"one"});
    EXPECT_EQ(E_INVALIDARG, stringArrayToVariant(list, nullptr));
}

TEST(SafeArrayToStringsTest, ReplacesTheListWithTheElementsAsText)
{
    const struct {
        const char* label;
        // Captureless lambdas convert to this function pointer, so each array is made only when
        // its row runs, and the holder in the loop destroys it.
        SAFEARRAY* (*make)();
        Strings expected;
    } rows[] = {
        {"BSTR elements",
         [] {
             return bstrArray({L"alpha", L"", L"gamma"});
         },
         {"alpha", "", "gamma"}},
        {"NULL BSTR elements are empty", [] { return zeroArray(VT_BSTR, 2); }, {"", ""}},
        {"VARIANT elements in their text form",
         [] {
             return variantArray({VariantElement::text(L"x"), VariantElement::integer(42),
                                  VariantElement::number(3.0)});
         },
         {"x", "42", "3"}},
        {"empty array empties the list", [] { return bstrArray({}); }, {}},
        {"descriptor with the BSTR flag only", descriptorBstrArray, {"bare"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const SafeArrayHolder psa(row.make());
        // The old list is longer than every expected result, so a string left over from before
        // would show up as a mismatch.
        CStringArray list = listOf({"old1", "old2", "old3", "old4"});
        EXPECT_EQ(S_OK, CHelperFns::SafeArraytoCStringArray(psa.get(), list));
        EXPECT_EQ(row.expected, contentsOf(list));
    }
}

// A NULL array, a wrong dimension count or an unsupported element type is refused with all four
// old strings in place. Later failures come after the list was resized to the element count, and
// leave new texts before the failing index and old ones from there on: three VARIANTs whose second
// is VT_NULL turn the four strings into "a", "old2", "old3".
TEST(SafeArrayToStringsTest, FailuresLeaveTheListAsDescribed)
{
    const Strings untouched = {"old1", "old2", "old3", "old4"};
    const struct {
        const char* label;
        SAFEARRAY* (*make)();
        HRESULT expected;
        // The array with lower bound 1 has the indices 1 and 2, but the read starts at 0, so it
        // fails at once and just the resize from four strings to two shows.
        Strings expectedList;
    } rows[] = {
        {"NULL array", [] { return static_cast<SAFEARRAY*>(nullptr); }, E_FAIL, untouched},
        {"two dimensions", [] { return twoDimensionalArray(VT_BSTR); }, E_FAIL, untouched},
        {"VT_R8 elements",
         [] {
             return doubleArray({1.0, 2.0});
         },
         E_INVALIDARG, untouched},
        {"VT_I4 elements", [] { return zeroArray(VT_I4, 2); }, E_INVALIDARG, untouched},
        {"VT_DISPATCH elements", [] { return zeroArray(VT_DISPATCH, 2); }, E_INVALIDARG, untouched},
        {"lower bound 1: resized, index 0 not found",
         [] {
             return bstrArray({L"a", L"b"}, 1);
         },
         DISP_E_BADINDEX,
         {"old1", "old2"}},
        {"VARIANT without a text form ends the read",
         [] {
             return variantArray(
                 {VariantElement::text(L"a"), VariantElement::null(), VariantElement::text(L"c")});
         },
         DISP_E_TYPEMISMATCH,
         {"a", "old2", "old3"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const SafeArrayHolder psa(row.make());
        CStringArray list = listOf(untouched);
        EXPECT_EQ(row.expected, CHelperFns::SafeArraytoCStringArray(psa.get(), list));
        EXPECT_EQ(row.expectedList, contentsOf(list));
    }
}

TEST(SafeArrayToStringsTest, OutOfMemoryIsReturnedWithTheListInADefinedState)
{
    const std::wstring longText(100, L'z');
    const struct {
        const char* label;
        // The array has two elements. One old string means the list must grow, which needs memory,
        // so it fails unchanged; three old strings only shrink to two, and the failure comes with
        // the first text.
        Strings before;
        Strings expected;
    } rows[] = {
        {"the list cannot grow: untouched", {"old1"}, {"old1"}},
        {"the first text cannot be stored: resized, elements kept",
         {"old1", "old2", "old3"},
         {"old1", "old2"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const SafeArrayHolder psa(bstrArray({longText.c_str(), longText.c_str()}));
        CStringArray list = listOf(row.before);
        HRESULT hr = S_OK;
        {
            // The failure object lives just for this one call: array and list are built before it,
            // and the checks afterwards allocate strings of their own.
            HeapAllocationFailure failing;
            hr = CHelperFns::SafeArraytoCStringArray(psa.get(), list);
        }
        EXPECT_EQ(E_OUTOFMEMORY, hr);
        EXPECT_EQ(row.expected, contentsOf(list));
    }
}

TEST(SafeArrayToStringsTest, ArrayClaimingMoreThanAListHoldsIsRefused)
{
    // A bare descriptor without data: nothing may be read from it.
    SAFEARRAY* psa = nullptr;
    ASSERT_EQ(S_OK, SafeArrayAllocDescriptor(1, &psa));
    psa->fFeatures = FADF_BSTR;
    psa->cbElements = sizeof(BSTR);
    // 0x80000000 elements are 2147483648, one more than a signed 32-bit count can hold, so the
    // refusal has to come before any resize or read.
    psa->rgsabound[0] = {0x80000000u, 0};
    CStringArray list = listOf({"old"});
    EXPECT_EQ(E_OUTOFMEMORY, CHelperFns::SafeArraytoCStringArray(psa, list));
    EXPECT_EQ(Strings{"old"}, contentsOf(list));
    EXPECT_EQ(S_OK, SafeArrayDestroyDescriptor(psa));
}
