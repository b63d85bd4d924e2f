// The reference-counting convention shared by every object of the module: the count starts at
// 0 and the first reference is taken by QueryInterface. Not atomic: apartment-threaded objects.
#pragma once
#include <windows.h>

// The one AddRef routine of all classes: increments and returns the new count.
inline ULONG sharedAddRef(LONG& cRef) noexcept { return static_cast<ULONG>(++cRef); }
