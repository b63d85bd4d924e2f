#include "AllocationSpy.h"

#include <windows.h>
#include <objidl.h>
#include <oleauto.h>

#include <atomic>

namespace allocationspy {
namespace {

std::atomic<long> g_live{0};

// Passes every request through unchanged and only counts. The allocator calls it under its own
// lock; the object is static and never released.
class CountingSpy final : public IMallocSpy {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMallocSpy) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size; }
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override
    {
        if (actual) ++g_live;
        return actual;
    }
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL spied) override
    {
        if (spied && request) --g_live;
        return request;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    // A reallocated block counts as a new one: the allocator tracks the result as spied whatever
    // the request was.
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest,
                                        BOOL spied) override
    {
        if (spied && request) --g_live;
        *newRequest = request;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override
    {
        if (actual) ++g_live;
        return actual;
    }
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}
};

}  // namespace

void install()
{
    static const bool installed = [] {
        static CountingSpy spy;
        const bool registered = SUCCEEDED(CoRegisterMallocSpy(&spy));
        // Wine 8 makes its table of spied blocks at the first allocation and reads it at every
        // free: a free before that allocation would read through a NULL table.
        if (registered) CoTaskMemFree(CoTaskMemAlloc(1));
        return registered;
    }();
    (void)installed;
}

long live()
{
    return g_live;
}

bool stringCacheIsOff()
{
    const long before = live();
    SysFreeString(SysAllocString(L"cached?"));
    return live() == before;
}

}  // namespace allocationspy
