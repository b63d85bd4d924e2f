// Owns one reference to a COM interface; released on every path.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <utility>

template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    // Takes over a reference the caller already owns (does not AddRef).
    explicit ComPtr(T* owned) noexcept : m_p(owned) {}
    ComPtr(const ComPtr& other) noexcept : m_p(other.m_p)
    {
        if (m_p) m_p->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // Releases the current reference and returns the slot for an out argument.
    T** put() noexcept
    {
        reset();
        return &m_p;
    }
    void** putVoid() noexcept { return reinterpret_cast<void**>(put()); }
    // Hands the reference to the caller (the holder no longer releases it).
    T* detach() noexcept { return std::exchange(m_p, nullptr); }
    void reset() noexcept
    {
        if (T* p = std::exchange(m_p, nullptr)) p->Release();
    }

    // Queries the held object for another interface; a new reference in the result.
    template <class U>
    HRESULT queryInterface(REFIID iid, ComPtr<U>& result) const noexcept
    {
        if (!m_p) return E_POINTER;
        return m_p->QueryInterface(iid, result.putVoid());
    }

private:
    T* m_p = nullptr;
};
