// The platform works out an array's data size in 32 bits: for a larger count it would make an
// array far smaller than its bounds claim, and every put or copy into it would overrun.
#pragma once
#include <windows.h>

#include <climits>

// Whether count elements of elementSize bytes can safely form one array.
inline bool arrayDataFits(long count, ULONG elementSize) noexcept
{
    return count >= 0 && static_cast<unsigned long long>(count) * elementSize <= LONG_MAX;
}
