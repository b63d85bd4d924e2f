// A class a DLL serves, declared once for its factory and its registration.
#pragma once
#include <windows.h>

#include <cstddef>

// The texts CAPE-OPEN hosts read from a class key's "CapeDescription" subkey when they list the
// components installed (ASCII).
struct CapeDescription {
    const char* name;
    const char* description;
    const char* capeVersion;  // "1.1" for CAPE-OPEN 1.1 components, "1.0" for 0.9.3 ones
    const char* componentVersion;
    const char* vendorUrl;
    const char* helpUrl;
    const char* about;
};

struct ServerClass {
    const CLSID* clsid;
    const char* progId;
    const char* versionIndependentProgId;
    // The class's description: the default value of its ProgID keys and its class key. NULL:
    // the ProgID keys have no default value and the class key's is the ProgID.
    const char* description;
    // Whether the class key names the version-independent ProgID too.
    bool namesVersionIndependentProgId;
    // Makes a new object and hands out the interface asked for (one reference), or fails with
    // *ppv NULL.
    HRESULT (*create)(REFIID iid, void** ppv) noexcept;
    // The component categories listed under the class key's "Implemented Categories", a
    // nullptr-terminated list; nullptr: none.
    const GUID* const* categories = nullptr;
    // nullptr: the class key has no "CapeDescription".
    const CapeDescription* capeDescription = nullptr;
};

struct ServerClassRange {
    const ServerClass* first;
    std::size_t count;
    const ServerClass* begin() const noexcept { return first; }
    const ServerClass* end() const noexcept { return first + count; }
};

// How a DLL's factories answer where COM leaves a choice.
struct FactoryPolicy {
    // CreateInstance's answer to a NULL out pointer.
    HRESULT nullOutput;
    // Whether LockServer(TRUE) keeps the DLL loaded until LockServer(FALSE).
    bool lockServerCounts;
};
