// The ways component ids are matched, over the cases that tell them apart.
#include <gtest/gtest.h>

#include <string>

#include "ComponentIdMatching.h"

TEST(ComponentIdMatchingTest, EachWayOverTheCasesThatTellThemApart)
{
    const struct {
        const char* label;
        const char* left;
        const char* right;
        bool ignoringCase;
        bool ignoringCaseAndTrailingSpaces;
    } cases[] = {
        {"same", "Methane", "Methane", true, true},
        {"letter case", "METHANE", "methane", true, true},
        {"trailing space", "methane ", "Methane", false, true},
        {"different trailing white space", "methane  ", "METHANE\t", false, true},
        {"trailing tab, newline, CR, VT, FF", "methane\t\n\r\v\f", "methane", false, true},
        {"leading space", " methane", "methane", false, false},
        {"leading tab", "\tmethane", "methane", false, false},
        {"inner space", "n butane", "nbutane", false, false},
        {"inner space kept", "n butane ", "N BUTANE", false, true},
        {"prefix", "methan", "methane", false, false},
        {"longer", "methanes", "methane ", false, false},
        {"both empty", "", "", true, true},
        {"empty and blank", "", "   ", false, true},
        {"empty and an id", "", "methane", false, false},
        // ANSI text: only ASCII letters fold (Latin-1 E acute, capital and small, differ).
        {"non-ASCII letters keep their case", "\xC9THANE", "\xE9thane", false, false},
        {"ASCII letters beside non-ASCII fold", "\xE9THANE", "\xE9thane", true, true},
        {"no-break space is no padding", "methane\xA0", "methane", false, false},
        {"digits and signs", "1-BUTENE", "1-butene", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Either order gives the same answer.
        EXPECT_EQ(c.ignoringCase, idsMatchIgnoringCase(c.left, c.right));
        EXPECT_EQ(c.ignoringCase, idsMatchIgnoringCase(c.right, c.left));
        EXPECT_EQ(c.ignoringCaseAndTrailingSpaces,
                  idsMatchIgnoringCaseAndTrailingSpaces(c.left, c.right));
        EXPECT_EQ(c.ignoringCaseAndTrailingSpaces,
                  idsMatchIgnoringCaseAndTrailingSpaces(c.right, c.left));
    }
}

// Ids longer than a CString keeps inline are compared the same way.
TEST(ComponentIdMatchingTest, LongIds)
{
    const std::string id(300, 'x');
    const std::string upper(300, 'X');
    EXPECT_TRUE(idsMatchIgnoringCase(id.c_str(), upper.c_str()));
    EXPECT_TRUE(idsMatchIgnoringCaseAndTrailingSpaces((id + "   ").c_str(), upper.c_str()));
    EXPECT_FALSE(idsMatchIgnoringCaseAndTrailingSpaces((id + "y").c_str(), upper.c_str()));
}

// The broker trims the ids it keeps with trimIdPadding; matching ignores exactly that padding,
// so an id matches its trimmed form, byte for byte.
TEST(ComponentIdMatchingTest, MatchingIgnoresExactlyWhatTrimmingRemoves)
{
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char padded[] = {'a', static_cast<char>(byte), '\0'};
        CString trimmed(padded);
        trimIdPadding(trimmed);
        EXPECT_TRUE(trimmed == "a" || trimmed == padded);
        EXPECT_EQ(trimmed == "a", idsMatchIgnoringCaseAndTrailingSpaces(padded, "A"));
    }
}

TEST(ComponentIdMatchingTest, TrimmingKeepsLeadingAndInnerWhiteSpace)
{
    const struct {
        const char* id;
        const char* trimmed;
    } cases[] = {
        {"methane", "methane"},
        {"methane \t\r\n", "methane"},
        {" methane ", " methane"},
        {"n butane  ", "n butane"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CString id(c.id);
        trimIdPadding(id);
        EXPECT_STREQ(c.trimmed, id);
    }
}
