/*
 * Replaces the global operator new and delete with versions built on malloc and free that can
 * count requests and refuse them. Every form of new ends in allocate, which updates the count and
 * honours the failure flag. The two helper classes merely read or switch that shared state, so
 * their effect reaches the whole program.
 */
#include "HeapAllocations.h"

#include <cstdlib>
#include <new>

namespace {

long g_nAllocations = 0;
bool g_bFailAllocations = false;

void* allocate(std::size_t nSize)
{
    // Counted before the failure check, so refused requests are included.
    ++g_nAllocations;
    if (g_bFailAllocations) throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory, so a request for zero
    // bytes asks for one.
    if (void* p = std::malloc(nSize ? nSize : 1)) return p;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t nSize) noexcept
{
    // The nothrow forms are noexcept, so an exception leaving them would end the program; null
    // reports the failure instead.
    try {
        return allocate(nSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

HeapAllocationCounter::HeapAllocationCounter() noexcept : m_nStart(g_nAllocations) {}

long HeapAllocationCounter::count() const noexcept
{
    return g_nAllocations - m_nStart;
}

HeapAllocationFailure::HeapAllocationFailure() noexcept : m_bWasFailing(g_bFailAllocations)
{
    g_bFailAllocations = true;
}

HeapAllocationFailure::~HeapAllocationFailure()
{
    // Restores the earlier state rather than false, so that when instances are nested, the end of
    // the inner one leaves the outer one in force.
    g_bFailAllocations = m_bWasFailing;
}

// Every form is replaced, so that no block crosses between this allocator and the runtime's.
void* operator new(std::size_t nSize)
{
    return allocate(nSize);
}
void* operator new[](std::size_t nSize)
{
    return allocate(nSize);
}
void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    return allocateOrNull(nSize);
}
void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept
{
    return allocateOrNull(nSize);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
