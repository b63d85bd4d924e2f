// Looks up every name of a caller's list, failing at the first one the package does not know.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "CapeErrors.h"

// find(name) returns a pointer or an optional, empty for an unknown name. The error names the
// unknown entry: "<kind> '<name>' is not known to <package>", package as "the ideal package".
template <class Find>
auto lookUpAll(const std::vector<std::string>& names, Find find, HRESULT code,
               const std::string& kind, const std::string& package)
{
    std::vector<decltype(find(std::string_view()))> found;
    for (const std::string& name : names) {
        auto entry = find(name);
        if (!entry)
            throw CapeError(code, kind + " '" + name + "' is not known to " + package);
        found.push_back(entry);
    }
    return found;
}
