// Block summons: one grid cell changed by a summon, and the crush grace of whoever stands in it.
#include "game/flow/CharaList.h"
#include "game/records/GameGlobals.h"
#include "game/stage/AppearConditions.h"
#include "game/stage/Hero.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "records/EdPalette.h"
#include "records/EdShot.h"
#include "records/SystemData.h"

#include <algorithm>
#include <cmath>

namespace {

// Changes one cell of the stage's block grid on behalf of a summon. SummonBlockAt turns a position
// into a cell, turns away cells that are outside the grid or guarded, then erases, places or
// toggles by the summon's mode. Placing writes the new block first and only then lets
// MarkObjectsInCell look for who stands in it, because that test reads the block itself; the
// summon's fail flags decide whether the old block comes back.
enum BlockSummonMode { kSummonPlace, kSummonErase, kSummonToggle };

bool IsVisible(cEdBlock& block)
{
    return block.m_sGraphic != 0 && CheckAppearConditions(block);
}

// Touching edges count as overlap. For column 2 the cell runs from 64 to 95.9, so an object whose
// left edge is at 96 is outside and one whose right edge is at 64 is inside.
bool Overlaps(const cGameObject& object, double left, double top)
{
    return object.m_dX <= left + 31.9 && object.m_dRight >= left && object.m_dY <= top + 31.9 && object.m_dBottom >= top;
}

} // namespace

// Gives 1 at the first object that forbids the summon and leaves the rest unmarked; objects marked
// before it keep their grace even though the caller then restores the cell.
int StageScene::MarkObjectsInCell(cEdBlock& cell, int column, int row, const cEdShot& summon)
{
    const double left = column * 32.0, top = row * 32.0;
    for (cHero& hero : Player) {
        if (hero.m_bDead || !Overlaps(hero, left, top) || !IsBlockActive(cell, hero.m_nForce))
            continue;
        hero.m_nCrushGrace = 2;
        if (summon.m_bFailIfHero)
            return 1;
    }
    for (cCharaObject& chara : g_Charas) {
        if (chara.m_bDead || !chara.m_bPresent || !Overlaps(chara, left, top) || !IsBlockActive(cell, chara.m_nForce))
            continue;
        chara.m_nCrushGrace = 2;
        if (summon.m_bFailIfEnemy)
            return 1;
    }
    return 0;
}

void StageScene::PlaceSummonedBlock(int index, int column, int row, const cEdShot& summon, const cEdBlock& block)
{
    cEdBlock& cell = g_StageBlocks.At(index);
    // With neither fail flag set the marking cannot give 1, so no copy of the old block is needed.
    if (!summon.m_bFailIfHero && !summon.m_bFailIfEnemy) {
        cell = block;
        cell.m_bAppearLatched = 0;
        MarkObjectsInCell(cell, column, row, summon);
        return;
    }
    const cEdBlock old = cell;
    cell = block;
    cell.m_bAppearLatched = 0;
    if (MarkObjectsInCell(cell, column, row, summon))
        g_StageBlocks.At(index) = old;
}

void StageScene::SummonBlockAt(double x, double y, const cEdShot& summon, const cEdBlock& block)
{
    // Half a cell is added to pick the nearest cell: x = 47 gives column 1, x = 48 gives column 2.
    // The floor matters left of the grid, where a bare cast would turn −3.5 / 32 into column 0
    // instead of −1.
    const int column = static_cast<int>(std::floor((x + 16.5) / 32));
    const int row = static_cast<int>(std::floor((y + 16.5) / 32));
    // A cell outside the padded grid is ignored: it would land in a row's padding or past the grid.
    if (column < 0 || column >= m_ScrollX.m_nCells || row < 0 || row >= m_ScrollY.m_nCells)
        return;
    const int index = (row << m_ScrollX.m_nPitchBits) + column;
    cEdBlock& cell = g_StageBlocks.At(index);
    // The guard normally holds only while the block is visible; with the old-summon setting it
    // holds for a hidden one too.
    if (cell.m_bNoBlockSummon && (g_System.m_bOldBlockSummon || IsVisible(cell)))
        return;
    switch (summon.m_cBlockSummonMode) {
    case kSummonErase:
        cell = g_CommonPalette.m_vBlockPalette.At(0);
        cell.m_bAppearLatched = 0;
        return;
    case kSummonPlace:
        PlaceSummonedBlock(index, column, row, summon, block);
        return;
    case kSummonToggle:
        // A listed cell is not flipped again, so a second toggle on it cannot undo the first.
        if (std::find(m_ToggledCells.begin(), m_ToggledCells.end(), index) != m_ToggledCells.end())
            return;
        if (IsVisible(cell)) {
            cell = g_CommonPalette.m_vBlockPalette.At(0);
            cell.m_bAppearLatched = 0;
        } else {
            PlaceSummonedBlock(index, column, row, summon, block);
        }
        // The cell is listed even when PlaceSummonedBlock put the old block back.
        m_ToggledCells.push_back(index);
        return;
    default:
        return;
    }
}
