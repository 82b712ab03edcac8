// What the code under test allocates through operator new while a meter is on, in the platform
// test program (Windows), whose global operator new and delete AllocationMeterTest.cpp replaces.
#pragma once

#include <cstddef>

// On from construction to destruction; one at a time, on the thread that draws. Counts the bytes
// asked of operator new (every form but the over-aligned ones) since it started and not yet given
// back, and refuses (std::bad_alloc, as a machine out of memory would) any request that would take
// them past nCapBytes, so that a fault asking for gigabytes fails the test instead of the machine.
class cAllocationMeter {
public:
    explicit cAllocationMeter(size_t nCapBytes);
    ~cAllocationMeter();
    cAllocationMeter(const cAllocationMeter&) = delete;
    cAllocationMeter& operator=(const cAllocationMeter&) = delete;

    // Bytes allocated since the start and held now; the most held at once since the start.
    size_t Held() const;
    size_t Peak() const;
    // The largest request refused since the start; 0 when none was.
    size_t Refused() const;
    // From now on the peak counts from what is held now.
    void RestartPeak();
};
