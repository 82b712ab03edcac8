// Which of the 60 character groups the characters placed in a stage use, and the ids of the
// group window's buttons.
#pragma once

#include "base/CheckedVector.h"
#include "records/EdChara.h"

#include <array>
#include <cstdint>

constexpr int kCharaGroupCount = 60;

// The button of group i in dialog 271.
extern const std::array<uint16_t, kCharaGroupCount> CharaGroupButtonIds;

// Flag i is set when a record of the layer has its group switch on and group number i. A stored
// number outside 0 .. 59 marks nothing.
std::array<bool, kCharaGroupCount> UsedCharaGroups(cCheckedVector<cEdChara>& layer);
