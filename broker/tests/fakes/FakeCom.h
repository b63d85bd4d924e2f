// Test doubles of the outside CAPE-OPEN components: a property server and property packages
// that record every call made on them. They are registered in the test process as class objects
// with ProgIDs in the registry, so the broker finds and creates them exactly as it would real
// ones: by ProgID or CLSID through COM.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace fakes {

// ProgIDs under which the fakes are found.
inline constexpr wchar_t kThermoSystemProgId[] = L"Test.FakeThermoSystem";
inline constexpr wchar_t kPackageProgId[] = L"Test.FakePropertyPackage";
// A package object that does not implement ICapeThermoPropertyPackage.
inline constexpr wchar_t kNonPackageProgId[] = L"Test.FakeNonPackage";
// A property server that does not implement ICapeThermoSystem.
inline constexpr wchar_t kNonSystemProgId[] = L"Test.FakeNonSystem";

extern const CLSID CLSID_FakeThermoSystem;
extern const CLSID CLSID_FakePropertyPackage;
extern const CLSID CLSID_FakeNonPackage;
extern const CLSID CLSID_FakeNonSystem;

// What the fakes saw, in order, e.g. "system created", "resolve Ideal", "package created".
struct Record {
    std::vector<std::string> calls;
    int liveSystems = 0;
    int livePackages = 0;
    // ResolvePropertyPackage fails with this when it is a failure code.
    HRESULT resolveResult = S_OK;
    // The kind of package ResolvePropertyPackage makes.
    bool resolveToNonPackage = false;

    int count(const std::string& call) const;
    void clear() { *this = Record(); }
};
Record& record();

// Registers the class objects in this process and the ProgID keys in the registry (both idempotent;
// the class objects stay registered for the life of the process).
void registerFakes();

}  // namespace fakes
