#pragma once

// Test-only control over the global operator new, which HeapAllocations.cpp replaces for the whole
// test program. No threads: the state is plain.

// Counts operator new calls made since construction.
class HeapAllocationCounter {
public:
    HeapAllocationCounter() noexcept;
    long count() const noexcept;

private:
    long m_nStart;
};

// Every operator new throws std::bad_alloc while an instance is alive.
class HeapAllocationFailure {
public:
    HeapAllocationFailure() noexcept;
    ~HeapAllocationFailure();
    HeapAllocationFailure(const HeapAllocationFailure&) = delete;
    HeapAllocationFailure& operator=(const HeapAllocationFailure&) = delete;

private:
    bool m_bWasFailing;
};
