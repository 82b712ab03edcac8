// EffectParamSpec: caption and editor range of one parameter of an effect kind, a formation or a
// shot trajectory.
#pragma once

#include <cstdint>

struct EffectParamSpec {
    const char* label;      // "" = the kind does not use this parameter
    int16_t minimum;
    int16_t maximum;
    int16_t defaultValue;
};
