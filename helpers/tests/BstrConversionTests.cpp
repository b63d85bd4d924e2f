// BSTRtoCString: text up to the first null character, the byte count as the result.
#include <gtest/gtest.h>

#include <string>

#include "Bstr.h"
#include "HeapAllocations.h"
#include "HelperFns.h"

namespace {

// Longer than a CString holds without the heap.
const std::wstring kLongText(100000, L'x');

// A BSTR of exactly this length, embedded nulls kept; NULL for a NULL row.
Bstr bstrOf(const std::wstring* text)
{
    Bstr s;
    if (text) *s.put() = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
    return s;
}

}  // namespace

TEST(BstrConversionTest, ConvertsUpToTheFirstNull)
{
    const std::wstring abc = L"abc";
    const std::wstring empty;
    const std::wstring embeddedNull(L"ab\0cd", 5);
    const struct {
        const char* label;
        const std::wstring* text;
        int expectedBytes;
        std::string expectedText;
    } rows[] = {
        {"NULL is a failure with an empty text", nullptr, 0, ""},
        {"three characters and the terminator", &abc, 4, "abc"},
        {"empty text", &empty, 1, ""},
        {"stops at an embedded null", &embeddedNull, 3, "ab"},
        {"long text", &kLongText, 100001, std::string(100000, 'x')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Bstr text = bstrOf(row.text);
        CString result = "previous";
        EXPECT_EQ(row.expectedBytes, CHelperFns::BSTRtoCString(text.get(), result));
        EXPECT_EQ(row.expectedText, static_cast<const char*>(result));
        EXPECT_EQ(static_cast<int>(row.expectedText.size()), result.GetLength());
    }
}

TEST(BstrConversionTest, OutOfMemoryIsAFailureWithAnEmptyText)
{
    const Bstr text = bstrOf(&kLongText);
    CString result = "previous";
    int bytes = -1;
    {
        HeapAllocationFailure failing;
        bytes = CHelperFns::BSTRtoCString(text.get(), result);
    }
    EXPECT_EQ(0, bytes);
    EXPECT_TRUE(result.IsEmpty());
}
