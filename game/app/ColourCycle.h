// Colour cycling without a display: the pulse of the invincibility tints, the turning of the
// palette's animated colours and the recolouring of the bitmap colours by the palette number.
#pragma once

#include "game/platform/ColorRules.h"

#include <cstdint>

// One step of a value that runs between low and high and back without reaching either: rising
// (direction 0) adds step, but once the sum reaches high the value stays and the direction turns
// to falling; falling (1) subtracts step, but once the difference reaches low the value stays,
// the direction turns to rising and the result is true. Every other step gives false.
bool PingPong(int& value, int& direction, int step, int low, int high);

// The player's palette numbers 0..26 (an option; a damaged option file may hold any number).
int ClampPaletteNumber(int number);
// Recolours the bitmap colours, entries 16..207 in twelve blocks of 16, for palette number n
// (0..26): below 12 the blocks rotate by n blocks; from 12 on every block becomes a copy of the
// 16 entries from (n − 11) × 16. Nothing else of the palette changes.
void RecolourBitmapColours(PALENTRY (&palette)[256], int number);

// One invincibility tint: an ARGB vertex colour and a Direct3D texture colour operation.
struct TintColour {
    uint32_t m_nColour = 0;
    int m_nOp = 0;
};
constexpr int kTintOpAdd = 7;         // D3DTOP_ADD
constexpr int kTintOpSubtract = 10;   // D3DTOP_SUBTRACT
constexpr int kPulsedTints = 9;       // entries 1..9

// The pulse of the invincibility tints, all levels 0 at program start.
class cTintPulse {
public:
    // One drawn frame: writes entries 1..9 of `tints` from the levels as they are, then steps
    // every level by `speed` between 0 and 255. Entry 9 moves on to its next colour (red, green,
    // blue, yellow) each time its level turns at 0.
    void Step(int speed, TintColour (&tints)[kPulsedTints + 1]);

private:
    int m_nLevels[kPulsedTints] = {};
    int m_nDirections[kPulsedTints] = {};
    int m_nPhase = 0;
};

// The turning of the eight groups of four animated colours, entries 208..239.
class cPaletteCycle {
public:
    // One drawn frame: on every sixth call each group turns by one entry; true then.
    bool Step(PALENTRY (&palette)[256]);

private:
    int m_nCount = 0;
};
