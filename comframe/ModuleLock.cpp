/*
 * Keeps the module's lock count, its served flag and its instance handle in atomics.
 */
#include "ModuleLock.h"

#include <atomic>

namespace {

std::atomic<long> g_lockCount{0};
std::atomic<bool> g_served{false};
std::atomic<HINSTANCE> g_instance{nullptr};

}  // namespace

void lockModule() noexcept
{
    ++g_lockCount;
}

void unlockModule() noexcept
{
    long count = g_lockCount.load();
    // A failed exchange reloads count, so after the loop it holds the value before the decrement:
    // 1 means this call reached 0.
    while (count > 0 && !g_lockCount.compare_exchange_weak(count, count - 1)) {}
    if (count == 1) g_served.store(true);
}

bool moduleIsUnused() noexcept
{
    return g_lockCount.load() == 0;
}

bool moduleHasServed() noexcept
{
    return g_served.load();
}

HINSTANCE moduleInstance() noexcept
{
    return g_instance.load();
}

void setModuleInstance(HINSTANCE instance) noexcept
{
    g_instance.store(instance);
}
