// Display objects: set-up, message surfaces, the drawn frame of each kind and the display list.
#include "game/flow/DisplayObj.h"

#include "game/flow/GraphicCells.h"
#include "game/flow/MessageText.h"
#include "game/flow/ObjectLookup.h"
#include "game/platform/DisplayReport.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DrawSink.h"
#include "game/stage/GameObject.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/StageScene.h"

#include <iterator>

namespace {

constexpr int kDisplayObjCell = 32;
constexpr int kMarkSize = 16;          // kinds 2 and 3
constexpr int kRiseFrames = 30;        // the marks rise by (30 − frames left) / 4 dots
constexpr int kMarkSourceX = 0, kMarkSourceY = 48;  // the extra-life mark in "bmp\Accessory.bmp"
constexpr int kOpeningFrames = 10;     // the growing box shows in the 9 frames before this count
constexpr int kDisplayObjMessageFont = 1;        // the 16-dot font
constexpr int kLowVideoPercent = 20;   // below this share of free video memory, system memory
constexpr unsigned kWmClose = 0x0010;

cFont& MessageFont()
{
    return g_Fonts[kDisplayObjMessageFont];
}

// The cast drops the fraction of the scroll position, so everything placed with it lands on whole
// dots.
int ScrollLeft()
{
    return static_cast<int>(g_pStageScene->m_ScrollX.m_dPos);
}

int ScrollTop()
{
    return static_cast<int>(g_pStageScene->m_ScrollY.m_dPos);
}

// Relies on the six owner positions being consecutive, 1 to 6, in DisplayPosition.
bool PlacedAtOwner(int posKind)
{
    return posKind >= POSITION_ABOVE_SELF && posKind <= POSITION_CENTRE_HERO;
}

// The screen position of the object's top-left by its position kind; false when it is placed at
// an owner that has gone.
bool PositionOnScreen(const cDisplayObj& obj, int& x, int& y)
{
    const int w = obj.m_nWidth, h = obj.m_nHeight;
    switch (obj.m_nPosKind) {
    case POSITION_SCREEN:
        x = obj.m_nCellX * kDisplayObjCell + obj.m_nOffsetX;
        y = obj.m_nCellY * kDisplayObjCell + obj.m_nOffsetY;
        return true;
    case POSITION_STAGE:
        // Cells count from inside the stage's margin, so the margin is added before scaling to
        // dots. With a margin of 2, cell 3, no offset and the view scrolled by 100, x is (2 + 3) ×
        // 32 − 100 = 60.
        x = (g_pStageScene->m_ScrollX.m_nMargin + obj.m_nCellX) * kDisplayObjCell + obj.m_nOffsetX - ScrollLeft();
        y = (g_pStageScene->m_ScrollY.m_nMargin + obj.m_nCellY) * kDisplayObjCell + obj.m_nOffsetY - ScrollTop();
        return true;
    default:
        break;
    }
    // Position 0 and unknown kinds both end here, centred on the 640 × 480 screen: a message 200
    // dots wide without offset gets x = 320 − 100 = 220.
    if (!PlacedAtOwner(obj.m_nPosKind)) {
        x = 320 + obj.m_nOffsetX - (w >> 1);
        y = 240 + obj.m_nOffsetY - (h >> 1);
        return true;
    }
    // The owner is looked up by id on each call and no pointer to it is kept, so an owner that has
    // been removed is noticed here.
    const cGameObject* owner = FindObjectById(obj.m_nOwnerId);
    if (!owner)
        return false;
    // The owner's graphic on the screen, as its own drawing places it.
    const int left = static_cast<int>((owner->m_dX - owner->m_nOffX) - ScrollLeft());
    const int top = static_cast<int>((owner->m_dY - owner->m_nOffY) - ScrollTop());
    // Centres the object over the owner's graphic: left 200, graphic width 48 and object width 100
    // give 200 + 24 − 50 = 174.
    x = left + (owner->m_nGraphW >> 1) - (w >> 1) + obj.m_nOffsetX;
    // Self and hero positions share their geometry and differ only in the owner id stored. Kinds 1
    // and 4 give 0 (above), 2 and 5 give 1 (below), 3 and 6 give 2 (centre).
    switch ((obj.m_nPosKind - 1) % 3) {
    case 0:
        y = top - h + obj.m_nOffsetY;
        break;
    case 1:
        // The extra dot leaves one free row beneath the graphic; above the owner the two touch.
        y = top + owner->m_nGraphH + obj.m_nOffsetY + 1;
        break;
    default:
        y = top + (owner->m_nGraphH >> 1) - (h >> 1) + obj.m_nOffsetY;
        break;
    }
    return true;
}

// Kinds 0 and 7 without follow-screen stay where they first appeared on the stage; the others
// with follow-screen stay where they first appeared on the screen.
void ApplyFollowing(cDisplayObj& obj, int& x, int& y)
{
    const bool anchored = (obj.m_nPosKind == POSITION_SCREEN_CENTRE || obj.m_nPosKind == POSITION_SCREEN) &&
                          !obj.m_bFollowScreen;
    // For an object tied to the stage the scroll is added when latching and taken off when
    // drawing, so the latch holds stage dots. First seen at x 100 with scroll 50 it latches 150,
    // and at scroll 80 it is drawn at 70.
    const int sx = anchored ? ScrollLeft() : 0, sy = anchored ? ScrollTop() : 0;
    if (!anchored && !obj.m_bFollowScreen)
        return;
    // Taken once; later calls ignore the position just computed, until InitDisplayObjFull clears
    // the flag.
    if (!obj.m_bLatched) {
        obj.m_bLatched = 1;
        obj.m_nLatchX = x + sx;
        obj.m_nLatchY = y + sy;
    }
    x = obj.m_nLatchX - sx;
    y = obj.m_nLatchY - sy;
}

// Only the local drawing position is moved, after ApplyFollowing, so the latch keeps the position
// before adjustment. The left and top limits are tested first, and the top one keeps 20 dots free.
void AutoAdjust(const cDisplayObj& obj, int& x, int& y)
{
    if (x < 0)
        x = 0;
    else if (x + obj.m_nWidth >= 639)
        x = 640 - obj.m_nWidth;
    if (y < 20)
        y = 20;
    else if (y + obj.m_nHeight >= 479)
        y = 480 - obj.m_nHeight;
}

// Formats from m_strSource each time, because m_strText already has its variables replaced. An
// equal result returns early and saves the redraw.
void UpdateMessageText(cDisplayObj& obj)
{
    std::string text = obj.m_strSource;
    FormatMessageText(text);
    if (text == obj.m_strText)
        return;
    obj.m_strText = text;
    int w, h;
    MeasureText(w, h, obj.m_strText.c_str());
    // A surface has the size it was created with, so a new size needs a new one. The old one goes
    // first, while m_pSurface still points at it, and the new size must be stored before
    // CreateMessageSurface reads it.
    if (w != obj.m_nWidth || h != obj.m_nHeight) {
        RemoveMessageSurface(obj);
        obj.m_nWidth = w;
        obj.m_nHeight = h;
        CreateMessageSurface(obj);
    }
    // Creation may have failed just above and left no surface.
    if (obj.m_pSurface)
        RenderMessageSurface(obj, obj.m_pSurface);
}

// A self-updating message whose text is formatted anew in this frame.
bool UpdatesThisFrame(const cDisplayObj& obj)
{
    // The interval is tested against 0 ahead of the remainder, which would otherwise divide by
    // zero. The stage's frame count is shared, so messages with the same interval update in the
    // same frames.
    return obj.m_nKind == DISPLAY_MESSAGE && obj.m_bVariables && obj.m_bAutoUpdate && obj.m_nUpdateInterval != 0 &&
           g_pStageScene->m_nFrameCount % obj.m_nUpdateInterval == 0;
}

void DrawMessage(cDisplayObj& obj, DDSURFACEDATA* dst, int x, int y)
{
    if (!obj.m_pSurface)
        return;
    // The contents of a lost surface are gone, so the text is drawn again before it is copied;
    // clearing the flag keeps this from repeating each frame.
    if (obj.m_pSurface->bLost) {
        RenderMessageSurface(obj, obj.m_pSurface);
        obj.m_pSurface->bLost = 0;
    }
    if (obj.m_strText.empty())
        return;
    // Counts before drawing, so the box is seen at counts 1 to 9 and the full message from the
    // call that reaches 10.
    if (obj.m_bOpening && obj.m_dOpenCount < kOpeningFrames)
        obj.m_dOpenCount += 1;
    if (obj.m_bOpening && obj.m_dOpenCount < kOpeningFrames) {
        // The box grows from the message's centre, directly on dst. At count 5, a message 200 wide
        // at x 100 gives a box from 100 + 100 − 50 = 150, 100 wide.
        const double k = obj.m_dOpenCount * 0.1;
        const int halfW = obj.m_nWidth >> 1, halfH = obj.m_nHeight >> 1;
        DrawSink().Box(dst, MessageFont(), static_cast<int>(x + halfW - halfW * k), static_cast<int>(y + halfH - halfH * k),
                       static_cast<int>(obj.m_nWidth * k), static_cast<int>(obj.m_nHeight * k));
        return;
    }
    DrawSink().Blt(dst, x, y, obj.m_nWidth, obj.m_nHeight, obj.m_pSurface, 0, 0, 1);
}

} // namespace

