// A bound on what one thread asks of operator new: the bytes asked while it is armed are tallied,
// and a single request over the bound is refused with std::bad_alloc (and noted), so that a test
// of a build that asks for gigabytes fails its check instead of ending the process. The program's
// operator new and delete (AllocationBound.cpp) replace the run-time library's for every game test
// program; unarmed they only allocate and free. Windows builds only.
#pragma once

#include <cstddef>

// What the armed thread asked since the bound was armed or last taken.
struct AllocationTally {
    size_t nBytes = 0;         // every request granted or refused, summed
    size_t nLargest = 0;       // the largest single request
    size_t nRefused = 0;       // requests refused for being over the bound
};

// Arms the bound for the calling thread (one thread at a time) until it goes out of scope.
// Other threads' requests are neither tallied nor refused.
class cAllocationBound {
public:
    explicit cAllocationBound(size_t nRefuseOver);
    ~cAllocationBound();
    cAllocationBound(const cAllocationBound&) = delete;
    cAllocationBound& operator=(const cAllocationBound&) = delete;

    // The tally so far, which starts again at zero.
    AllocationTally Take();
};
