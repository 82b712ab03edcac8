// The free memory the stage edit state sees, set by a test for as long as the scope lives.
#pragma once

#include "editor/app/StageEditState.h"

#include <cstdint>

class AvailMemoryScope {
public:
    explicit AvailMemoryScope(uint64_t bytes)
    {
        Bytes() = bytes;
        cStageEditState::SetAvailMemorySource(Source);
    }
    ~AvailMemoryScope() { cStageEditState::SetAvailMemorySource(nullptr); }
    AvailMemoryScope(const AvailMemoryScope&) = delete;
    AvailMemoryScope& operator=(const AvailMemoryScope&) = delete;

private:
    static uint64_t& Bytes()
    {
        static uint64_t bytes = 0;
        return bytes;
    }
    static uint64_t Source() { return Bytes(); }
};
