// The status bar of a running stage: where its items go across the 640 × 20 bar.
#pragma once

#include "base/CheckedVector.h"

#include <vector>

class cEdSysStatusItem;

// The status bar's pictures in the accessory picture: the icon of status item k (0 total score,
// 1 stage score, 2 HP, 3 SP, 4 lives) is the 16 × 16 cell at (16 k, 32); the HP (SP) gauge's
// 50 × 16 frame, bar and low bar lie at x 0 (64), y 128, 144 and 160.
constexpr int kStatusIconY = 32;
constexpr int kStatusGaugeFrameY = 128, kStatusGaugeBarY = 144, kStatusGaugeLowY = 160;
constexpr int kStatusGaugeWidth = 50, kStatusGaugeHeight = 16;

// One shown item: its role (the item's index), the left edge of its label and the width of the
// label (text or icon).
struct StatusBarPlace {
    int nRole;
    int nX;
    int nLabelWidth;
};

// The shown items from left to right. An item is as wide as its label (16 dots a half-width
// character of a text label, 16 for an icon) plus the gauge (HP and SP) or its digit count × 16;
// the 638 dots the items leave are shared evenly before, between and after them.
std::vector<StatusBarPlace> LayOutStatusBar(cCheckedVector<cEdSysStatusItem>& items);
