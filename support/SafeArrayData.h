// Holds SafeArrayAccessData for the lifetime of the holder; unaccessed on every path.
#pragma once
#include <windows.h>
#include <oleauto.h>

template <class T>
class SafeArrayData {
public:
    // T must match the array's element type, since the cast is unchecked. A null array gives
    // E_INVALIDARG and no data.
    explicit SafeArrayData(SAFEARRAY* psa) noexcept : m_psa(psa)
    {
        void* data = nullptr;
        m_hr = psa ? SafeArrayAccessData(psa, &data) : E_INVALIDARG;
        if (SUCCEEDED(m_hr)) m_data = static_cast<T*>(data);
    }
    SafeArrayData(const SafeArrayData&) = delete;
    SafeArrayData& operator=(const SafeArrayData&) = delete;
    ~SafeArrayData()
    {
        if (m_data) SafeArrayUnaccessData(m_psa);
    }

    // To be checked before data() is used, which stays null after a failure.
    HRESULT result() const noexcept { return m_hr; }
    T* data() const noexcept { return m_data; }

private:
    // Not owned: the array must outlive this holder.
    SAFEARRAY* m_psa;
    T* m_data = nullptr;
    HRESULT m_hr;
};

// Owns a SAFEARRAY until it is handed on; destroyed on every other path.
class SafeArrayHolder {
public:
    SafeArrayHolder() noexcept = default;
    explicit SafeArrayHolder(SAFEARRAY* owned) noexcept : m_psa(owned) {}
    SafeArrayHolder(const SafeArrayHolder&) = delete;
    SafeArrayHolder& operator=(const SafeArrayHolder&) = delete;
    ~SafeArrayHolder() { reset(); }

    SAFEARRAY* get() const noexcept { return m_psa; }
    SAFEARRAY** put() noexcept
    {
        reset();
        return &m_psa;
    }
    // The caller becomes the owner and must destroy the array or pass it on, as configure() does
    // by putting it in a VARIANT.
    SAFEARRAY* detach() noexcept
    {
        SAFEARRAY* p = m_psa;
        m_psa = nullptr;
        return p;
    }
    void reset() noexcept
    {
        if (m_psa) {
            // Frees the elements too, BSTRs included, but refuses an array that is still locked,
            // so a SafeArrayData on it must go first.
            SafeArrayDestroy(m_psa);
            m_psa = nullptr;
        }
    }

private:
    SAFEARRAY* m_psa = nullptr;
};
