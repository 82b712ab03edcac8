// A play-state file as only damage makes it: one value slot of its body set to any value, which a
// save would have put in range.
#pragma once

#include "records/PlayState.h"
#include "tests/support/TempDir.h"

#include <cstring>

// The bytes of a play-state file of the current version with the value slot of `member` holding
// `value`.
inline Bytes WithPlayStateSlot(Bytes file, int32_t cPlayState::*member, int32_t value)
{
    cPlayState layout;
    size_t index = 0;
    for (const ValueSlot& slot : layout.ValueSlots()) {
        if (slot.member == &(layout.*member))
            break;
        ++index;
    }
    const size_t offset = 4 + 4 + 4 * index;  // the version word, the value count, the slots before
    if (index < layout.ValueSlots().size() && offset + 4 <= file.size())
        std::memcpy(file.data() + offset, &value, 4);
    return file;
}
