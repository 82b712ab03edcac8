// The block grid: look-up, effective hit kind and cell drawing.
#include "game/stage/StageBlocks.h"

#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/AppearConditions.h"
#include "game/stage/DrawSink.h"
#include "game/flow/GraphicCells.h"
#include "game/stage/StageScene.h"

cEdBlock& GridBlock(int column, int row)
{
    // The shift is the row times the pitch: with 6 pitch bits, cell (12, 11) is entry 11 × 64 + 12
    // = 716.
    return g_StageBlocks.At((row << g_pStageScene->m_ScrollX.m_nPitchBits) + column);
}

int GridCellIndex(double x, double y)
{
    // Shifting by 5 divides by the 32-dot cell size, so dot (400, 352) lies in column 12, row 11.
    return ((static_cast<int>(y) >> 5) << g_pStageScene->m_ScrollX.m_nPitchBits) + (static_cast<int>(x) >> 5);
}

uint8_t IsBlockActive(cEdBlock& block, int faction)
{
    // Failed conditions and an excluded faction both yield 0, the same value as a passable block,
    // so callers cannot tell them apart.
    if (!block.m_vConds.empty() && !CheckAppearConditions(block))
        return 0;
    if (block.m_cInvalidForce == faction)
        return 0;
    return block.m_cBlockType;
}

void DrawCell(cEdBlock& block, DDSURFACEDATA* surface, int x, int y)
{
    if (block.m_sGraphic != 0) {
        cDrawFrame frame;
        frame.SelectGraphicFrame(GRAPHIC_USE_CELL, block.m_cGraphicKind, block.m_sGraphic, block.m_sFrame, nullptr, 0);
        DrawSink().Blt(surface, x, y, 32, 32, frame.m_pVideo, frame.m_nSrcX, frame.m_nSrcY, 1);
    }
    if (block.m_cMarkDisplay != 1)
        return;
    const int mark = block.m_sMark;
    // Marks run down the sheet's columns: mark 17 is column 1, row 2, read from (32, 64).
    DrawSink().Blt(surface, x, y, 32, 32, &g_Surfaces[IMG_MARK], mark / 15 * 32, mark % 15 * 32, 1);
}
