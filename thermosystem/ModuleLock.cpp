#include "ModuleLock.h"

#include <atomic>

namespace {

std::atomic<long> g_lockCount{0};
HINSTANCE g_instance = nullptr;

}  // namespace

void lockModule() noexcept { ++g_lockCount; }

// An unpaired LockServer(FALSE) must not leave the count below 0, where it would never again
// report the DLL unused.
void unlockModule() noexcept
{
    long count = g_lockCount.load();
    while (count > 0 && !g_lockCount.compare_exchange_weak(count, count - 1)) {}
}

bool moduleIsUnused() noexcept { return g_lockCount == 0; }

HINSTANCE moduleInstance() noexcept { return g_instance; }

void setModuleInstance(HINSTANCE instance) noexcept { g_instance = instance; }
