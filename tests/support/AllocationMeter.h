// What one thread asks of operator new while a meter is on, and a cap on what it may hold, so that
// a fault asking for gigabytes fails a check instead of the machine. The program's operator new and
// delete (AllocationMeter.cpp) replace the run-time library's in the Windows test programs that
// link the meter (tests/support/CMakeLists.txt); with no meter on they only allocate and free.
#pragma once

#include <cstddef>

// On from construction to destruction, for the thread that constructed it; one meter at a time.
// Other threads' requests are neither counted nor refused. Counts the bytes that thread asks of
// operator new (every form but the over-aligned ones) and the bytes it was given and has not given
// back; refuses (std::bad_alloc, as a machine out of memory would) any request that would take what
// it holds past nCapBytes. A block given before the meter started is not taken off what it counts.
class cAllocationMeter {
public:
    explicit cAllocationMeter(size_t nCapBytes);
    ~cAllocationMeter();
    cAllocationMeter(const cAllocationMeter&) = delete;
    cAllocationMeter& operator=(const cAllocationMeter&) = delete;

    // Bytes asked since the start, granted or refused, summed.
    size_t Asked() const;
    // Bytes allocated since the start and held now; the most held at once since the start.
    size_t Held() const;
    size_t Peak() const;
    // The largest request refused since the start; 0 when none was.
    size_t Refused() const;
    // From now on the peak counts from what is held now.
    void RestartPeak();
};
