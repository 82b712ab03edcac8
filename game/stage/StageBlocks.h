// The block grid of a running stage: the cell look-up, the block's effective hit kind for a
// faction and the drawing of one block cell.
#pragma once

#include "game/records/GameGlobals.h"
#include "records/EdBlock.h"

#include <cstdint>

struct DDSURFACEDATA;

// g_StageBlocks holds one block entry per grid cell, (height + 20) rows of 2^k cells
// (ScrollState::m_nPitchBits of the horizontal axis); rebuilt by the stage set-up, changed by
// block summons. Stage thread only.

// The block of grid cell (column, row); callers stay inside the padded area (the clamps hold
// every position there), a cell outside goes through the checked access.
cEdBlock& GridBlock(int column, int row);
// The grid cell under a grid dot position.
int GridCellIndex(double x, double y);

// The block's hit kind for an object of that faction: 0 when its appearance conditions fail or
// the faction is the block's "無効勢力", else 0 passes, 1 solid, 2 deadly to the hero.
uint8_t IsBlockActive(cEdBlock& block, int faction);

// Draws one block cell at (x, y) of the surface through the draw sink: the block's graphic
// (none for graphic number 0) and, with the mark switch 1, its mark from the mark sheet
// (image entry 43, 15 marks per column), both with the transparent colour.
void DrawCell(cEdBlock& block, DDSURFACEDATA* surface, int x, int y);
