// The platform test program's own operator new and delete, which feed cAllocationMeter, and the
// proof that the program really allocates through them (else every bound measured would pass).
#include "tests/game/platform/AllocationMeter.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Before every block: its size and the meter it was counted by (0: none). 16 bytes, so that the
// block keeps the alignment malloc gives.
struct alignas(16) MeterBlock {
    size_t nBytes;
    uint64_t nMeter;
};

std::atomic<uint64_t> g_nMeter{0}; // the meter on, 0 when none is
uint64_t g_nMetersStarted = 0;     // meters started so far
std::atomic<size_t> g_nMeterCap{0}, g_nMeterHeld{0}, g_nMeterPeak{0}, g_nMeterRefused{0};

void NoteMeterPeak(size_t held)
{
    size_t peak = g_nMeterPeak.load();
    while (held > peak && !g_nMeterPeak.compare_exchange_weak(peak, held)) {
    }
}

// Null when refused or out of memory.
void* MeterAllocate(size_t n) noexcept
{
    const uint64_t meter = g_nMeter.load();
    if (meter && n > g_nMeterCap.load() - std::min(g_nMeterHeld.load(), g_nMeterCap.load())) {
        size_t refused = g_nMeterRefused.load();
        while (n > refused && !g_nMeterRefused.compare_exchange_weak(refused, n)) {
        }
        return nullptr;
    }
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

void* MeterAllocateOrThrow(size_t n)
{
    if (void* p = MeterAllocate(n))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t n) { return MeterAllocateOrThrow(n); }
void* operator new[](size_t n) { return MeterAllocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return MeterAllocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return MeterAllocate(n); }
void operator delete(void* p) noexcept { MeterFree(p); }
void operator delete[](void* p) noexcept { MeterFree(p); }
void operator delete(void* p, size_t) noexcept { MeterFree(p); }
void operator delete[](void* p, size_t) noexcept { MeterFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { MeterFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { MeterFree(p); }

cAllocationMeter::cAllocationMeter(size_t nCapBytes)
{
    g_nMeterCap = nCapBytes;
    g_nMeterHeld = g_nMeterPeak = g_nMeterRefused = 0;
    g_nMeter = ++g_nMetersStarted;
}

cAllocationMeter::~cAllocationMeter() { g_nMeter = 0; }

size_t cAllocationMeter::Held() const { return g_nMeterHeld.load(); }
size_t cAllocationMeter::Peak() const { return g_nMeterPeak.load(); }
size_t cAllocationMeter::Refused() const { return g_nMeterRefused.load(); }
void cAllocationMeter::RestartPeak() { g_nMeterPeak = g_nMeterHeld.load(); }

TEST_CASE("a meter counts what the program's containers allocate and give back, and refuses what passes its cap")
{
    std::vector<uint32_t> before(100);
    cAllocationMeter meter(1 << 20);
    {
        std::vector<uint32_t> dots(1000);
        CHECK(meter.Held() >= 4000);
        std::vector<uint32_t>().swap(before); // a block from before the meter is not taken off what it counts
        CHECK(meter.Held() >= 4000);
    }
    CHECK(meter.Held() == 0);
    CHECK(meter.Peak() >= 4000);
    std::vector<uint8_t> kept(1 << 19);
    CHECK_THROWS_AS(std::vector<uint8_t>(1 << 20), std::bad_alloc);
    CHECK(meter.Refused() == 1u << 20);
    CHECK(meter.Held() == 1u << 19);
    meter.RestartPeak();
    CHECK(meter.Peak() == 1u << 19);
}
