// Owns one BSTR; freed on every path.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <utility>

class Bstr {
public:
    Bstr() noexcept = default;
    // Copies a wide string; check valid() for allocation failure (NULL input gives NULL).
    explicit Bstr(const wchar_t* text) noexcept : m_s(text ? SysAllocString(text) : nullptr) {}
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : m_s(std::exchange(other.m_s, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept
    {
        std::swap(m_s, other.m_s);
        return *this;
    }
    ~Bstr() { reset(); }

    // Copies narrow text in the ANSI code page. Returns NULL-holding Bstr on failure.
    static Bstr fromAnsi(const char* text) noexcept;

    BSTR get() const noexcept { return m_s; }
    bool valid() const noexcept { return m_s != nullptr; }
    BSTR* put() noexcept
    {
        reset();
        return &m_s;
    }
    BSTR detach() noexcept { return std::exchange(m_s, nullptr); }
    void reset() noexcept
    {
        if (BSTR s = std::exchange(m_s, nullptr)) SysFreeString(s);
    }

private:
    BSTR m_s = nullptr;
};

// A new BSTR copy of narrow text for an out argument: E_INVALIDARG for a NULL out pointer,
// E_OUTOFMEMORY when the copy cannot be made (the out argument is then not written).
HRESULT copyAnsiToBstr(const char* text, BSTR* out) noexcept;
