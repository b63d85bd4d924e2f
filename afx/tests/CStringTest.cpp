/*
 * Pins down how a string class behaves at its edges: NULL and negative arguments, text on either
 * side of the inline capacity, sources that lie inside the string itself, and allocations that
 * fail. Most tests are tables whose rows run through one loop, with SCOPED_TRACE naming the row in
 * a failure message. Expected values are kept as std::string or literals, so the class is not
 * checked against itself. The last two tests use the replaced operator new to refuse or count heap
 * allocations.
 */
#include "CString.h"
#include "HeapAllocations.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace {

// The whole text, embedded NULs included.
std::string textOf(const CString& str)
{
    // The length comes from GetLength and not from a search for NUL, so a wrong stored length
    // shows up in every comparison made through this helper.
    return std::string(static_cast<const char*>(str), static_cast<std::size_t>(str.GetLength()));
}

// Each comparison yields 0 or 1, so 7 gives 1 - 0 = 1, -7 gives 0 - 1 = -1 and 0 gives 0. The
// tables can then demand a sign without fixing the size of the result.
int sign(int n)
{
    return (n > 0) - (n < 0);
}

// Tests that need heap storage rely on 200 being greater than CString::kInlineCapacity; raising
// the capacity past it would leave them testing inline text only.
const std::string kLong(200, 'x');

}  // namespace

TEST(CStringTest, ConstructorsTakeTextUpToCountOrNul)
{
    // A counted source ends at the count or at the first NUL, whichever comes first: "ab\0cd" with
    // count 5 gives "ab". NULL, zero and negative counts all give an empty string.
    const struct {
        const char* label;
        CString str;
        std::string expected;
    } cases[] = {
        {"default", CString(), ""},
        {"NULL", CString(nullptr), ""},
        {"text", CString("abc"), "abc"},
        {"long text", CString(kLong.c_str()), kLong},
        {"counted prefix", CString("abcdef", 3), "abc"},
        {"counted stops at NUL", CString("ab\0cd", 5), "ab"},
        {"counted zero", CString("abc", 0), ""},
        {"counted negative", CString("abc", -1), ""},
        {"counted NULL", CString(nullptr, 4), ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.expected, textOf(row.str));
        EXPECT_EQ(row.expected.empty(), row.str.IsEmpty() != FALSE);
        const char* psz = row.str;
        ASSERT_NE(nullptr, psz);
        // textOf relies on the stored length and strlen on the terminator; checking both shows
        // that the NUL sits exactly at the stored length.
        EXPECT_EQ(row.expected.size(), std::strlen(psz));
    }
}

TEST(CStringTest, CopyAndMoveAcrossTheInlineLimit)
{
    const struct {
        const char* label;
        // kInlineCapacity and kInlineCapacity + 1 are the two sides of the switch between storage
        // inside the object and storage on the heap, where copy and move have to take different
        // paths.
        int nLength;
    } cases[] = {
        {"empty", 0},
        {"short", 5},
        {"longest inline", CString::kInlineCapacity},
        {"shortest on heap", CString::kInlineCapacity + 1},
        {"long", 300},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        const std::string text(static_cast<std::size_t>(row.nLength), 'q');
        CString source(text.c_str());

        CString copy(source);
        // Starts with text of its own, so the assignment has something to replace; with an empty
        // source it must end up empty.
        CString assigned("previous");
        assigned = source;
        EXPECT_EQ(text, textOf(copy));
        EXPECT_EQ(text, textOf(assigned));
        EXPECT_EQ(text, textOf(source));

        CString moved(std::move(copy));
        // Holds 200 characters beforehand, so the move has to replace heap text even when the
        // incoming text is short or empty.
        CString moveAssigned(kLong.c_str());
        moveAssigned = std::move(assigned);
        EXPECT_EQ(text, textOf(moved));
        EXPECT_EQ(text, textOf(moveAssigned));
        // Reading moved-from objects is deliberate here. The standard library only leaves its own
        // types valid but unspecified, whereas CString is held to more: an empty, terminated
        // string.
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_TRUE(assigned.IsEmpty());
        EXPECT_STREQ("", static_cast<const char*>(copy));

        // Through the reference the object is assigned to itself, first by copy and then by move.
        // Giving up the old storage before looking at the source would lose the text.
        CString& alias = source;
        source = alias;
        source = std::move(alias);
        EXPECT_EQ(text, textOf(source));
    }
}

