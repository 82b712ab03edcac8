// Character drawing: the cell through the running character effect, the mark, the HP and SP
// gauges and the drawing of a dying character.
#include "game/flow/CharaBase.h"

#include "game/flow/CharaEffectModes.h"
#include "game/flow/GraphicCells.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DrawSink.h"
#include "records/SystemData.h"
#include "records/SystemMenus.h"

namespace {

// Draws a character at its screen rectangle, with its mark and gauges, and decides when a dying
// one may go. PlaceOnScreen comes first, since the drawing reads m_nScrLeft and m_nScrTop. Draw
// takes a frame from the animation queue and passes it to the mode CharaEffectKind picks from
// CharaEffectDrawTable; those modes call back into MustStretch and the work-surface methods.
// Effects, the death wait and gauges advance inside the draw calls, so their timing depends on one
// call per drawn frame.
constexpr int kCharaDrawCell = 32;
constexpr int kMarksPerColumn = 15;
enum { MARK_SHOWN = 1 };

// The gauge strips of "bmp\Accessory.bmp": 50 × 2 dots each, HP from column 0, SP from 64.
constexpr int kGaugeWidth = 50;
constexpr int kGaugeHeight = 2;
constexpr int kTallAccessory = 208;   // a picture taller than this keeps its gauges in rows of 2
constexpr int kShowChangeFrames = 60; // the change segment goes in the first second of the two

// Runs the draw mode of the character's effect; when it ends the effect is cleared.
int RunEffectMode(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen, int draw)
{
    // With draw 0 a mode only advances its effect, which is why StepCharaEffect can pass a null
    // surface and an empty frame.
    const int finished = CharaEffectDrawTable[CharaEffectKind(chara)](chara, dst, frame, frozen, draw);
    if (finished)
        chara.m_CharaEffect.Reset();
    return finished;
}

} // namespace

int cCharaBase::MustStretch(const cDrawFrame& frame) const
{
    const int giant = GiantScale();
    // A sheet of factor 2 fits giant size 2 unscaled but must be stretched for size 3; an ordinary
    // sheet fits size 1 alone.
    return frame.m_bGiantSheet ? giant != frame.m_cSheetFactor : giant > 1;
}

void cCharaBase::DrawCharaToWork(DDSURFACEDATA* work, const cDrawFrame& frame)
{
    cDrawSink& sink = DrawSink();
    const bool tint = frame.m_bTint != 0;
    if (tint)
        sink.SetTint(frame.m_nTintColour, static_cast<int>(frame.m_nTintOp));
    if (MustStretch(frame)) {
        // A sheet of factor 2 has cells of 64 dots.
        const int source = kCharaDrawCell * frame.m_cSheetFactor;
        sink.BltEx(work, 0, 0, m_nGraphW, m_nGraphH, frame.m_pChosen, frame.m_nSrcX, frame.m_nSrcY, source, source, 0);
    } else {
        sink.Blt(work, 0, 0, m_nGraphW, m_nGraphH, frame.m_pSystem, frame.m_nSrcX, frame.m_nSrcY, 0);
    }
    // The tint stays set in the sink, so without the reset it would colour later copies.
    if (tint)
        sink.ResetTint();
}

void cCharaBase::DrawCharaTintedToWork(DDSURFACEDATA* work, const cDrawFrame& frame)
{
    cDrawSink& sink = DrawSink();
    // Sets the tint without testing m_bTint and never stretches, so callers must pass a tinted
    // frame that needs no scaling.
    sink.SetTint(frame.m_nTintColour, static_cast<int>(frame.m_nTintOp));
    sink.Blt(work, 0, 0, m_nGraphW, m_nGraphH, frame.m_pVideo, frame.m_nSrcX, frame.m_nSrcY, 0);
    sink.ResetTint();
}

int cCharaBase::StepCharaEffect(int frozen)
{
    return RunEffectMode(*this, nullptr, cDrawFrame(), frozen, 0);
}

void cCharaBase::PlaceOnScreen()
{
    // Must come first, as the pins overwrite its result on their own axis. Right and bottom are
    // inclusive: left 100 and width 32 give right 131.
    UpdateScreenRect();
    if (m_bPinX) {
        m_nScrLeft = m_nPinLeft;
        m_nScrRight = m_nScrLeft + m_nGraphW - 1;
    }
    if (m_bPinY) {
        m_nScrTop = m_nPinTop;
        m_nScrBottom = m_nScrTop + m_nGraphH - 1;
    }
}

