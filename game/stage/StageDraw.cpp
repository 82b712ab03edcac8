// Stage drawing of the running stage: the sight mask, the small-image sheets, the block layer,
// pictures, effect objects, the time display, and the clean-up of picture and message surfaces.
#include "game/stage/StageScene.h"

#include "common/FrameClock.h"
#include "game/platform/Blit.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/GeometricBlits.h"
#include "game/platform/StripEffects.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/AppearConditions.h"
#include "game/stage/DrawSink.h"
#include "game/stage/Hero.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageSounds.h"
#include "records/EdStage.h"

#include <iterator>

namespace {

constexpr unsigned kDarkColour = 16;
// One cell more than the 15 × 20 that fill the screen, because a view between cell borders shows
// part of a cell at both ends.
constexpr int kBlockRows = 16, kBlockColumns = 21;
constexpr int kSheetRows = 30, kSheetColumns = 8;
constexpr int kTimeBeepSound = 13;
constexpr int kDigitSheetY = 128;  // the 32-dot digits of the word picture

enum { SIGHT_ALL = 0, SIGHT_CIRCLE = 1, SIGHT_AHEAD_CIRCLE = 2 };

bool IsCircleSight(int shape)
{
    return shape == SIGHT_CIRCLE || shape == SIGHT_AHEAD_CIRCLE;
}

// A surface the scene owns, created anew; the out-of-memory path when it cannot be.
bool CreateOwned(OwnedSurface& owned, int width, int height)
{
    // The record is kept between calls and only its surface is created again, so the caller
    // releases the old surface beforehand, as PrepareSightMask does.
    if (!owned)
        owned.reset(new DDSURFACEDATA);
    if (DDCreateSurface(owned.get(), width, height, 1, 0, 0, 0, 0))
        return true;
    DDErrorBox("メモリが不足しています！");
    DDPostClose();
    return false;
}

} // namespace

void cSurfaceRelease::operator()(DDSURFACEDATA* surface) const
{
    // The surface goes first, because the record being deleted is what refers to it.
    DDReleaseSurface(surface);
    delete surface;
}

void StageScene::ClearPictures()
{
    // The surfaces are released while the list still holds them. All three lists are then emptied
    // together, since DrawPictures walks them in step.
    DDReleaseSurfaceList(g_PictureSurfaces);
    g_PictureSurfaces.clear();
    g_PictureImages.clear();
    m_Pictures.clear();
}

void StageScene::ClearMessageSurfaces()
{
    DDReleaseSurfaceList(g_MessageSurfaces);
    g_MessageSurfaces.clear();
    g_MessageImages.clear();
    m_DisplayObjs.clear();
}

void StageScene::PrepareSightMask()
{
    // Both surfaces are released before any early return, so no mask of an earlier sight radius
    // stays behind.
    if (m_pSightMask)
        DDReleaseSurface(m_pSightMask.get());
    if (m_pSightHole)
        DDReleaseSurface(m_pSightHole.get());
    // Without a display (a headless run) there is nothing to darken.
    if (!g_DD.bInitialised || Player.empty())
        return;
    const cHero& hero = Player[0];
    const int r = hero.m_nSight;
    // Twice the screen plus the radius on each side: with the hole's centre up to r dots outside
    // the screen, the mask still reaches the opposite edge. A radius of 160 gives 1600 × 1280 with
    // the centre at (800, 640).
    const int width = 1280 + 2 * r, height = 960 + 2 * r;
    if (!CreateOwned(m_pSightMask, width, height))
        return;
    DDSURFACEDATA* mask = m_pSightMask.get();
    DDFillRect(mask, 0, 0, width, height, kDarkColour);
    // Without a sight radius the mask stays dark all over, with no hole.
    if (r == 0)
        return;
    if (!IsCircleSight(hero.m_Rec.m_cViewShape)) {
        // Shapes other than the two circles get a square hole with sides of 2r, cut directly in
        // colour 0.
        DDFillRect(mask, width / 2 - r, height / 2 - r, 2 * r, 2 * r, 0);
        return;
    }
    if (!CreateOwned(m_pSightHole, 2 * r, 2 * r))
        return;
    DDSURFACEDATA* hole = m_pSightHole.get();
    // Direct3D marks transparency by alpha: a clear pixel rather than palette colour 0.
    if (DDIsD3D())
        DDFillSurfaceRGB(hole, 0);
    else
        DDFillRect(hole, 0, 0, 2 * r, 2 * r, 0);
    // Stamps a disc of the cleared hole surface onto the mask's centre, which leaves the round
    // opening.
    DDBltCircle(mask, width / 2, height / 2, r, r, r, 1, hole, r, r, 0);
}

void UpdateSight(cCharaBase& chara)
{
    const int sight = chara.m_Rec.m_cViewRange * 16;
    // Rebuilding the mask creates and fills large surfaces, so an unchanged sight ends here. A
    // view range of 10 is a radius of 160 dots.
    if (sight == chara.m_nSight)
        return;
    // Must be stored before the rebuild, as PrepareSightMask reads the radius from the hero. Only
    // the first player has a mask; other characters just keep the value.
    chara.m_nSight = sight;
    if (g_pStageScene && !Player.empty() && &chara == &Player[0])
        g_pStageScene->PrepareSightMask();
}

