// The key-slot table of the flow's input direction.
#include "records/FlowDirection.h"

namespace {

constexpr int kKeySlotCount = 19;

// By key slot; slot 0 is decided by the facing.
constexpr int kDirectionOfSlot[kKeySlotCount] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace

int DirectionParamToCode(int keySlot, int facingRight)
{
    if (keySlot == 0)
        return facingRight ? 3 : 2;
    if (keySlot < 0 || keySlot >= kKeySlotCount)
        return 0;
    return kDirectionOfSlot[keySlot];
}
