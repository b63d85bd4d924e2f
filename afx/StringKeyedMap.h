#pragma once

#include "AfxTypes.h"
#include "CString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// A key's bytes and hash, worked out in one pass. A caller that looks the same text up in many
// tables, or keeps it for a whole call, hashes it once; the text must outlive the key.
struct HashedText {
    const char* pszText;
    std::size_t nLength;
    std::uint32_t nHash;
};
// The hash StringKeyedMap files a key under; a NULL text counts as "".
inline HashedText hashText(const char* pszText) noexcept
{
    if (!pszText) pszText = "";
    std::uint32_t nHash = 0;
    const char* pch = pszText;
    for (; *pch; ++pch)
        nHash = nHash * 33 + static_cast<std::uint32_t>(static_cast<signed char>(*pch));
    return HashedText{pszText, static_cast<std::size_t>(pch - pszText), nHash};
}

// Hash table from a narrow string key to a Value, written once for CMapStringToPtr and the
// property store's phase tables. Callers observe its shape through the iteration order, so it is
// fixed: 17 buckets, never rehashed; the bucket of a key is h mod 17 with h = h * 33 + c over the
// key's bytes c taken as signed chars, in unsigned 32-bit arithmetic; a new key goes to the head
// of its bucket's chain; iteration walks buckets 0 to 16 and each chain from its head.
//
// Keys are compared byte for byte; a NULL key counts as "". Values live inside the nodes, and the
// nodes come from a pool that grows in blocks of 10 and is given back only by RemoveAll. The
// bucket array is allocated on the first insertion. Lookups never allocate.
//
// A map whose order no caller sees may take more buckets (HashTableSize) for shorter chains.
template <typename Value, std::uint32_t HashTableSize = 17>
class StringKeyedMap {
public:
    static constexpr std::uint32_t kHashTableSize = HashTableSize;
    static constexpr int kBlockSize = 10;

    StringKeyedMap() = default;
    StringKeyedMap(const StringKeyedMap&) = delete;
    StringKeyedMap& operator=(const StringKeyedMap&) = delete;

    int GetCount() const noexcept { return m_nCount; }
    BOOL IsEmpty() const noexcept { return m_nCount == 0; }

    // Found: copies the value into rValue and returns TRUE. Absent: FALSE, rValue untouched.
    BOOL Lookup(const char* pszKey, Value& rValue) const noexcept
    {
        return Lookup(hashText(pszKey), rValue);
    }
    BOOL Lookup(const HashedText& key, Value& rValue) const noexcept;
    // The value stored under the key; a new key is inserted first with a zero value.
    Value& operator[](const char* pszKey) { return (*this)[hashText(pszKey)]; }
    Value& operator[](const HashedText& key);
    // Inserts the key or overwrites its value in place.
    void SetAt(const char* pszKey, const Value& newValue) { (*this)[pszKey] = newValue; }
    // Drops every entry and gives all memory back; positions handed out before become invalid.
    void RemoveAll() noexcept;

    // BEFORE_START_POSITION, or NULL when the map is empty.
    POSITION GetStartPosition() const noexcept;
    // Writes the entry at rNextPosition and advances it, to NULL after the last entry. The
    // position must come from this map since its last RemoveAll; NULL is left as it is.
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, Value& rValue) const;

private:
    struct Node {
        Node* pNext = nullptr;  // next in the bucket's chain; the pool owns every node
        std::uint32_t nHash = 0;
        CString key;
        Value value{};
    };
    struct Block {
        Node nodes[kBlockSize];
    };
    Node* findNode(const HashedText& key) const noexcept;
    Node* firstNodeFrom(std::uint32_t nBucket) const noexcept;
    Node* takeNodeFromPool();

    std::unique_ptr<Node*[]> m_pHashTable;
    std::vector<std::unique_ptr<Block>> m_blocks;
    int m_nFreeInLastBlock = 0;
    int m_nCount = 0;
};

