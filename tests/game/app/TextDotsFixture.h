// The bright dots of a text cell of the game's normal font on a capture of its window, shared by
// the tests that read the game's text from its screen.
#pragma once

#include "tests/game/app/GameProgramFixture.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace game_program {

constexpr int kCell = 16;  // the normal font's cells

// Which dots of a cell are bright: glyph dots of the white text, smoothed or not (the window
// behind is darker in every channel).
using CellMask = std::vector<bool>;

inline bool Bright(COLORREF colour)
{
    return std::min({GetRValue(colour), GetGValue(colour), GetBValue(colour)}) >= 0x80;
}

inline CellMask TextDots(const Picture& screen, int x, int y)
{
    CellMask mask(kCell * kCell);
    for (int j = 0; j < kCell; ++j)
        for (int i = 0; i < kCell; ++i)
            mask[size_t(j * kCell + i)] = Bright(screen.At(x + i, y + j));
    return mask;
}

} // namespace game_program
