// The HKEY_LOCAL_MACHINE keys whose presence the installation probes report. The tests run in a
// private Wine prefix, so they may create and remove them.
#pragma once

namespace productkeys {

extern const char kCorvane[];  // "SOFTWARE\Kelvarin\Corvane\11.1\mm"
extern const char kMirelle[];  // "SOFTWARE\Kelvarin\Mirelle\11.1\mm"

// Creates the key and any missing parent; fails the test on error.
void create(const char* key);
// Removes every key create() may have made under SOFTWARE\Kelvarin, deepest first; a parent
// that still holds other keys stays.
void removeAll();

}  // namespace productkeys
