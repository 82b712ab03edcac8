// The operator new and delete of the test programs that link the meter: malloc and free, each
// block headed by its size and the meter it was counted by, with the counts and the cap of
// cAllocationMeter for the one thread that started it.
#include "tests/support/AllocationMeter.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Before every block: its size and the meter it was counted by (0: none). 16 bytes, so that the
// block keeps the alignment malloc gives.
struct alignas(16) MeterBlock {
    size_t nBytes;
    uint64_t nMeter;
};

// The meter on (0: none) and its thread. Only that thread counts and refuses; any thread may give
// back a block it counted, so what is held is atomic.
std::atomic<uint64_t> g_nMeter{0};
std::atomic<DWORD> g_nMeterThread{0};
uint64_t g_nMetersStarted = 0;
size_t g_nMeterCap = 0, g_nMeterAsked = 0, g_nMeterRefused = 0;
std::atomic<size_t> g_nMeterHeld{0}, g_nMeterPeak{0};

void NoteMeterPeak(size_t held)
{
    size_t peak = g_nMeterPeak.load();
    while (held > peak && !g_nMeterPeak.compare_exchange_weak(peak, held)) {
    }
}

// The meter that counts a request of the calling thread; 0 when none does.
uint64_t CountingMeter()
{
    const uint64_t meter = g_nMeter.load();
    if (!meter || g_nMeterThread.load(std::memory_order_relaxed) != GetCurrentThreadId())
        return 0;
    return meter;
}

// Counts a request of the metered thread; false when the cap refuses it.
bool Granted(size_t n)
{
    g_nMeterAsked += n;
    if (n <= g_nMeterCap - std::min(g_nMeterHeld.load(), g_nMeterCap))
        return true;
    g_nMeterRefused = std::max(g_nMeterRefused, n);
    return false;
}

// A block of n bytes counted by `meter` (0: none); null when out of memory.
void* HeadedBlock(size_t n, uint64_t meter) noexcept
{
    auto* header = static_cast<MeterBlock*>(std::malloc(sizeof(MeterBlock) + n));
    if (!header)
        return nullptr;
    header->nBytes = n;
    header->nMeter = meter;
    if (meter)
        NoteMeterPeak(g_nMeterHeld += n);
    return header + 1;
}

void MeterFree(void* p) noexcept
{
    if (!p)
        return;
    MeterBlock* header = static_cast<MeterBlock*>(p) - 1;
    if (header->nMeter != 0 && header->nMeter == g_nMeter.load())
        g_nMeterHeld -= header->nBytes;
    std::free(header);
}

// As the run-time library's operator new: out of memory, the new handler is called until it frees
// enough or there is none. A refusal by the meter is final.
void* MeterAllocate(size_t n)
{
    const uint64_t meter = CountingMeter();
    if (meter && !Granted(n))
        throw std::bad_alloc();
    for (;;) {
        if (void* p = HeadedBlock(n, meter))
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* MeterAllocateNoThrow(size_t n) noexcept
{
    try {
        return MeterAllocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void* operator new(size_t n) { return MeterAllocate(n); }
void* operator new[](size_t n) { return MeterAllocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return MeterAllocateNoThrow(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return MeterAllocateNoThrow(n); }
void operator delete(void* p) noexcept { MeterFree(p); }
void operator delete[](void* p) noexcept { MeterFree(p); }
void operator delete(void* p, size_t) noexcept { MeterFree(p); }
void operator delete[](void* p, size_t) noexcept { MeterFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { MeterFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { MeterFree(p); }

cAllocationMeter::cAllocationMeter(size_t nCapBytes)
{
    g_nMeterCap = nCapBytes;
    g_nMeterAsked = g_nMeterRefused = 0;
    g_nMeterHeld = g_nMeterPeak = 0;
    g_nMeterThread = GetCurrentThreadId();
    g_nMeter = ++g_nMetersStarted;
}

cAllocationMeter::~cAllocationMeter() { g_nMeter = 0; }

size_t cAllocationMeter::Asked() const { return g_nMeterAsked; }
size_t cAllocationMeter::Held() const { return g_nMeterHeld.load(); }
size_t cAllocationMeter::Peak() const { return g_nMeterPeak.load(); }
size_t cAllocationMeter::Refused() const { return g_nMeterRefused; }
void cAllocationMeter::RestartPeak() { g_nMeterPeak = g_nMeterHeld.load(); }
