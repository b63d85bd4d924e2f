#pragma once

// Basic types shared by our MFC replacements and the code written against them.

// A standard header first: on mingw-w64 it selects the C99-conforming printf family before any
// Windows header can pick the runtime's own, which CString::Format relies on.
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
typedef int BOOL;
#define TRUE 1
#define FALSE 0
#endif

// Opaque iteration cursor of the maps. NULL means no entry is left.
typedef struct __POSITION* POSITION;

// The distinguished cursor "before the first entry" handed out by the start operations.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<std::intptr_t>(-1)))