cDisplayObj::cDisplayObj(const DisplayObjParams& params)
{
    InitDisplayObjFull(*this, params, 0);
}

void InitDisplayObjFull(cDisplayObj& obj, const DisplayObjParams& v, int reinit)
{
    obj.m_nKind = v.nKind;
    // Both texts start out equal; only m_strText is formatted below, so the source stays usable
    // for later updates.
    if (v.text)
        obj.m_strText = obj.m_strSource = v.text;
    obj.m_nCellKind = v.nCellKind;
    obj.m_nCellNumber = v.nCellNumber;
    obj.m_nCellFrame = v.nCellFrame;
    obj.m_nPosKind = v.nPosKind;
    obj.m_nCellX = v.nCellX;
    obj.m_nCellY = v.nCellY;
    obj.m_nOffsetX = v.nOffsetX;
    obj.m_nOffsetY = v.nOffsetY;
    obj.m_bAutoAdjust = v.bAutoAdjust;
    obj.m_bFollowScreen = v.bFollowScreen;
    obj.m_nTimeKind = v.nTimeKind;
    obj.m_nFrames = v.nFrames;
    obj.m_bPause = v.bPause;
    obj.m_nOwnerId = v.nOwnerId;
    obj.m_bVariables = v.bVariables;
    obj.m_bAutoUpdate = v.bAutoUpdate;
    obj.m_nUpdateInterval = v.nUpdateInterval;
    obj.m_bWindow = v.bWindow;
    obj.m_bHasId = v.bHasId;
    obj.m_nId = v.nId;
    // Position and opening start afresh, also when an object already on display is initialised
    // again.
    obj.m_bLatched = 0;
    obj.m_dOpenCount = 0;
    // Has to come before measuring, since the replaced text decides the size of the surface.
    if (obj.m_bVariables)
        FormatMessageText(obj.m_strText);
    if (obj.m_nKind == DISPLAY_MESSAGE)
        MeasureText(obj.m_nWidth, obj.m_nHeight, obj.m_strText.c_str());
    else if (obj.m_nKind == DISPLAY_CELL || obj.m_nKind == DISPLAY_EXTRA_LIFE)
        obj.m_nWidth = obj.m_nHeight = kMarkSize;
    // The growing box is for messages that wait for a key, and a chained one skips it so that
    // consecutive messages do not reopen the window.
    obj.m_bOpening = obj.m_nTimeKind == TIME_UNTIL_KEY && !v.bChain;
    if (obj.m_nKind != DISPLAY_MESSAGE) {
        obj.m_pSurface = nullptr;
        obj.m_pImageDesc = nullptr;
        return;
    }
    if (!reinit)
        CreateMessageSurface(obj);
    if (obj.m_pSurface)
        RenderMessageSurface(obj, obj.m_pSurface);
}

