// The game test programs' operator new and delete: malloc and free, with the tally and the
// refusal of cAllocationBound for the one thread that armed it.
#include "tests/support/AllocationBound.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The armed thread (0: none), its bound and its tally; only the armed thread writes the tally.
std::atomic<DWORD> g_nArmedThread{0};
size_t g_nRefuseOver = 0;
AllocationTally g_Tally;

// Tallies a request of the armed thread; false when the bound refuses it.
bool Granted(size_t bytes)
{
    if (g_nArmedThread.load(std::memory_order_relaxed) != GetCurrentThreadId())
        return true;
    g_Tally.nBytes += bytes;
    if (bytes > g_Tally.nLargest)
        g_Tally.nLargest = bytes;
    if (bytes <= g_nRefuseOver)
        return true;
    ++g_Tally.nRefused;
    return false;
}

void* Allocate(size_t bytes)
{
    if (!Granted(bytes))
        throw std::bad_alloc();
    for (;;) {
        if (void* p = std::malloc(bytes ? bytes : 1))
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* AllocateNoThrow(size_t bytes) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

cAllocationBound::cAllocationBound(size_t nRefuseOver)
{
    g_nRefuseOver = nRefuseOver;
    g_Tally = AllocationTally();
    g_nArmedThread.store(GetCurrentThreadId());
}

cAllocationBound::~cAllocationBound()
{
    g_nArmedThread.store(0);
}

AllocationTally cAllocationBound::Take()
{
    const AllocationTally tally = g_Tally;
    g_Tally = AllocationTally();
    return tally;
}

void* operator new(size_t bytes)
{
    return Allocate(bytes);
}

void* operator new[](size_t bytes)
{
    return Allocate(bytes);
}

void* operator new(size_t bytes, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(bytes);
}

void* operator new[](size_t bytes, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(bytes);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept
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
