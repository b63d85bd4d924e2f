// The broker's component list as one immutable snapshot shared by reference count. The broker
// replaces the snapshot whole whenever the list changes; a call that reads the list holds the
// snapshot it started with, so a change made during the call (by a package calling back) cannot
// pull the list out from under it, and the next call sees the change at once.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CStringArray.h"
#include "StringKeyedMap.h"

class ComponentIdList {
public:
    // Every form of the ids is made here, once, never per call. Throws std::bad_alloc.
    explicit ComponentIdList(CStringArray stored);
    ComponentIdList(const ComponentIdList&) = delete;
    ComponentIdList& operator=(const ComponentIdList&) = delete;

    // The ids byte for byte as set or loaded: what a package file keeps.
    const CStringArray& stored() const noexcept { return m_stored; }
    // The ids as every caller has always seen them: each handed out as a BSTR and converted back
    // to narrow text. That changes an id whose bytes are no valid text of the ANSI code page
    // (possible only in a package file); otherwise these are the stored ids.
    const CStringArray& ids() const noexcept { return m_convertedDiffers ? m_converted : m_stored; }
    int size() const noexcept { return m_stored.GetSize(); }
    // ids()[i] with its hash, worked out when the list was made rather than at every call.
    HashedText key(int i) const noexcept
    {
        const CString& id = ids()[i];
        return HashedText{id, static_cast<std::size_t>(id.GetLength()),
                          m_hashes[static_cast<std::size_t>(i)]};
    }

    // A new VT_ARRAY|VT_BSTR of the ids in *result: the array in one allocation, each element a
    // copy of text converted when the list was made. *result is not released first, and is not
    // written on failure.
    HRESULT toVariant(VARIANT* result) const noexcept;

private:
    CStringArray m_stored;
    std::vector<std::wstring> m_wide;
    CStringArray m_converted;  // empty unless it differs from m_stored
    bool m_convertedDiffers = false;
    std::vector<std::uint32_t> m_hashes;  // of ids()
};

using SharedComponentIds = std::shared_ptr<const ComponentIdList>;

// The empty list; never allocates.
SharedComponentIds emptyComponentIds() noexcept;

// Where the broker keeps its current list. Material objects of one broker may run on several
// threads, so reading and replacing are safe from any thread.
class ComponentIdSlot {
public:
    ComponentIdSlot() noexcept : m_list(emptyComponentIds()) {}
    ComponentIdSlot(const ComponentIdSlot&) = delete;
    ComponentIdSlot& operator=(const ComponentIdSlot&) = delete;

    SharedComponentIds current() const noexcept;
    void replace(SharedComponentIds list) noexcept;

private:
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    SharedComponentIds m_list;
};
