// The backgrounds of a running stage: auto-scroll offsets and the tiled drawing of a layer.
#include "game/stage/StageScene.h"

#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/DrawSink.h"
#include "records/EdStage.h"

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr unsigned kStageBackgroundsEmptyColour = 16;
constexpr int kMaxTiles = 1000;
constexpr int kBackgroundSlots = 8;  // images 55..62

// Keeps an auto-scroll offset within [0, size).
double Wrap(double offset, int size)
{
    // Corrects by one image size only, so the offset may leave the range by less than one size per
    // call: with size 640, −3 becomes 637 and 642 becomes 2.
    if (offset < 0)
        return offset + size;
    if (offset >= size)
        return offset - size;
    return offset;
}

// The first tile's start within the image along one axis, non-negative.
int TileStart(const ScrollState& axis, int autoScroll, double offset, double rate, int size)
{
    // View positions count from the padded grid, so the margin comes off first and the stage's own
    // left or top edge maps to image dot 0. With a rate of 0.5, a view at dot 420 starts at (420 −
    // 320) × 0.5 = 50.
    const int margin = axis.m_nMargin * ScrollState::kCellDots;
    const int start = autoScroll ? static_cast<int>(offset + axis.m_dPos - margin)
                                 : static_cast<int>((static_cast<int>(axis.m_dPos + 0.5) - margin) * rate);
    // The remainder keeps the sign of its dividend, so −30 in a 640-dot image is lifted to 610;
    // the tiling loops rely on a start within [0, size). The size must not be 0, which the caller
    // checks before it gets here.
    const int wrapped = start % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

bool OnLayer(const cEdStageBack& back, int layer) { return back.m_bShowFromStart && (back.m_bFront ? 1 : 0) == layer; }

// Whether a background covers the whole screen: a colour, or tiles of a picture without a
// transparent pixel.
bool CoversScreen(const cEdStageBack& back, int slot)
{
    if (back.m_bUseColor)
        return true;
    DDSURFACEDATA* image = &g_Surfaces[IMG_BACKGROUND1 + slot];
    return DDHasSurface(image) && image->nWidth > 0 && image->nHeight > 0 && DDIsOpaque(image);
}

// The first slot of a layer that shows: the slots before the last one of the layer that covers
// the screen are hidden under it.
int FirstVisibleSlot(const cCheckedVector<cEdStageBack>& backs, int layer)
{
    // Later slots are drawn over earlier ones, so the last covering slot wins: with a colour in
    // slot 1 and see-through pictures in slots 0 and 2, drawing starts at 1. It stays 0 when
    // nothing covers the screen.
    int first = 0;
    for (int slot = 0; slot < static_cast<int>(backs.size()) && slot < kBackgroundSlots; ++slot)
        if (OnLayer(backs.At(slot), layer) && CoversScreen(backs.At(slot), slot))
            first = slot;
    return first;
}

} // namespace

void StageScene::ScrollBackgrounds()
{
    cCheckedVector<cEdStageBack>& backs = g_StageLoadBuffer.m_vBacks;
    // The slot number also selects the image entry, so slots past the eighth have no picture entry
    // and are left out.
    for (int slot = 0; slot < static_cast<int>(backs.size()) && slot < kBackgroundSlots; ++slot) {
        cEdStageBack& back = backs.At(slot);
        const DDSURFACEDATA& image = g_Surfaces[IMG_BACKGROUND1 + slot];
        // The offset lives in the stage record and carries on from pass to pass. Subtracting a
        // positive speed lowers the tile start, which moves the picture right. An image without a
        // width is passed over, as there is no size to wrap by.
        if (back.m_bAutoScrollX && image.nWidth > 0)
            back.m_dPosX = Wrap(back.m_dPosX - back.m_dSpeedX, image.nWidth);
        if (back.m_bAutoScrollY && image.nHeight > 0)
            back.m_dPosY = Wrap(back.m_dPosY - back.m_dSpeedY, image.nHeight);
    }
}

void StageScene::DrawBackgrounds(DDSURFACEDATA* target, int layer)
{
    cCheckedVector<cEdStageBack>& backs = g_StageLoadBuffer.m_vBacks;
    int drawn = 0;
    for (int slot = FirstVisibleSlot(backs, layer); slot < static_cast<int>(backs.size()) && slot < kBackgroundSlots;
         ++slot) {
        const cEdStageBack& back = backs.At(slot);
        if (!OnLayer(back, layer))
            continue;
        if (back.m_bUseColor) {
            DrawSink().FillRect(target, 0, 0, kScreenWidth, kScreenHeight, static_cast<unsigned>(back.m_nColor));
            ++drawn;
            continue;
        }
        DDSURFACEDATA* image = &g_Surfaces[IMG_BACKGROUND1 + slot];
        if (!DDHasSurface(image) || image->nWidth <= 0 || image->nHeight <= 0)
            continue;
        const int w = image->nWidth, h = image->nHeight;
        // m_dSpeedX and m_dSpeedY have two meanings: dots per pass for an axis that scrolls by
        // itself, already summed into the offset, and otherwise the fraction of the view's
        // movement that the picture follows.
        const int startX = TileStart(m_ScrollX, back.m_bAutoScrollX, back.m_dPosX, back.m_dSpeedX, w);
        const int startY = TileStart(m_ScrollY, back.m_bAutoScrollY, back.m_dPosY, back.m_dSpeedY, h);
        // The bottommost picture of layer 0 is copied whole, since nothing lies beneath it to show
        // through; all others leave out the transparent colour.
        const int flags = layer == 0 && drawn == 0 ? 0 : 1;
        DrawSink().BeginBatch();
        // Starting at −startY and −startX puts the first tile on or before the screen edge, so no
        // gap opens there: a 200-dot image with start 50 is drawn at −50, 150, 350 and 550.
        for (int row = 0, y = -startY; y < kScreenHeight && row < kMaxTiles; ++row, y += h)
            for (int column = 0, x = -startX; x < kScreenWidth && column < kMaxTiles; ++column, x += w)
                DrawSink().Blt(target, x, y, w, h, image, 0, 0, flags);
        DrawSink().EndBatch();
        ++drawn;
    }
    // Layer 0 is the base of the frame, so it is filled even when no slot drew anything. Layer 1
    // goes over the existing picture and must leave it alone.
    if (layer == 0 && drawn == 0)
        DrawSink().FillRect(target, 0, 0, kScreenWidth, kScreenHeight, kStageBackgroundsEmptyColour);
}