TEST(CStringTest, AssignsFromTextInsideItself)
{
    for (const std::string& text : {std::string("abcdef"), kLong + "tail"}) {
        SCOPED_TRACE(text.size());
        CString str(text.c_str());
        // The source pointer lies two characters into the string's own buffer, so "abcdef" must
        // become "cdef". Freeing or overwriting that buffer before the text has been read would
        // corrupt the result; the second text repeats this with 204 characters.
        str = static_cast<const char*>(str) + 2;
        EXPECT_EQ(text.substr(2), textOf(str));
    }
}

TEST(CStringTest, GetAtOutsideTheTextGivesNul)
{
    const CString str("abc");
    const struct {
        int nIndex;
        // Index 3 equals the length and gives NUL like the indexes further out, so callers cannot
        // tell the end of the text from a bad index.
        char expected;
    } cases[] = {{0, 'a'}, {2, 'c'}, {3, '\0'}, {-1, '\0'}, {INT_MAX, '\0'}, {INT_MIN, '\0'}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.nIndex);
        EXPECT_EQ(row.expected, str.GetAt(row.nIndex));
        EXPECT_EQ(row.expected, str[row.nIndex]);
    }
}

TEST(CStringTest, GetBufferKeepsTextAndReleaseBufferSetsLength)
{
    const struct {
        const char* label;
        const char* initial;
        // A minimum only: asking for less than the present length, or for a negative size, must
        // not shorten the text.
        int nMinBufLength;
        const char* written;  // copied over the start of the buffer with its NUL; NULL: nothing
        int nReleaseLength;
        std::string expected;
    } cases[] = {
        {"kept text", "abc", 10, nullptr, -1, "abc"},
        {"negative request keeps text", "abc", -5, nullptr, -1, "abc"},
        {"written text up to NUL", "", 10, "hello", -1, "hello"},
        {"explicit length", "", 10, "hello", 3, "hel"},
        {"any negative length means up to NUL", "", 10, "hello", -7, "hello"},
        {"grown buffer", "abc", 500, kLong.c_str(), -1, kLong},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CString str(row.initial);
        // The order matters: GetBuffer hands out the storage, the caller writes into it, and
        // ReleaseBuffer then sets the length. Between the two calls the stored length need not
        // match what was written.
        char* pBuffer = str.GetBuffer(row.nMinBufLength);
        ASSERT_NE(nullptr, pBuffer);
        EXPECT_STREQ(row.initial, pBuffer);
        // The extra byte carries the NUL along. Rows that release with a negative length need it
        // to find the end, while the row with length 3 cuts "hello" to "hel" regardless.
        if (row.written) std::memcpy(pBuffer, row.written, std::strlen(row.written) + 1);
        str.ReleaseBuffer(row.nReleaseLength);
        EXPECT_EQ(row.expected, textOf(str));
    }
}

TEST(CStringTest, ReleaseBufferNeverReachesPastTheBuffer)
{
    {
        SCOPED_TRACE("buffer filled without a NUL");
        CString str;
        char* pBuffer = str.GetBuffer(100);
        // Fills all 100 requested bytes and leaves no NUL among them, so the search for the end
        // has to stop by itself after exactly 100 characters.
        std::memset(pBuffer, 'z', 100);
        str.ReleaseBuffer();
        EXPECT_EQ(std::string(100, 'z'), textOf(str));
    }
    {
        SCOPED_TRACE("length past the buffer");
        CString str;
        std::memcpy(str.GetBuffer(10), "0123456789", 10);
        str.ReleaseBuffer(INT_MAX);
        // The buffer may be larger than the 10 bytes asked for, and the length is limited to the
        // buffer, not to the request. Only a lower bound and the first ten characters are
        // therefore fixed.
        EXPECT_GE(str.GetLength(), 10);
        EXPECT_EQ("0123456789", textOf(str).substr(0, 10));
    }
}

