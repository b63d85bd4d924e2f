// The one place where C++ exceptions stop: every COM method body runs through comBoundary, so
// nothing thrown inside (allocation failure of our string classes above all) reaches the caller.
#pragma once
#include <windows.h>

#include <new>

template <class Body>
HRESULT comBoundary(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}
