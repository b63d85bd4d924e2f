// The classes this DLL serves, declared once for creation, registration and error sources; their
// ProgIDs are the product's (ProductFacts.h).
#pragma once
#include <windows.h>

#include <cstddef>

struct ServerClass {
    const CLSID* clsid;
    const char* progId;
    const char* versionIndependentProgId;
    const char* description;  // the class key's default value
    // Makes a new object and hands out the interface asked for (one reference), or fails with
    // *ppv NULL.
    HRESULT (*create)(REFIID iid, void** ppv) noexcept;
};

struct ServerClassRange {
    const ServerClass* first;
    std::size_t count;
    const ServerClass* begin() const noexcept { return first; }
    const ServerClass* end() const noexcept { return first + count; }
};
ServerClassRange serverClasses() noexcept;
const ServerClass* findServerClass(REFCLSID clsid) noexcept;  // nullptr if not ours
