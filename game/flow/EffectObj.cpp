// Effect objects and pictures: set-up from their entries, stepping and drawing.
#include "game/flow/EffectObj.h"

#include "game/flow/GraphicCells.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/DrawSink.h"
#include "game/stage/StageScene.h"

#include <algorithm>

namespace {

// Draws the effects and pictures placed on a stage. A cEffectObj takes its position and size in a
// constructor and its step list through SetEffect; each Draw then picks a cell of the entry's
// strip. A cPictureObj only stores its values, and its Draw gets the surface from the caller. Both
// subtract the scroll of g_pStageScene, blit through DrawSink and give 1 once nothing is left to
// show.
int ScreenX(double x)
{
    return static_cast<int>(x - g_pStageScene->m_ScrollX.m_dPos);
}

int ScreenY(double y)
{
    return static_cast<int>(y - g_pStageScene->m_ScrollY.m_dPos);
}

// Up to ±4 × factor dots: r mod (8k + 1) − 4k with the next value of the stage's generator.
int Jitter(int factor)
{
    // Factor 1 turns the remainder 0..8 into −4..4, factor 2 turns 0..16 into −8..8.
    return g_pStageScene->m_Random.Next() % (8 * factor + 1) - 4 * factor;
}

} // namespace

cEffectObj::cEffectObj(int16_t effect, double x, double y, int width, int height, int pause)
    : m_nEffect(effect), m_dX(x), m_dY(y), m_nWidth(width), m_nHeight(height), m_bPause(pause)
{
    const cEdEffect& entry = g_Database.m_vEffects.At(effect);
    m_bScaled = width != entry.m_nWidth;
    SetEffect(effect);
}

cEffectObj::cEffectObj(int16_t effect, const HitBox& a, const HitBox& b, signed char sizeFactor)
    : m_nEffect(effect)
{
    const cEdEffect& entry = g_Database.m_vEffects.At(effect);
    int k = 1;
    m_nWidth = entry.m_nWidth;
    m_nHeight = entry.m_nHeight;
    // Without the entry's permission k stays 1, so the attacker's size enlarges neither the
    // picture nor the jitter.
    if (entry.m_bAllowGiant) {
        k = sizeFactor;
        if (sizeFactor > 1) {
            m_bScaled = 1;
            m_nWidth = entry.m_nWidth * sizeFactor;
            m_nHeight = entry.m_nHeight * sizeFactor;
        }
    }
    // These zeros stay when the boxes do not meet. Boxes that share just an edge do count as
    // meeting.
    double left = 0, top = 0, right = 0, bottom = 0;
    if (a.dLeft <= b.dRight && a.dRight >= b.dLeft && a.dTop <= b.dBottom && a.dBottom >= b.dTop) {
        left = std::max(a.dLeft, b.dLeft);
        top = std::max(a.dTop, b.dTop);
        right = std::min(a.dRight, b.dRight);
        bottom = std::min(a.dBottom, b.dBottom);
    }
    // Edges are inclusive, hence the + 1: left 100, right 131 and width 48 give 100 + 16 − 24 =
    // 92.
    m_dX = left + (static_cast<int>(right - left + 1) >> 1) - (m_nWidth >> 1);
    m_dY = top + (static_cast<int>(bottom - top + 1) >> 1) - (m_nHeight >> 1);
    // Each call uses up one number of the stage's generator, so a change in the number or order of
    // calls shifts every later draw.
    m_dX += Jitter(k);
    m_dY += Jitter(k);
    SetEffect(effect);
}

void cEffectObj::SetEffect(int16_t effect)
{
    m_Seq.Assign(g_EffectPatterns.At(effect));
    m_Seq.SetPattern(0, 1);
}

int cEffectObj::Draw(DDSURFACEDATA* dest, int frozen)
{
    const cEdEffect& entry = g_Database.m_vEffects.At(m_nEffect);
    if (entry.m_vFrames.empty())
        return 1;
    int cell;
    if (!m_bPause && frozen) {
        cell = m_Seq.GetValue();
    } else {
        cell = m_Seq.Step();
        if (cell == kAnimeEnd)
            return 1;
    }
    const int x = ScreenX(m_dX), y = ScreenY(m_dY);
    // Entry 1 owns surfaces 0 and 1, entry 3 owns 4 and 5; entry 0 would give a negative index.
    const int video = 2 * m_nEffect - 2;
    if (m_bScaled) {
        DDSURFACEDATA* source = &g_EffectSurfaces.At(UseVideoCopies() ? video : video + 1);
        // The source offset needs the entry's width because m_nWidth is the stretched one here. In
        // the unscaled branch the two are equal.
        DrawSink().BltEx(dest, x, y, m_nWidth, m_nHeight, source, cell * entry.m_nWidth, 0, entry.m_nWidth,
                         entry.m_nHeight, 1);
    } else {
        DrawSink().Blt(dest, x, y, m_nWidth, m_nHeight, &g_EffectSurfaces.At(video), cell * m_nWidth, 0, 1);
    }
    return 0;
}

cPictureObj::cPictureObj(int16_t picture, double x, double y, int width, int height, int followScreen, int front,
                         int scale, int timeKind, int frames, int pause, int hasId, int id)
    : m_nPicture(picture), m_dX(x), m_dY(y), m_nWidth(width), m_nHeight(height), m_bScaled(scale != 100),
      m_bFront(front), m_nTimeKind(timeKind), m_nFrames(frames), m_bPause(pause), m_bFollowScreen(followScreen),
      m_bHasId(hasId), m_nId(id)
{
}

int cPictureObj::Draw(DDSURFACEDATA* dest, DDSURFACEDATA* surface, int frozen)
{
    // The countdown sits inside the test: 3 frames are drawn at 2, 1 and 0 left, and the fourth
    // call ends the picture.
    if (m_nTimeKind == PICTURE_TIMED && (m_bPause || !frozen) && --m_nFrames < 0)
        return 1;
    // Position and scroll are truncated separately, unlike in ScreenX: 10.5 with scroll 0.75 gives
    // 10 here, 9 there.
    const int x = static_cast<int>(m_dX) - static_cast<int>(g_pStageScene->m_ScrollX.m_dPos);
    const int y = static_cast<int>(m_dY) - static_cast<int>(g_pStageScene->m_ScrollY.m_dPos);
    if (m_bFollowScreen && !m_bLatched) {
        m_bLatched = 1;
        m_nLatchX = x;
        m_nLatchY = y;
    }
    const int drawX = m_bFollowScreen ? m_nLatchX : x;
    const int drawY = m_bFollowScreen ? m_nLatchY : y;
    if (m_bScaled)
        DrawSink().BltEx(dest, drawX, drawY, m_nWidth, m_nHeight, surface, 0, 0, surface->nWidth, surface->nHeight, 1);
    else
        DrawSink().Blt(dest, drawX, drawY, m_nWidth, m_nHeight, surface, 0, 0, 1);
    return 0;
}
