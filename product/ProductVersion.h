// The version our programs report (--version), with the architecture they were built for: a
// 32-bit host needs the 32-bit DLLs, and the version line says which build is at hand.
#pragma once
#include <string>

#define PRODUCT_VERSION "11.1.0"
inline constexpr char kProductVersionA[] = PRODUCT_VERSION;
inline constexpr wchar_t kProductVersion[] = L"" PRODUCT_VERSION;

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
