/*
 * Checks what callers can observe of the map: byte-exact lookup, outputs left alone on a miss,
 * insertion by subscript and the fixed iteration order. Each test fills its own map, mostly with
 * addresses from pointerFor, and kMarker in an output variable shows whether the map wrote to it.
 * keysInIterationOrder turns a walk into a vector, so that whole orders can be compared at once.
 */
#include "CMapStringToPtr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Distinct, recognisable pointer values; the map never dereferences them.
void* pointerFor(int n)
{
    // n must stay within 0..63. The last slot belongs to kMarker, and the tests store nothing
    // above 44.
    static char anchors[64];
    return &anchors[n];
}

void* const kMarker = pointerFor(63);

std::vector<std::string> keysInIterationOrder(const CMapStringToPtr& map)
{
    std::vector<std::string> keys;
    POSITION pos = map.GetStartPosition();
    // pos turns NULL in the same call that delivers the last entry, so that entry is still
    // recorded before the loop ends.
    while (pos) {
        CString strKey;
        void* pValue = nullptr;
        map.GetNextAssoc(pos, strKey, pValue);
        keys.emplace_back(strKey);
    }
    return keys;
}

using Keys = std::vector<std::string>;

}  // namespace

TEST(CMapStringToPtrTest, LookupFindsOnlyByteExactKeys)
{
    CMapStringToPtr map;
    map.SetAt("Key", pointerFor(1));
    map.SetAt("", pointerFor(2));
    const struct {
        const char* label;
        const char* key;
        void* expected;  // kMarker: not found
    } cases[] = {
        {"same key", "Key", pointerFor(1)},  {"other case", "key", kMarker},
        {"trailing blank", "Key ", kMarker}, {"prefix", "Ke", kMarker},
        {"empty key", "", pointerFor(2)},    {"NULL is the empty key", nullptr, pointerFor(2)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        void* pValue = kMarker;
        EXPECT_EQ(row.expected != kMarker, map.Lookup(row.key, pValue) != FALSE);
        EXPECT_EQ(row.expected, pValue);
    }
}

TEST(CMapStringToPtrTest, EmptyMapHasNoEntries)
{
    CMapStringToPtr map;
    void* pValue = kMarker;
    EXPECT_FALSE(map.Lookup("a", pValue));
    EXPECT_EQ(kMarker, pValue);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
}

TEST(CMapStringToPtrTest, SubscriptInsertsNullForANewKey)
{
    CMapStringToPtr map;
    EXPECT_EQ(nullptr, map["new"]);
    EXPECT_EQ(1, map.GetCount());
    // The key exists by now, so this writes through the returned reference and the count stays 1.
    map["new"] = pointerFor(3);
    void* pValue = nullptr;
    EXPECT_TRUE(map.Lookup("new", pValue));
    EXPECT_EQ(pointerFor(3), pValue);
    EXPECT_EQ(1, map.GetCount());
}

// Bucket 12 shows both rules: "a" hashes to 97, and 97 mod 17 is 12; "am" hashes to 97 * 33 + 109
// = 3310, again 12. Inserted as a, r, am, they come out as am, r, a, because a new key goes to the
// head of its chain.
TEST(CMapStringToPtrTest, IterationWalksBucketsUpAndChainsNewestFirst)
{
    // Buckets (h mod 17): "" 0, "f" 0, "w" 0, "aa" 0, "temperature" 4, "totalflow" 5,
    // "a" 12, "r" 12, "am" 12, "pressure" 15.
    const struct {
        const char* label;
        Keys inserted;
        Keys expected;
    } cases[] = {
        {"one order",
         {"pressure", "a", "f", "temperature", "r", "w", "totalflow", "am", "aa", ""},
         {"", "aa", "w", "f", "temperature", "totalflow", "am", "r", "a", "pressure"}},
        {"reverse order",
         {"", "aa", "am", "totalflow", "w", "r", "temperature", "f", "a", "pressure"},
         {"f", "w", "aa", "", "temperature", "totalflow", "a", "r", "am", "pressure"}},
        // "café" falls in bucket 9 with its last byte taken as signed, 10 as unsigned; "p" is in 10.
        {"bytes hashed as signed chars", {"caf\xE9", "p"}, {"caf\xE9", "p"}},
    };
    // In the last row the signed byte is 256 less than the unsigned one, and 256 mod 17 is 1,
    // hence one bucket lower. Taken as unsigned, it would share bucket 10 with "p", which was
    // inserted later and would come out first.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CMapStringToPtr map;
        for (const std::string& key : row.inserted) map.SetAt(key.c_str(), nullptr);
        EXPECT_EQ(row.expected, keysInIterationOrder(map));
    }
}

TEST(CMapStringToPtrTest, OverwriteKeepsCountAndPlace)
{
    CMapStringToPtr map;
    for (const char* key : {"a", "r", "am"}) map.SetAt(key, pointerFor(1));
    // "r" sits in the middle of its chain; removing and reinserting it would give r, am, a
    // instead.
    map.SetAt("r", pointerFor(2));
    EXPECT_EQ(3, map.GetCount());
    EXPECT_EQ((Keys{"am", "r", "a"}), keysInIterationOrder(map));
    void* pValue = nullptr;
    EXPECT_TRUE(map.Lookup("r", pValue));
    EXPECT_EQ(pointerFor(2), pValue);
}

// 45 keys take five blocks of 10 nodes, the last half used, and fill 17 buckets with chains. The
// second round checks that RemoveAll resets the pool and the table so that the map can be filled
// again.
TEST(CMapStringToPtrTest, ManyKeysAcrossSeveralNodeBlocks)
{
    CMapStringToPtr map;
    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE(nRound == 0 ? "fresh map" : "after RemoveAll");
        const int nKeys = 45;
        for (int i = 0; i < nKeys; ++i)
            map.SetAt(("key" + std::to_string(i)).c_str(), pointerFor(i));
        EXPECT_EQ(nKeys, map.GetCount());

        for (int i = 0; i < nKeys; ++i) {
            void* pValue = nullptr;
            EXPECT_TRUE(map.Lookup(("key" + std::to_string(i)).c_str(), pValue)) << i;
            EXPECT_EQ(pointerFor(i), pValue) << i;
        }

        // The number of distinct keys shows that none is missing, and the count per key that none
        // is visited twice.
        std::map<std::string, int> visits;
        POSITION pos = map.GetStartPosition();
        while (pos) {
            CString strKey;
            void* pValue = nullptr;
            map.GetNextAssoc(pos, strKey, pValue);
            ++visits[static_cast<const char*>(strKey)];
        }
        EXPECT_EQ(static_cast<std::size_t>(nKeys), visits.size());
        for (const auto& visit : visits) EXPECT_EQ(1, visit.second) << visit.first;

        map.RemoveAll();
        EXPECT_TRUE(map.IsEmpty());
        EXPECT_EQ(nullptr, map.GetStartPosition());
        void* pValue = kMarker;
        EXPECT_FALSE(map.Lookup("key0", pValue));
        EXPECT_EQ(kMarker, pValue);
    }
}

TEST(CMapStringToPtrTest, NextAssocAtTheEndChangesNothing)
{
    CMapStringToPtr map;
    map.SetAt("a", pointerFor(1));
    // The map holds an entry, so a walk wrongly restarted from NULL would overwrite strKey and
    // pValue.
    POSITION pos = nullptr;
    CString strKey("untouched");
    void* pValue = kMarker;
    map.GetNextAssoc(pos, strKey, pValue);
    EXPECT_EQ(nullptr, pos);
    EXPECT_STREQ("untouched", strKey);
    EXPECT_EQ(kMarker, pValue);
}
