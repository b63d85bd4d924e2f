// Owns one open registry key; closed on every path.
#pragma once
#include <windows.h>

#include <utility>

class RegKey {
public:
    RegKey() noexcept = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    // A key can move only into a newly constructed holder; there is no move assignment.
    RegKey(RegKey&& other) noexcept : m_key(std::exchange(other.m_key, nullptr)) {}
    ~RegKey() { reset(); }

    HKEY get() const noexcept { return m_key; }
    // Closes the held key first, so the slot is empty when an API writes to it.
    HKEY* put() noexcept
    {
        reset();
        return &m_key;
    }
    void reset() noexcept
    {
        if (HKEY k = std::exchange(m_key, nullptr)) RegCloseKey(k);
    }

    // Win32 error codes, as the registry API returns them.
    LONG open(HKEY parent, const char* subkey, REGSAM access) noexcept
    {
        // The parent must not be this holder's own key, because put() closes that before the API
        // runs.
        return RegOpenKeyExA(parent, subkey, 0, access, put());
    }
    LONG create(HKEY parent, const char* subkey) noexcept
    {
        // Opens the key if it already exists; as no disposition is requested, the caller cannot
        // tell which happened.
        return RegCreateKeyExA(parent, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, put(), nullptr);
    }

private:
    HKEY m_key = nullptr;
};
