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
    VARIANT* put() noexcept { VariantClear(&m_v); return &m_v; }
    // Hands the content to the caller's VARIANT (which must be empty); this one becomes VT_EMPTY.
    void detachTo(VARIANT* target) noexcept { *target = m_v; VariantInit(&m_v); }

private:
    VARIANT m_v;
};
