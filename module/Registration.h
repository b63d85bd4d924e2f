// Texts of the broker's class registration, declared once for registration and unregistration.
#pragma once

inline constexpr char kBrokerProgId[] = "Orvex.Quorvix.11.1";
inline constexpr char kBrokerVersionIndependentProgId[] = "Orvex.Quorvix";

// Converts UTF-16 (terminator included) to the ANSI code page into one static 1024-byte buffer
// of the module and returns it; every call overwrites it. NULL in, or a failed conversion: NULL.
const char* WideToAnsi(const wchar_t* text) noexcept;
