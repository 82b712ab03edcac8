// cItemObject: set-up, placing on a cell, giant size and drawing of the items of a running stage.
#include "game/flow/ItemObject.h"

#include "game/flow/CharaList.h"
#include "game/flow/GraphicCells.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/DrawSink.h"
#include "game/stage/StageScene.h"

namespace {

// Sets up, places and draws stage items. Setup copies the palette record and centres the body box
// in a 32-dot cell; PlaceAtCell comes after it, since it reads the record's scale. DrawItems
// filters g_Items and calls Draw, which finds the source cell with SelectGraphicFrame, blits it
// and then puts the mark over it.
constexpr int kItemObjectCell = 32;
constexpr int kMarksPerColumn = 15;
constexpr int kStageMode = 2;  // clamps into the whole grid
enum { MARK_SHOWN = 1 };

// The one item animation: frame 0 for 15 frames, frame 1 for 15 frames, again from the start.
const AnimePatternSet& ItemAnime()
{
    // Built once on first use. Setup passes on its address, so a plain local would leave a
    // dangling pointer.
    static const AnimePatternSet patterns = [] {
        AnimePattern pattern;
        pattern.push_back({0, 15, 0});
        pattern.push_back({1, 15, 0});
        pattern.push_back({kAnimeLoop, 0, 0});
        AnimePatternSet set;
        set.push_back(pattern);
        return set;
    }();
    return patterns;
}

int GiantOf(const cEdItem& rec)
{
    return rec.m_cGiant ? rec.m_cGiant : 1;
}

}  // namespace

cItemObject::cItemObject() = default;

void cItemObject::Setup(int objectId, cEdItem* rec, int carried)
{
    // Corrected in the caller's record before the copy, so both hold 1.
    if (rec->m_cGiant == 0)
        rec->m_cGiant = 1;
    m_Rec = *rec;
    const int w = g_StageLoadBuffer.m_nItemCharaW, h = g_StageLoadBuffer.m_nItemCharaH;
    // Centres the box: a width of 20 gives offset 6, with 6 dots left on the other side.
    cGameObject::Setup(objectId, 0, 0, 0, m_Rec.m_sGraphic, &ItemAnime(), 0, 16 - (w >> 1), 16 - (h >> 1), w, h,
                       kItemObjectCell, kItemObjectCell, 0, 1, 0);
    m_bScrollSync = 0;
    m_bCarried = carried;
    if (carried)
        m_bPresent = 1;
    else
        SetSizeScale(m_Rec.m_cGiant, 1);
}

void cItemObject::PlaceAtCell(int column, int row)
{
    const StageScene& scene = *g_pStageScene;
    m_dX = (column + scene.m_ScrollX.m_nMargin) * kItemObjectCell + m_nBaseOffX + 0.5;
    m_dY = (row + scene.m_ScrollY.m_nMargin) * kItemObjectCell + m_nBaseOffY;
    // Scaled before the clamps, so that they hold the final position inside the grid.
    AdjustForScale(GiantOf(m_Rec), 1);
    ClampX(kStageMode);
    ClampY(kStageMode);
}

void cItemObject::KeepFootOnScale(int newScale, int oldScale)
{
    if (newScale == oldScale)
        return;
    // The foot lies base offset plus base height below the cell's top, times the scale. Going from
    // 1 to 2 with height 20 and offset 6 lifts the item 26 dots.
    m_dY -= (newScale - oldScale) * (m_nBaseHeight + m_nBaseOffY);
    ClampY(kStageMode);
}

void cItemObject::Draw(DDSURFACEDATA* dst, int frozen)
{
    if (m_Rec.m_bTransparent)
        return;
    const int anime = frozen ? m_Anime.GetValue() : m_Anime.Step();
    cDrawFrame frame;
    frame.SelectGraphicFrame(GRAPHIC_USE_ITEM, m_Rec.m_cGraphicKind, m_nGraphic, m_Rec.m_sFrame, this, anime);
    const int giant = GiantOf(m_Rec);
    // A giant sheet is stretched when its factor differs from the item's: factor 2 at scale 2
    // already has 64 dots. An ordinary cell is stretched from scale 2 up.
    const bool stretched = frame.m_bGiantSheet ? giant != frame.m_cSheetFactor : giant > 1;
    cDrawSink& sink = DrawSink();
    if (stretched) {
        const int source = kItemObjectCell * frame.m_cSheetFactor;
        sink.BltEx(dst, m_nScrLeft, m_nScrTop, m_nGraphW, m_nGraphH, frame.m_pChosen, frame.m_nSrcX, frame.m_nSrcY,
                   source, source, 1);
    } else {
        // Unstretched drawing takes the video copy whatever UseVideoCopies says.
        sink.Blt(dst, m_nScrLeft, m_nScrTop, m_nGraphW, m_nGraphH, frame.m_pVideo, frame.m_nSrcX, frame.m_nSrcY, 1);
    }
    if (m_Rec.m_cMarkDisplay != MARK_SHOWN)
        return;
    const int markX = m_Rec.m_sMark / kMarksPerColumn * kItemObjectCell, markY = m_Rec.m_sMark % kMarksPerColumn * kItemObjectCell;
    if (giant > 1)
        sink.BltEx(dst, m_nScrLeft, m_nScrTop, m_nGraphW, m_nGraphH, g_MarkSheet, markX, markY, kItemObjectCell, kItemObjectCell, 1);
    else
        sink.Blt(dst, m_nScrLeft, m_nScrTop, kItemObjectCell, kItemObjectCell, &g_Surfaces[IMG_MARK], markX, markY, 1);
}

void DrawItems(DDSURFACEDATA* dst, int frozen, int layer)
{
    DrawSink().BeginBatch();
    for (cItemObject& item : g_Items) {
        // A negative layer skips the depth test.
        if (!item.m_bPresent || item.m_bCarried || (layer >= 0 && DepthLayerOf(item.m_Rec.m_cZ) != layer))
            continue;
        item.Draw(dst, frozen);
    }
    DrawSink().EndBatch();
}