void StageScene::PrepareSmallImageSheets()
{
    const int pairs[2][2] = {{IMG_SHOT, IMG_SHOT_SHEET}, {IMG_SHOT + 1, IMG_SHOT_SHEET_MIRRORED}};
    for (const auto& pair : pairs) {
        DDSURFACEDATA* source = &g_Surfaces[pair[0]];
        DDSURFACEDATA* sheet = &g_Surfaces[pair[1]];
        DrawSink().FillRect(sheet, 0, 0, kSheetColumns * 32, kSheetRows * 32, 0);
        // Centres each 16-dot image in a 32-dot cell with an 8-dot border, so the sheet can be
        // read in ordinary cells: row 2, column 3 goes from (48, 32) to (104, 72).
        for (int row = 0; row < kSheetRows; ++row)
            for (int column = 0; column < kSheetColumns; ++column)
                DrawSink().Blt(sheet, 32 * column + 8, 32 * row + 8, 16, 16, source, 16 * column, 16 * row, 0);
    }
}

void StageScene::DrawBlocks(int layer)
{
    // The view is cut to whole dots once, and both the first cell and the drawing offsets use that
    // value, so the blocks stay aligned with one another. At 330.7 the view is 330, the first
    // column 10, drawn at 320 − 330 = −10.
    const int viewX = static_cast<int>(m_ScrollX.m_dPos), viewY = static_cast<int>(m_ScrollY.m_dPos);
    const int firstColumn = viewX >> 5, firstRow = viewY >> 5;
    DrawSink().BeginBatch();
    for (int row = firstRow; row < firstRow + kBlockRows; ++row) {
        if (row < 0 || row >= m_ScrollY.m_nCells)
            continue;
        for (int column = firstColumn; column < firstColumn + kBlockColumns; ++column) {
            if (column < 0 || column >= m_ScrollX.m_nCells)
                continue;
            cEdBlock& block = GridBlock(column, row);
            if (block.m_sGraphic == 0 || (block.m_bFront ? 1 : 0) != layer)
                continue;
            // Conditions are checked last, so that blocks without a graphic or of the other layer
            // never cost a check.
            if (!block.m_vConds.empty() && !CheckAppearConditions(block))
                continue;
            DrawCell(block, &BackBuffer, column * 32 - viewX, row * 32 - viewY);
        }
    }
    DrawSink().EndBatch();
}

void StageScene::DrawPictures(DDSURFACEDATA* target, int layer, int frozen)
{
    auto surface = g_PictureSurfaces.begin();
    auto image = g_PictureImages.begin();
    for (auto picture = m_Pictures.begin(); picture != m_Pictures.end();) {
        // The three lists run side by side; a shorter surface list draws from a blank record.
        static DDSURFACEDATA blank;
        DDSURFACEDATA* from = surface != g_PictureSurfaces.end() ? &*surface : nullptr;
        // A picture of the other layer is stepped over without being drawn. A nonzero result from
        // Draw means the picture has ended, and it is removed below.
        if ((picture->m_bFront ? 1 : 0) != layer || !picture->Draw(target, from ? from : &blank, frozen)) {
            ++picture;
            if (from)
                ++surface;
            if (image != g_PictureImages.end())
                ++image;
            continue;
        }
        picture = m_Pictures.erase(picture);
        // The surface and image entries leave together with their picture; otherwise every later
        // picture would be paired with its predecessor's surface. The surface is released before
        // its list entry disappears.
        if (from) {
            DDReleaseSurface(from);
            surface = g_PictureSurfaces.erase(surface);
        }
        if (image != g_PictureImages.end())
            image = g_PictureImages.erase(image);
    }
}

void StageScene::DrawEffectObjects(int frozen)
{
    DrawSink().BeginBatch();
    for (auto it = m_EffectObjs.begin(); it != m_EffectObjs.end();) {
        // A nonzero result marks the object as ended; erase returns the next one, so the loop must
        // not advance as well.
        if (it->Draw(&BackBuffer, frozen))
            it = m_EffectObjs.erase(it);
        else
            ++it;
    }
    DrawSink().EndBatch();
}

void StageScene::DrawTimeLimit(DDSURFACEDATA* target, int beep)
{
    if (m_bNoTimeLimit)
        return;
    const NumberLayout layout = LayOutNumber(m_nTimeLeft, 3, 32, false);
    // Three 32-dot digits take 96 dots, and (640 − 96) / 2 = 272 centres them on the screen.
    int x = 272 + layout.nOffset;
    for (int digit : layout.vDigits) {
        DrawSink().Blt(target, x, 24, 32, 32, &g_Surfaces[IMG_WORD], 32 * digit, kDigitSheetY, 1);
        x += 32;
    }
    // Time 0 is not part of the warning, so the beep stops once the time has run out. The tick is
    // asked last, only when a beep is wanted and due.
    const bool warning = m_nTimeLeft >= 1 && m_nTimeLeft <= g_StageLoadBuffer.m_nWarnTime;
    if (beep && warning && TickEvery(2, 60))
        PlaySystemSound(kTimeBeepSound);
}
