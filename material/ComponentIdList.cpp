#include "ComponentIdList.h"

#include <new>
#include <utility>

#include "ArrayLimits.h"
#include "Bstr.h"
#include "BstrConversion.h"
#include "SafeArrayData.h"

ComponentIdList::ComponentIdList(CStringArray stored) : m_stored(std::move(stored))
{
    const int count = m_stored.GetSize();
    m_wide.reserve(static_cast<size_t>(count));
    m_converted.SetSize(count);
    for (int i = 0; i < count; ++i) {
        // The very conversions a caller's round trip makes: to the BSTR handed out, and back as
        // an id argument is read. ANSI text converts whatever its bytes, so a failure is memory.
        const Bstr wide = Bstr::fromAnsi(m_stored[i]);
        if (!wide.valid()) throw std::bad_alloc();
        CString& back = m_converted.ElementAt(i);
        if (bstrToAnsi(wide.get(), back) == 0) throw std::bad_alloc();
        m_wide.emplace_back(wide.get(), SysStringLen(wide.get()));
        if (back.Compare(m_stored[i]) != 0) m_convertedDiffers = true;
    }
    if (!m_convertedDiffers) m_converted.RemoveAll();
    m_hashes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) m_hashes.push_back(hashText(ids()[i]).nHash);
}

HRESULT ComponentIdList::toVariant(VARIANT* result) const noexcept
{
    if (!result) return E_INVALIDARG;
    const long count = m_stored.GetSize();
    if (!arrayDataFits(count, sizeof(BSTR))) return E_OUTOFMEMORY;
    SafeArrayHolder array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(count)));
    {
        const SafeArrayData<BSTR> elements(array.get());
        if (FAILED(elements.result())) return E_OUTOFMEMORY;
        for (long i = 0; i < count; ++i) {
            const std::wstring& text = m_wide[static_cast<size_t>(i)];
            BSTR element = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            if (!element) return E_OUTOFMEMORY;  // the holder frees the elements made so far
            elements.data()[i] = element;
        }
    }
    result->vt = VT_ARRAY | VT_BSTR;
    result->parray = array.detach();
    return S_OK;
}

SharedComponentIds emptyComponentIds() noexcept
{
    // Owned by no one: a shared pointer without a control block, so handing it out allocates
    // nothing and cannot fail.
    static const ComponentIdList empty{CStringArray()};
    return SharedComponentIds(SharedComponentIds(), &empty);
}

SharedComponentIds ComponentIdSlot::current() const noexcept
{
    AcquireSRWLockShared(&m_lock);
    SharedComponentIds list = m_list;
    ReleaseSRWLockShared(&m_lock);
    return list;
}

void ComponentIdSlot::replace(SharedComponentIds list) noexcept
{
    AcquireSRWLockExclusive(&m_lock);
    m_list.swap(list);
    ReleaseSRWLockExclusive(&m_lock);
    // The old snapshot is released here, outside the lock: a call still holding it keeps it.
}
