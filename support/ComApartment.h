// COM for one thread, as a single-threaded apartment (the apartment simulation hosts use and our
// objects are made for), left again when the holder goes.
#pragma once
#include <windows.h>
#include <objbase.h>

class ComApartment {
public:
    ComApartment() noexcept : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr)) CoUninitialize();
    }

    HRESULT result() const noexcept { return m_hr; }

private:
    HRESULT m_hr;
};
