// A caller's component ids taken into the call's own buffer: no allocation, and each id hashed
// once, while it is converted, for every store lookup the call makes with it.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "ListArguments.h"
#include "StringKeyedMap.h"

class CallerIdBuffer {
public:
    CallerIdBuffer() = default;
    CallerIdBuffer(const CallerIdBuffer&) = delete;
    CallerIdBuffer& operator=(const CallerIdBuffer&) = delete;

    // Takes a direct VT_ARRAY|VT_BSTR of at most kMaxListValues ids indexed from 0 when every id
    // converts into the buffer. Anything else (by reference, VARIANT elements, other bounds, a
    // failed or overlong conversion) is false and holds nothing: the general conversion then
    // takes it, with its own errors, so both give the same ids.
    bool take(const VARIANT& argument) noexcept;

    int count() const noexcept { return m_count; }
    const HashedText& key(int i) const noexcept { return m_keys[i]; }

private:
    // Room for 512 ids of 15 bytes; longer lists of long ids take the general path.
    static constexpr int kTextCapacity = 8192;

    HashedText m_keys[kMaxListValues];
    char m_text[kTextCapacity];
    int m_count = 0;
};