void cCharaBase::Draw(DDSURFACEDATA* dst, int frozen)
{
    // Stepped before the transparency test, so a hidden character's animation keeps its timing.
    const int animeFrame = StepAnimeQueue(frozen);
    if (m_Rec.m_bTransparent) {
        StepCharaEffect(frozen);
        return;
    }
    cDrawFrame frame;
    const int n = CharaGraphicNumber(frame);
    frame.SelectGraphicFrame(GRAPHIC_USE_CHARA, m_Rec.m_cGraphicKind, m_nGraphic, n, this, animeFrame);
    RunEffectMode(*this, dst, frame, frozen, 1);
    if (m_Rec.m_cMarkDisplay != MARK_SHOWN)
        return;
    // Marks run down the columns: number 17 is column 1, row 2, at (32, 64).
    const int markX = m_Rec.m_sMark / kMarksPerColumn * kCharaDrawCell, markY = m_Rec.m_sMark % kMarksPerColumn * kCharaDrawCell;
    if (GiantScale() > 1)
        DrawSink().BltEx(dst, m_nScrLeft, m_nScrTop, m_nGraphW, m_nGraphH, g_MarkSheet, markX, markY, kCharaDrawCell, kCharaDrawCell, 1);
    else
        DrawSink().Blt(dst, m_nScrLeft, m_nScrTop, kCharaDrawCell, kCharaDrawCell, &g_Surfaces[IMG_MARK], markX, markY, 1);
}

int cCharaBase::DrawCharaEffect(DDSURFACEDATA* dst, int frozen)
{
    cDrawFrame frame;
    const int n = CharaGraphicNumber(frame);
    frame.SelectGraphicFrame(GRAPHIC_USE_CHARA, m_Rec.m_cGraphicKind, m_nGraphic, n, this, 0);
    const int withEffect = m_CharaEffect.m_nEffect != 0;
    // Non-zero is a computer character: it is finished when its effect ends, or at once without
    // one.
    if (m_nControl != 0)
        return withEffect ? RunEffectMode(*this, dst, frame, frozen, 1) : 1;
    if (withEffect) {
        RunEffectMode(*this, dst, frame, frozen, 1);
        // Still 0 on the frame in which the effect ends; the wait starts with the next call.
        return 0;
    }
    if (frozen)
        return 0;
    // At a g_nFrameRate of 60 the 61st unfrozen call returns 1.
    return ++m_nDeathWait > g_nFrameRate ? 1 : 0;
}

void cCharaBase::DrawHpGauge(DDSURFACEDATA* dst)
{
    DrawGauge(dst, m_HpGauge, 0);
}

void cCharaBase::DrawSpGauge(DDSURFACEDATA* dst)
{
    DrawGauge(dst, m_SpGauge, 1);
}

void cCharaBase::DrawGauge(DDSURFACEDATA* dst, cGaugeAnime& gauge, int which)
{
    if (gauge.m_nFrames <= 0 || m_bDead)
        return;
    DDSURFACEDATA* sheet = &g_Surfaces[IMG_ACCESSORY];
    const bool tall = sheet->nHeight > kTallAccessory;
    // Rows from here are the full-width strip, the normal bar, the low bar, the loss and the gain.
    // In a tall picture the low bar lies at 208 + 2 * 2 = 212.
    const int row = tall ? 208 : 128, step = tall ? 2 : 16;
    const int sx = which ? 64 : 0;
    // Centred over the graphic: left 100 and width 32 give 100 + 16 - 25 = 91.
    const int x = m_nScrLeft + (m_nGraphW >> 1) - kGaugeWidth / 2;
    const int y = m_nScrTop - (which ? 7 : 3);
    const int length = gauge.m_nStartLength;
    cDrawSink& sink = DrawSink();
    sink.Blt(dst, x, y, kGaugeWidth, kGaugeHeight, sheet, sx, row, 1);
    const int low = which ? TestStatusThreshold(g_System, kStatusSp, m_nSp, m_Rec.m_nSP)
                          : TestStatusThreshold(g_System, kStatusHp, m_nHp, m_Rec.m_nHP);
    sink.Blt(dst, x, y, length, kGaugeHeight, sheet, sx, row + (low ? 2 : 1) * step, 1);
    // The segment just lost to the right of the bar, or the part just gained at its end.
    const int lost = static_cast<int>(-gauge.m_dAmount), gained = static_cast<int>(gauge.m_dAmount);
    if (lost > 0)
        sink.Blt(dst, x + length, y, lost, kGaugeHeight, sheet, sx, row + 3 * step, 1);
    else if (gained > 0)
        sink.Blt(dst, x + length - gained, y, gained, kGaugeHeight, sheet, sx, row + 4 * step, 1);
    // The countdown comes before the test: going from 61 to 60 still shrinks the segment by
    // m_dPerFrame, going from 60 to 59 removes it and leaves the bar alone.
    if (--gauge.m_nFrames < kShowChangeFrames)
        gauge.m_dAmount = 0;
    else
        gauge.m_dAmount -= gauge.m_dPerFrame;
}