template <typename Value, std::uint32_t HashTableSize>
BOOL StringKeyedMap<Value, HashTableSize>::Lookup(const HashedText& key,
                                                  Value& rValue) const noexcept
{
    const Node* pNode = findNode(key);
    if (!pNode) return FALSE;
    rValue = pNode->value;
    return TRUE;
}

template <typename Value, std::uint32_t HashTableSize>
Value& StringKeyedMap<Value, HashTableSize>::operator[](const HashedText& key)
{
    if (Node* pNode = findNode(key)) return pNode->value;
    if (!m_pHashTable) m_pHashTable = std::make_unique<Node*[]>(kHashTableSize);
    // Copy the key before taking a node, so that a failed copy leaves the pool as it was.
    CString strKey(key.pszText);
    Node* pNode = takeNodeFromPool();
    pNode->key = std::move(strKey);
    pNode->nHash = key.nHash;
    Node*& pHead = m_pHashTable[key.nHash % kHashTableSize];
    pNode->pNext = pHead;
    pHead = pNode;
    ++m_nCount;
    return pNode->value;
}

template <typename Value, std::uint32_t HashTableSize>
void StringKeyedMap<Value, HashTableSize>::RemoveAll() noexcept
{
    m_pHashTable.reset();
    m_blocks.clear();
    m_nFreeInLastBlock = 0;
    m_nCount = 0;
}

template <typename Value, std::uint32_t HashTableSize>
POSITION StringKeyedMap<Value, HashTableSize>::GetStartPosition() const noexcept
{
    return m_nCount == 0 ? nullptr : BEFORE_START_POSITION;
}

template <typename Value, std::uint32_t HashTableSize>
void StringKeyedMap<Value, HashTableSize>::GetNextAssoc(POSITION& rNextPosition, CString& rKey,
                                                        Value& rValue) const
{
    if (!rNextPosition) return;
    const Node* pNode = rNextPosition == BEFORE_START_POSITION
                            ? firstNodeFrom(0)
                            : reinterpret_cast<const Node*>(rNextPosition);
    if (!pNode) {
        rNextPosition = nullptr;
        return;
    }
    rKey = pNode->key;
    rValue = pNode->value;
    Node* pNext = pNode->pNext ? pNode->pNext : firstNodeFrom(pNode->nHash % kHashTableSize + 1);
    rNextPosition = reinterpret_cast<POSITION>(pNext);
}

template <typename Value, std::uint32_t HashTableSize>
typename StringKeyedMap<Value, HashTableSize>::Node*
StringKeyedMap<Value, HashTableSize>::findNode(const HashedText& key) const noexcept
{
    if (!m_pHashTable) return nullptr;
    for (Node* pNode = m_pHashTable[key.nHash % kHashTableSize]; pNode; pNode = pNode->pNext) {
        if (pNode->nHash == key.nHash &&
            static_cast<std::size_t>(pNode->key.GetLength()) == key.nLength &&
            std::memcmp(static_cast<const char*>(pNode->key), key.pszText, key.nLength) == 0)
            return pNode;
    }
    return nullptr;
}

template <typename Value, std::uint32_t HashTableSize>
typename StringKeyedMap<Value, HashTableSize>::Node*
StringKeyedMap<Value, HashTableSize>::firstNodeFrom(std::uint32_t nBucket) const noexcept
{
    if (!m_pHashTable) return nullptr;
    for (; nBucket < kHashTableSize; ++nBucket) {
        if (m_pHashTable[nBucket]) return m_pHashTable[nBucket];
    }
    return nullptr;
}

template <typename Value, std::uint32_t HashTableSize>
typename StringKeyedMap<Value, HashTableSize>::Node*
StringKeyedMap<Value, HashTableSize>::takeNodeFromPool()
{
    if (m_nFreeInLastBlock == 0) {
        m_blocks.push_back(std::make_unique<Block>());
        m_nFreeInLastBlock = kBlockSize;
    }
    return &m_blocks.back()->nodes[kBlockSize - m_nFreeInLastBlock--];
}
