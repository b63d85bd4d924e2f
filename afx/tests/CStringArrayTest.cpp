/*
 * Exercises a string array through its public calls and, for edits, compares the whole contents
 * afterwards instead of one element. arrayOf builds the array under test and contentsOf turns it
 * into a vector of std::string, so a single comparison covers size, order and text. The table of
 * edits starts each row from a fresh a, b, c, which keeps the rows independent of each other.
 */
#include "CStringArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> contentsOf(const CStringArray& arr)
{
    std::vector<std::string> contents;
    // std::string cannot be built from a null pointer, so this relies on GetAt giving "" for an
    // element that was added as NULL.
    for (int i = 0; i < arr.GetSize(); ++i) contents.emplace_back(arr.GetAt(i));
    return contents;
}

CStringArray arrayOf(std::initializer_list<const char*> elements)
{
    CStringArray arr;
    for (const char* psz : elements) arr.Add(psz);
    return arr;
}

using Contents = std::vector<std::string>;

}  // namespace

TEST(CStringArrayTest, AddReturnsTheNewIndex)
{
    CStringArray arr;
    EXPECT_EQ(0, arr.Add("a"));
    EXPECT_EQ(1, arr.Add(nullptr));
    EXPECT_EQ(2, arr.Add("c"));
    EXPECT_EQ(3, arr.GetSize());
    EXPECT_EQ(3, arr.GetCount());
    EXPECT_EQ((Contents{"a", "", "c"}), contentsOf(arr));
}

TEST(CStringArrayTest, Edits)
{
    const struct {
        const char* label;
        // A plain function pointer: the lambdas in the rows can convert to it only as long as they
        // capture nothing.
        void (*edit)(CStringArray&);
        Contents expected;
    } cases[] = {
        {"SetSize grows with empty strings",
         [](CStringArray& a) { a.SetSize(5); },
         {"a", "b", "c", "", ""}},
        {"SetSize drops the tail", [](CStringArray& a) { a.SetSize(1); }, {"a"}},
        {"SetSize negative empties", [](CStringArray& a) { a.SetSize(-4); }, {}},
        {"SetAt", [](CStringArray& a) { a.SetAt(1, "B"); }, {"a", "B", "c"}},
        {"SetAt NULL", [](CStringArray& a) { a.SetAt(1, nullptr); }, {"a", "", "c"}},
        {"ElementAt", [](CStringArray& a) { a.ElementAt(2) += "!"; }, {"a", "b", "c!"}},
        {"operator[]", [](CStringArray& a) { a[0] = "A"; }, {"A", "b", "c"}},
        {"RemoveAt shifts the rest", [](CStringArray& a) { a.RemoveAt(0); }, {"b", "c"}},
        {"RemoveAll", [](CStringArray& a) { a.RemoveAll(); }, {}},
        {"Copy",
         [](CStringArray& a) {
             // The source is a temporary that dies at the end of this statement, so the array must
             // hold its own strings by then.
             a.Copy(arrayOf({"x", "y"}));
         },
         {"x", "y"}},
        {"Copy of itself", [](CStringArray& a) { a.Copy(a); }, {"a", "b", "c"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CStringArray arr = arrayOf({"a", "b", "c"});
        row.edit(arr);
        EXPECT_EQ(row.expected, contentsOf(arr));
    }
}

TEST(CStringArrayTest, CopyIsIndependentOfItsSource)
{
    CStringArray source = arrayOf({"a", "b"});
    CStringArray copy;
    copy.Copy(source);
    source.SetAt(0, "changed");
    EXPECT_EQ((Contents{"a", "b"}), contentsOf(copy));
}

TEST(CStringArrayTest, IndexesOutOfRangeTouchNoElement)
{
    // Valid indexes are 0 and 1, so -1 and 2 are the nearest misses; the two extremes would expose
    // index arithmetic that wraps.
    for (int nIndex : {-1, 2, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(nIndex);
        CStringArray arr = arrayOf({"a", "b"});
        const CStringArray& constArr = arr;
        EXPECT_STREQ("", arr.GetAt(nIndex));
        EXPECT_STREQ("", constArr[nIndex]);

        arr.SetAt(nIndex, "x");
        arr.RemoveAt(nIndex);
        EXPECT_STREQ("", arr.ElementAt(nIndex));
        // An index out of range still yields a writable element. What is written there must not
        // show up in a later out-of-range read, nor in the contents.
        arr.ElementAt(nIndex) = "lost";
        arr[nIndex] = "lost too";
        EXPECT_STREQ("", arr.ElementAt(nIndex));
        EXPECT_EQ((Contents{"a", "b"}), contentsOf(arr));
    }
}
