// Counts the live blocks of the COM task allocator. oleaut32 allocates every BSTR and SAFEARRAY
// there, so a count that comes back to where it was shows that none was left behind.
//
// oleaut32 keeps freed strings in a cache of its own unless OANOCACHE is set in the environment
// (our CTest entries set OANOCACHE=1); with the cache on, a freed string still counts as live.
// stringCacheIsOff() tells which case holds.
#pragma once

namespace allocationspy {

// Registers the spy for the rest of the process (once; later calls do nothing). Blocks allocated
// before are not counted, nor are their frees.
void install();

// Blocks allocated since install() and not yet freed.
long live();

// Whether a BSTR allocated and freed leaves live() as it was.
bool stringCacheIsOff();

}  // namespace allocationspy
