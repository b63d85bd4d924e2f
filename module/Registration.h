// Text conversion for the broker's class registration.
#pragma once

// Converts UTF-16 (terminator included) to the ANSI code page into one static 1024-byte buffer
// of the module and returns it; every call overwrites it. NULL in, or a failed conversion: NULL.
const char* WideToAnsi(const wchar_t* text) noexcept;
