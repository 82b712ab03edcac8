// The offset of the n-th object of a placement or spawn along one axis: the shift plus n steps,
// turned round for a user facing right when the axis mirrors.
#pragma once

#include <cstdint>

// n × step + shift as a signed 32-bit integer (wrapping, never undefined), negated when facing
// is 1 (right) and mirror is non-zero; no other facing value mirrors. Dots.
inline int32_t MirroredOffset(int n, int16_t shift, int16_t step, uint8_t mirror, int facing)
{
    const uint32_t value = static_cast<uint32_t>(n) * static_cast<uint32_t>(static_cast<int32_t>(step)) +
                           static_cast<uint32_t>(static_cast<int32_t>(shift));
    const uint32_t result = (facing == 1 && mirror) ? 0u - value : value;
    return static_cast<int32_t>(result);
}
