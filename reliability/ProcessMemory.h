// The process's private memory, for growth measurements.
#pragma once
#include <windows.h>

// Bytes of memory the process owns privately. Windows reports them as PrivateUsage; Wine 8 leaves
// that at 0 and reports its resident anonymous memory as PagefileUsage, which grows with every
// heap block that is touched, so that one is read when PrivateUsage is 0.
SIZE_T privateBytes();
