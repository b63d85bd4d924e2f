// Owns one VARIANT; cleared on every path.
#pragma once
#include <windows.h>
#include <oleauto.h>

class Variant {
public:
    Variant() noexcept { VariantInit(&m_v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&m_v); }

    VARIANT* get() noexcept { return &m_v; }
    const VARIANT* get() const noexcept { return &m_v; }
    VARIANT* operator->() noexcept { return &m_v; }
    VARTYPE type() const noexcept { return m_v.vt; }
    // Clears the content and returns the VARIANT for an out argument.
    VARIANT* put() noexcept
    {
        VariantClear(&m_v);
        return &m_v;
    }
    // Hands the content to the caller's VARIANT (which must be empty); this one becomes VT_EMPTY.
    void detachTo(VARIANT* target) noexcept
    {
        *target = m_v;
        VariantInit(&m_v);
    }

private:
    VARIANT m_v;
};

// VariantCopyInd of a value a caller handed in. A by-reference VARIANT whose reference is NULL is
// refused with E_INVALIDARG: VariantCopyInd reads through the reference without looking.
inline HRESULT dereferenceArgument(VARIANT* copy, const VARIANT& argument) noexcept
{
    if ((argument.vt & VT_BYREF) && !argument.byref) return E_INVALIDARG;
    return VariantCopyInd(copy, const_cast<VARIANT*>(&argument));
}