void InitDisplayObj(cDisplayObj& obj, const DisplayObjParams& params)
{
    InitDisplayObjFull(obj, params, 1);
}

void CreateMessageSurface(cDisplayObj& obj)
{
    int system = 0;
    if (!DDIsD3D()) {
        int total = 0, free = 0;
        GetVideoMemoryMB(&total, &free);
        // A total of 0 counts as unknown and keeps video memory. The share is a whole percentage:
        // 12 of 64 MB free gives 18 and selects system memory, 13 of 64 gives 20 and does not.
        system = total > 0 && free * 100 / total < kLowVideoPercent;
    }
    // Cleared before the attempt, so a failure leaves null, which the drawing code tests for.
    obj.m_pSurface = nullptr;
    obj.m_pImageDesc = nullptr;
    if (!DDAddSurfaceToList(g_MessageSurfaces, g_MessageImages, obj.m_nWidth, obj.m_nHeight, 1, system, 0, 0)) {
        // The list keeps no blank record of the failure.
        DDRemoveSurfaceFromList(g_MessageSurfaces, g_MessageImages, &g_MessageSurfaces.back());
        SendMainWindowRequest(kWmClose, 0, 0);
        return;
    }
    // The new records are the last of both lists. The object keeps plain pointers to them, so they
    // must stay in place until RemoveMessageSurface.
    obj.m_pSurface = &g_MessageSurfaces.back();
    obj.m_pImageDesc = &g_MessageImages.back();
}

