// The version our programs report (--version), with the architecture they were built for: a
// 32-bit host needs the 32-bit DLLs, and the version line says which build is at hand.
#pragma once
#include <string>

inline constexpr wchar_t kProductVersion[] = L"11.1.0";

#if defined(_WIN64)
inline constexpr wchar_t kBuildArchitecture[] = L"64-bit";
#else
inline constexpr wchar_t kBuildArchitecture[] = L"32-bit";
#endif

// "thermo-cli 11.1.0 (64-bit)".
inline std::wstring versionLine(const wchar_t* program)
{
    return std::wstring(program) + L" " + kProductVersion + L" (" + kBuildArchitecture + L")\n";
}
