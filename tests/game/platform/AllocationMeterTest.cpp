// The proof that the platform test program really allocates through the meter's operator new and
// delete (tests/support/AllocationMeter.cpp), else every bound measured with it would pass.
#include "tests/support/AllocationMeter.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <new>
#include <thread>
#include <vector>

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
    CHECK(meter.Asked() >= 4000 + (1u << 19) + (1u << 20)); // the refused request is asked too
    meter.RestartPeak();
    CHECK(meter.Peak() == 1u << 19);
    bool bOtherRefused = false;
    std::thread([&] {
        try {
            std::vector<uint8_t>(2u << 20).swap(kept);
        } catch (const std::bad_alloc&) {
            bOtherRefused = true;
        }
    }).join();
    CHECK_FALSE(bOtherRefused); // another thread is neither refused nor counted
    CHECK(meter.Held() == 0);   // but what it gives back of the metered thread's is
}