// Covers the whole surface before writing, so nothing of an earlier text remains.
void RenderMessageSurface(cDisplayObj& obj, DDSURFACEDATA* surface)
{
    cDrawSink& sink = DrawSink();
    if (obj.m_bWindow)
        sink.Box(surface, MessageFont(), 0, 0, obj.m_nWidth, obj.m_nHeight);
    else
        sink.FillRect(surface, 0, 0, obj.m_nWidth, obj.m_nHeight, 0);
    sink.Text(surface, MessageFont(), 1, 1, obj.m_strText.c_str());
}

void RemoveMessageSurface(cDisplayObj& obj)
{
    // Does nothing on null, so it can be called for any kind of object and more than once.
    if (obj.m_pSurface)
        DDRemoveSurfaceFromList(g_MessageSurfaces, g_MessageImages, obj.m_pSurface);
    obj.m_pSurface = nullptr;
    obj.m_pImageDesc = nullptr;
}

int DrawDisplayObj(cDisplayObj& obj, DDSURFACEDATA* dst, int frozen)
{
    // The order of the tests matters: the count drops only for a timed object that is not held by
    // a pause. With 1 frame left, this call draws at 0 and the next reaches −1 and removes the
    // object undrawn.
    if (obj.m_nTimeKind == TIME_FRAMES && (obj.m_bPause || !frozen) && --obj.m_nFrames < 0) {
        RemoveMessageSurface(obj);
        return 1;
    }
    // Before placing, because a new text can change the size that centring and adjusting depend
    // on.
    if (UpdatesThisFrame(obj))
        UpdateMessageText(obj);
    int x = 0, y = 0;
    if (!PositionOnScreen(obj, x, y)) {
        // A message goes with its owner; a mark of an owner that has gone is not drawn.
        if (obj.m_nKind != DISPLAY_MESSAGE)
            return 0;
        RemoveMessageSurface(obj);
        return 1;
    }
    ApplyFollowing(obj, x, y);
    if (obj.m_bAutoAdjust)
        AutoAdjust(obj, x, y);
    // With 10 frames left the mark is (30 − 10) >> 2 = 5 dots up, and with none left 7. More than
    // 30 left gives a negative rise, which puts it lower.
    const int rise = (kRiseFrames - obj.m_nFrames) >> 2;
    switch (obj.m_nKind) {
    case DISPLAY_EXTRA_LIFE:
        DrawSink().Blt(dst, x, y - rise, kMarkSize, kMarkSize, &g_Surfaces[IMG_ACCESSORY], kMarkSourceX, kMarkSourceY, 1);
        break;
    case DISPLAY_CELL:
        DrawGraphicCell(dst, x, y - rise, obj.m_nCellKind, obj.m_nCellNumber, obj.m_nCellFrame);
        break;
    case DISPLAY_MESSAGE:
        DrawMessage(obj, dst, x, y);
        break;
    default:
        break;
    }
    return 0;
}

// Only formats and renders; counting down, placing and removal stay with DrawDisplayObj.
void UpdateDisplayTexts(std::list<cDisplayObj>& list)
{
    for (cDisplayObj& obj : list)
        if (UpdatesThisFrame(obj))
            UpdateMessageText(obj);
}

void DrawDisplayList(std::list<cDisplayObj>& list, DDSURFACEDATA* dst, int frozen)
{
    DrawSink().BeginBatch();
    // The iterator moves on through erase's result or std::next, since the erased element's own
    // iterator is no longer valid.
    for (auto it = list.begin(); it != list.end();)
        it = DrawDisplayObj(*it, dst, frozen) ? list.erase(it) : std::next(it);
    DrawSink().EndBatch();
}
