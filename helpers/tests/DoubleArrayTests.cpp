// Arrays of doubles in both directions, bare and inside a VARIANT.
#include <gtest/gtest.h>

#include <vector>

#include "HelperFns.h"
#include "SafeArrayData.h"
#include "TestArrays.h"
#include "Variant.h"

namespace {

using Numbers = std::vector<double>;

// An address that stands for "the out pointer was not touched". It is only compared, so a test can
// tell an untouched pointer from one that was set to NULL.
SAFEARRAY* const kUnwritten = reinterpret_cast<SAFEARRAY*>(0x1234);
// Fills the buffer before each read. No row expects this number, so a slot that still holds it was
// not written.
const double kMarker = -777.0;
// The longest expected result has three numbers, so at least five markers remain behind it to show
// a write past the end.
const int kBufferSize = 8;

}  // namespace

TEST(SafeArrayToDoublesTest, StoresUpToMaxCountAndStopsAtTheFirstFailure)
{
    const struct {
        const char* label;
        // The lambdas capture nothing and so convert to this plain function pointer. Each array is
        // built only when the loop reaches its row, where a holder takes it.
        SAFEARRAY* (*make)();
        long maxCount;
        Numbers expected;
    } rows[] = {
        {"VT_R8 elements, maxCount below the size",
         [] {
             // Five elements with a maxCount of 3: 1, 2 and 3 are stored, and slots 3 to 7 keep
             // the marker.
             return doubleArray({1, 2, 3, 4, 5});
         },
         3,
         {1, 2, 3}},
        {"VT_R8 elements, maxCount above the size",
         [] {
             return doubleArray({1.5, -2});
         },
         kBufferSize,
         {1.5, -2}},
        {"maxCount 0",
         [] {
             return doubleArray({1, 2});
         },
         0,
         {}},
        {"negative maxCount",
         [] {
             // A negative maxCount counts as nothing to store: the result is 0, not an error code.
             return doubleArray({1, 2});
         },
         -1,
         {}},
        {"empty array", [] { return doubleArray({}); }, kBufferSize, {}},
        {"VARIANT numbers and numeric text",
         [] {
             // Each element is converted by itself: the integer gives 2.0 and the text "7" gives
             // 7.0, so three numbers are stored.
             return variantArray({VariantElement::number(1.5), VariantElement::integer(2),
                                  VariantElement::text(L"7")});
         },
         kBufferSize,
         {1.5, 2, 7}},
        {"VARIANT that is no number ends the read",
         [] {
             // "abc" at index 2 cannot be converted, so the result is 2. The valid 4 behind it is
             // not stored either, because the read ends there instead of skipping the element.
             return variantArray({VariantElement::number(1.5), VariantElement::integer(2),
                                  VariantElement::text(L"abc"), VariantElement::number(4)});
         },
         kBufferSize,
         {1.5, 2}},
        {"VARIANT read limited by maxCount",
         [] {
             return variantArray({VariantElement::number(1), VariantElement::number(2)});
         },
         1,
         {1}},
        {"NULL array", [] { return static_cast<SAFEARRAY*>(nullptr); }, kBufferSize, {}},
        {"two dimensions", [] { return twoDimensionalArray(VT_R8); }, kBufferSize, {}},
        {"lower bound 1: index 0 not found",
         [] {
             // The second argument is the lower bound, so the valid indexes are 1 and 2. The read
             // begins at index 0, fails at once and stores nothing.
             return doubleArray({1, 2}, 1);
         },
         kBufferSize,
         {}},
        {"VT_BSTR elements",
         [] {
             // Numeric text is converted only inside a VARIANT, as with "7" above; the same kind
             // of text as a bare BSTR element is refused.
             return bstrArray({L"1", L"2"});
         },
         kBufferSize,
         {}},
        {"VT_DISPATCH elements", [] { return zeroArray(VT_DISPATCH, 2); }, kBufferSize, {}},
        {"VT_I4 elements", [] { return zeroArray(VT_I4, 2); }, kBufferSize, {}},
        {"VT_DATE elements, the size of a double",
         [] { return zeroArray(VT_DATE, 2); },
         kBufferSize,
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const SafeArrayHolder psa(row.make());
        Numbers values(kBufferSize, kMarker);
        const int stored =
            CHelperFns::SafeArray2DoubleArray(psa.get(), values.data(), row.maxCount);
        ASSERT_EQ(static_cast<int>(row.expected.size()), stored);
        // Padded with markers to the full buffer, so one comparison checks both the stored numbers
        // and that nothing behind them changed: {1.5, -2} becomes those two and six markers.
        Numbers expectedBuffer = row.expected;
        expectedBuffer.resize(kBufferSize, kMarker);
        EXPECT_EQ(expectedBuffer, values);
    }
}

TEST(SafeArrayToDoublesTest, NullBufferStoresNothing)
{
    // The array is valid and maxCount is positive, which leaves the NULL buffer as the one reason
    // for a result of 0.
    const SafeArrayHolder psa(doubleArray({1, 2}));
    EXPECT_EQ(0, CHelperFns::SafeArray2DoubleArray(psa.get(), nullptr, 2));
}

TEST(DoublesToSafeArrayTest, MakesAZeroBasedVectorOrFails)
{
    double values[] = {1.5, -2, 3};
    const struct {
        const char* label;
        // The largest count, 0x20000000 doubles of 8 bytes, needs 2^32 bytes, one more than the
        // largest 32-bit size. That row still passes the three-element values, so the refusal has
        // to come before the numbers are copied.
        long count;
        double* values;
        HRESULT expected;
        // NULL values with a positive count are refused before the out pointer is touched; a bad
        // count leaves NULL in it.
        SAFEARRAY* expectedOut;  // for failures: kUnwritten or NULL
    } rows[] = {
        {"three values", 3, values, S_OK, nullptr},
        {"count 0 with NULL values", 0, nullptr, S_OK, nullptr},
        {"NULL values", 2, nullptr, E_INVALIDARG, kUnwritten},
        {"negative count", -1, values, E_INVALIDARG, nullptr},
        {"more data than the platform sizes in 32 bits", 0x20000000, values, E_INVALIDARG, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SAFEARRAY* psa = kUnwritten;
        EXPECT_EQ(row.expected, CHelperFns::DoubleArray2SafeArray(row.count, row.values, &psa));
        // Leaves before the holder below is made: after a failure there is no array to own, and
        // kUnwritten must not be handed to something that destroys it.
        if (row.expected != S_OK) {
            EXPECT_EQ(row.expectedOut, psa);
            continue;
        }
        const SafeArrayHolder created(psa);
        ASSERT_NE(kUnwritten, psa);
        EXPECT_EQ(vectorShape(VT_R8, row.count), shapeOf(psa));
        // With count 0 and NULL values both ends of the range are NULL, which makes an empty
        // vector.
        EXPECT_EQ(Numbers(row.values, row.values + row.count), numbersOf(psa));
    }
    // Count and values are good here, so the error can come only from the NULL out pointer.
    EXPECT_EQ(E_INVALIDARG, CHelperFns::DoubleArray2SafeArray(1, values, nullptr));
}

TEST(DoublesToVariantTest, SetsAnArrayOfDoublesOrLeavesTheVariant)
{
    double values[] = {0.25, 4};
    const struct {
        const char* label;
        long count;
        double* values;
        HRESULT expected;
    } rows[] = {
        {"two values", 2, values, S_OK},
        {"count 0 with NULL values", 0, nullptr, S_OK},
        {"NULL values", 2, nullptr, E_INVALIDARG},
        {"negative count", -1, values, E_INVALIDARG},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Variant result;
        // An integer owns no memory, so it can be overwritten without a leak. After a failure the
        // type and the 123 must both still be there.
        result->vt = VT_I4;
        result->lVal = 123;
        EXPECT_EQ(row.expected,
                  CHelperFns::DoubleArray2Variant(row.count, row.values, *result.get()));
        if (row.expected != S_OK) {
            EXPECT_EQ(VT_I4, result.type());
            EXPECT_EQ(123, result->lVal);
            continue;
        }
        // Must hold before parray is read: for another type that union member is no array pointer.
        ASSERT_EQ(VT_ARRAY | VT_R8, result.type());
        EXPECT_EQ(vectorShape(VT_R8, row.count), shapeOf(result->parray));
        EXPECT_EQ(Numbers(row.values, row.values + row.count), numbersOf(result->parray));
    }
}