TEST(CStringTest, CaseConversionTouchesAsciiLettersOnly)
{
    // '@' and '[' stand directly outside A to Z, '`' and '{' directly outside a to z, so a range
    // test that is off by one changes them. \xC4 and \xE4 are an upper and lower case pair in
    // Latin-1, which a locale-aware conversion could alter.
    const struct {
        const char* label;
        const char* text;
        const char* lower;
        const char* upper;
    } cases[] = {
        {"mixed", "MiXeD 123", "mixed 123", "MIXED 123"},
        {"neighbours of the letter ranges", "@[`{", "@[`{", "@[`{"},
        {"bytes above 127", "\xC4\xE4", "\xC4\xE4", "\xC4\xE4"},
        {"empty", "", "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CString lower(row.text);
        CString upper(row.text);
        lower.MakeLower();
        upper.MakeUpper();
        EXPECT_STREQ(row.lower, lower);
        EXPECT_STREQ(row.upper, upper);
    }
}

TEST(CStringTest, CompareIsByteWiseAndCompareNoCaseFoldsToLower)
{
    // "\x80" must sort after "a": as an unsigned byte it is 128 against 97, but as a signed char
    // it would be -128 and come first. Likewise 'a' (97) against 'A' (65) gives 1 until case is
    // folded.
    const struct {
        const char* label;
        const char* left;
        const char* right;
        int nCompare;
        int nCompareNoCase;
    } cases[] = {
        {"equal", "abc", "abc", 0, 0},
        {"case differs", "abc", "ABC", 1, 0},
        {"shorter", "ab", "abc", -1, -1},
        {"longer", "abc", "ab", 1, 1},
        {"NULL is empty", "", nullptr, 0, 0},
        {"text against NULL", "a", nullptr, 1, 1},
        {"bytes are unsigned", "\x80", "a", 1, 1},
        // '[' lies between the upper-case and lower-case letters: folding to lower case puts it first.
        {"folds to lower case", "[", "A", 1, -1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        const CString left(row.left);
        // The right side is passed as a plain pointer, so the NULL rows reach Compare itself and
        // are not turned into an empty CString first.
        EXPECT_EQ(row.nCompare, sign(left.Compare(row.right)));
        EXPECT_EQ(row.nCompareNoCase, sign(left.CompareNoCase(row.right)));
    }
}

TEST(CStringTest, EqualityOperators)
{
    const struct {
        const char* label;
        const char* left;
        const char* right;
        bool bEqual;
    } cases[] = {
        {"same", "abc", "abc", true},
        {"case differs", "abc", "aBc", false},
        {"prefix", "ab", "abc", false},
        {"empty", "", "", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        const CString left(row.left);
        const CString right(row.right);
        // Each operator is tried with two strings, with text on the right and with text on the
        // left, and != must be the exact opposite of == in all three forms.
        EXPECT_EQ(row.bEqual, left == right);
        EXPECT_EQ(row.bEqual, left == row.right);
        EXPECT_EQ(row.bEqual, row.left == right);
        EXPECT_EQ(!row.bEqual, left != right);
        EXPECT_EQ(!row.bEqual, left != row.right);
        EXPECT_EQ(!row.bEqual, row.left != right);
    }
}

TEST(CStringTest, Concatenation)
{
    const CString abc("abc");
    const struct {
        const char* label;
        // std::function rather than a function pointer, because the lambdas capture abc. They run
        // inside the loop, so a failure is reported under the label of its row.
        std::function<CString()> make;
        std::string expected;
    } cases[] = {
        {"+= CString",
         [&] {
             CString s("x");
             s += abc;
             return s;
         },
         "xabc"},
        {"+= text",
         [&] {
             CString s("x");
             s += "yz";
             return s;
         },
         "xyz"},
        {"+= NULL",
         [&] {
             CString s("x");
             s += static_cast<const char*>(nullptr);
             return s;
         },
         "x"},
        {"+= char",
         [&] {
             CString s("x");
             s += 'y';
             return s;
         },
         "xy"},
        {"CString + CString", [&] { return abc + abc; }, "abcabc"},
        {"CString + text", [&] { return abc + "d"; }, "abcd"},
        {"text + CString", [&] { return "z" + abc; }, "zabc"},
        {"CString + char", [&] { return abc + 'd'; }, "abcd"},
        {"char + CString", [&] { return 'z' + abc; }, "zabc"},
        {"onto the heap",
         [&] {
             // Works on a copy, since abc is shared by the other rows. Appending 200 characters to
             // 3 forces the move out of inline storage, and the first three must come along.
             CString s(abc);
             s += kLong.c_str();
             return s;
         },
         "abc" + kLong},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.expected, textOf(row.make()));
    }
}

TEST(CStringTest, AppendsTextInsideItselfWhileGrowing)
{
    const struct {
        const char* label;
        std::string text;
        // Where in the string the appended text begins. In the last row it is 200, so only
        // "0123456789" is repeated and the 210 characters become 220.
        int nOffset;
    } cases[] = {
        {"inline to heap", std::string(30, 'i'), 0},
        {"heap to larger heap", kLong, 0},
        {"from the middle", kLong + "0123456789", static_cast<int>(kLong.size())},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CString str(row.text.c_str());
        // The appended text lies in the very buffer that growth may replace, so the old storage
        // has to stay alive until the text has been copied out of it. Thirty characters become
        // sixty here.
        str += static_cast<const char*>(str) + row.nOffset;
        EXPECT_EQ(row.text + row.text.substr(static_cast<std::size_t>(row.nOffset)), textOf(str));
        CString self(row.text.c_str());
        // The same hazard through the CString overload: the source's length changes along with the
        // target's, so it must be taken before the append alters it.
        self += self;
        EXPECT_EQ(row.text + row.text, textOf(self));
    }
}

TEST(CStringTest, AppendingOneCharAtATimeBuildsLongText)
{
    CString str;
    std::string expected;
    // Five thousand single appends pass through many lengths at which the buffer may have to grow.
    // The letters repeat every 26, so a character lost or doubled at one of them shifts everything
    // after it.
    for (int i = 0; i < 5000; ++i) {
        const char ch = static_cast<char>('a' + i % 26);
        str += ch;
        expected += ch;
    }
    EXPECT_EQ(expected, textOf(str));
}

TEST(CStringTest, TrimRemovesCLocaleWhiteSpaceOnly)
{
    const struct {
        const char* label;
        // The literals with \xA0 and \x01 are split in two because a hex escape takes in every hex
        // digit that follows: written together, the letter a would become part of the number.
        const char* text;
        const char* trimmedRight;
        const char* trimmedLeft;
    } cases[] = {
        {"all six blanks", " \t\n\v\f\rab\r\f\v\n\t ", " \t\n\v\f\rab", "ab\r\f\v\n\t "},
        {"inner blanks kept", "a b", "a b", "a b"},
        {"only blanks", " \t ", "", ""},
        {"empty", "", "", ""},
        {"non-breaking space kept",
         "\xA0"
         "a\xA0",
         "\xA0"
         "a\xA0",
         "\xA0"
         "a\xA0"},
        {"other control characters kept",
         "\x01"
         "a\x1F",
         "\x01"
         "a\x1F",
         "\x01"
         "a\x1F"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        // Two separate strings, because trimming changes the object in place and each side is
        // checked alone: the blanks on the other end must remain.
        CString right(row.text);
        CString left(row.text);
        right.TrimRight();
        left.TrimLeft();
        EXPECT_STREQ(row.trimmedRight, right);
        EXPECT_STREQ(row.trimmedLeft, left);
    }
}

TEST(CStringTest, ExtractionClampsToTheText)
{
    const CString str("abcdef");
    const struct {
        const char* label;
        // Start and count are clamped separately: Mid(-2, 3) moves the start to 0 and still takes
        // three characters, "abc". For Mid(1, INT_MAX) the sum of start and count would overflow
        // an int, so the count has to be limited against the 5 characters that remain.
        CString result;
        const char* expected;
    } cases[] = {
        {"Left(2)", str.Left(2), "ab"},
        {"Left(0)", str.Left(0), ""},
        {"Left(-1)", str.Left(-1), ""},
        {"Left(past end)", str.Left(10), "abcdef"},
        {"Mid(2)", str.Mid(2), "cdef"},
        {"Mid(negative)", str.Mid(-3), "abcdef"},
        {"Mid(length)", str.Mid(6), ""},
        {"Mid(past end)", str.Mid(99), ""},
        {"Mid(1, 3)", str.Mid(1, 3), "bcd"},
        {"Mid(4, past end)", str.Mid(4, 10), "ef"},
        {"Mid(negative, 3)", str.Mid(-2, 3), "abc"},
        {"Mid(1, negative)", str.Mid(1, -1), ""},
        {"Mid(1, INT_MAX)", str.Mid(1, INT_MAX), "bcdef"},
        {"Mid(INT_MAX, INT_MAX)", str.Mid(INT_MAX, INT_MAX), ""},
        {"Right(2)", str.Right(2), "ef"},
        {"Right(-1)", str.Right(-1), ""},
        {"Right(past end)", str.Right(10), "abcdef"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_STREQ(row.expected, row.result);
    }
}

TEST(CStringTest, FindReturnsFirstIndexOrMinusOne)
{
    // Has 'o' at 4 and at 7, so the first match is distinguishable from the last. "worlds" agrees
    // from index 6 up to the end of the text and must still fail. Empty text is found at 0,
    // whereas NULL is not found at all.
    const CString str("hello world");
    const CString empty;
    const struct {
        const char* label;
        int nFound;
        int nExpected;
    } cases[] = {
        {"char", str.Find('o'), 4},
        {"absent char", str.Find('z'), -1},
        {"char in empty", empty.Find('a'), -1},
        {"text", str.Find("lo w"), 3},
        {"text at end", str.Find("world"), 6},
        {"text running past the end", str.Find("worlds"), -1},
        {"empty text", str.Find(""), 0},
        {"NULL text", str.Find(static_cast<const char*>(nullptr)), -1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.nExpected, row.nFound);
    }
}

TEST(CStringTest, FormatProducesOutputOfAnyLength)
{
    const std::string kVeryLong(5000, 'y');
    // "%0*d" takes its width from the argument list, so value 7 in width n prints n - 1 zeros and
    // a 7. This puts the output exactly at the inline capacity and one past it. The long row
    // yields 5002 characters, so no fixed buffer of moderate size is enough.
    const struct {
        const char* label;
        std::function<void(CString&)> format;
        std::string expected;
    } cases[] = {
        {"numbers and text", [](CString& s) { s.Format("%d-%s-%.2f", 42, "abc", 1.5); },
         "42-abc-1.50"},
        {"longest inline", [](CString& s) { s.Format("%0*d", CString::kInlineCapacity, 7); },
         std::string(CString::kInlineCapacity - 1, '0') + "7"},
        {"one past inline", [](CString& s) { s.Format("%0*d", CString::kInlineCapacity + 1, 7); },
         std::string(CString::kInlineCapacity, '0') + "7"},
        {"long", [&](CString& s) { s.Format("<%s>", kVeryLong.c_str()); }, "<" + kVeryLong + ">"},
        {"empty output", [](CString& s) { s.Format("%s", ""); }, ""},
        {"own text as argument",
         [](CString& s) {
             // Both arguments point into the string being formatted. The output must be complete
             // before the old text is overwritten or released, or the second %s would read damaged
             // text.
             s.Format("%s+%s", static_cast<const char*>(s), static_cast<const char*>(s));
         },
         "previous+previous"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CString str("previous");
        row.format(str);
        EXPECT_EQ(row.expected, textOf(str));
    }
}

TEST(CStringTest, FormatWithNullFormatEmpties)
{
    // Starts with text, so that being empty afterwards is the work of Format and not the initial
    // state.
    CString str("previous");
    const char* pszNoFormat = nullptr;
    str.Format(pszNoFormat);
    EXPECT_TRUE(str.IsEmpty());
}

TEST(CStringTest, FailedAllocationThrowsAndKeepsTheText)
{
    CString str("short");
    bool bThrew = false;
    {
        // The inner block ends the failure mode before the checks run, because GoogleTest may
        // itself need the heap to report a result.
        HeapAllocationFailure failure;
        try {
            // Two hundred characters need heap storage, which is refused. The old text may be
            // given up only once the new storage has been obtained.
            str = kLong.c_str();
        } catch (const std::bad_alloc&) {
            bThrew = true;
        }
    }
    EXPECT_TRUE(bThrew);
    EXPECT_STREQ("short", str);
}

TEST(CStringTest, InlineTextIsCopiedAndLowerCasedWithoutHeap)
{
    const struct {
        const char* label;
        int nLength;
        bool bHeapExpected;
    } cases[] = {
        {"longest inline", CString::kInlineCapacity, false},
        // Shows that the counter sees the allocations the first row must not make.
        {"one past inline", CString::kInlineCapacity + 1, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        // Upper case, so that MakeLower has every character to change.
        const std::string text(static_cast<std::size_t>(row.nLength), 'N');
        const CString source(text.c_str());
        // Declared outside the block so that the count outlives the counter. text and source are
        // built before counting starts, and the check runs after it, so their allocations stay out
        // of the number.
        long nAllocations = 0;
        {
            HeapAllocationCounter counter;
            CString copy(source);
            copy.MakeLower();
            CString assigned;
            assigned = source;
            CString fromText(text.c_str());
            nAllocations = counter.count();
        }
        EXPECT_EQ(row.bHeapExpected, nAllocations > 0);
    }
}
