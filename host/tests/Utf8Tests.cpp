// UTF-8 out and back: the degree sign of the temperature units, non-Latin component names and
// characters outside the Basic Multilingual Plane (surrogate pairs in UTF-16) survive unchanged.
#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"

namespace {

TEST(Utf8Test, TextSurvivesTheRoundTrip)
{
    static const struct {
        const wchar_t* wide;
        const char* bytes;
    } cases[] = {
        {L"", ""},
        {L"benzene", "benzene"},
        {L"95.00 \u00b0C", "95.00 \xc2\xb0"
                           "C"},
        {L"\u0431\u0435\u043d\u0437\u043e\u043b",
         "\xd0\xb1\xd0\xb5\xd0\xbd\xd0\xb7\xd0\xbe\xd0\xbb"},
        {L"\xd83d\xde00", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(c.bytes, utf8(c.wide));
        EXPECT_EQ(c.wide, fromUtf8(c.bytes));
    }
    // An embedded NUL is text like any other.
    const std::wstring withNul(L"a\0b", 3);
    EXPECT_EQ(withNul, fromUtf8(utf8(withNul)));
}

}  // namespace
