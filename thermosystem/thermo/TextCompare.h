// Names of components, properties, phases and flash types are matched without regard to letter
// case, as hosts write them either way. ASCII only: every name we answer to is ASCII.
#pragma once
#include <cstddef>
#include <string_view>

namespace thermo {

inline char asciiLower(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// The entry of a table whose `name` equals the text, compared case-insensitively; nullptr if none.
template <class Entry, std::size_t N>
const Entry* findByName(const Entry (&table)[N], std::string_view name) noexcept
{
    for (const Entry& entry : table)
        if (equalsIgnoringCase(name, entry.name)) return &entry;
    return nullptr;
}

}  // namespace thermo
