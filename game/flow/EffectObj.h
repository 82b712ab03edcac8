// Effect objects and pictures of a running stage: the frames of an Effect entry played once at a
// stage position, and a Picture entry shown by the picture command.
#pragma once

#include "common/AnimeSeq.h"
#include "game/stage/HitBox.h"

#include <cstdint>

struct DDSURFACEDATA;

// An Effect entry played once; lives in the stage's effect list, which appends copies, draws
// them every drawn frame and removes one when its Draw gives 1. The entry's picture is a strip
// of cells of the entry's size (cell c at c × width, 0); entry e's two picture surfaces are
// g_EffectSurfaces 2e − 2 (video memory) and 2e − 1 (system memory). Stage thread only.
class cEffectObj {
public:
    // Placed by the effect command: top-left at (x, y) in stage dots, drawn w × h (stretched when
    // w is not the entry's width); with pause it keeps animating while play is held.
    cEffectObj(int16_t effect, double x, double y, int width, int height, int pause);
    // The hit effect of an attack: centred on the overlap of the two boxes' stage rectangles (on
    // (0, 0) when they do not overlap), enlarged by the attacker's size factor when the entry allows it, and moved by
    // up to ±4 × factor dots on each axis by two draws from the stage's random generator (x
    // first).
    cEffectObj(int16_t effect, const HitBox& a, const HitBox& b, signed char sizeFactor);

    // Gives the object the entry's step list (g_EffectPatterns) and starts it at its first step.
    void SetEffect(int16_t effect);
    // Draws the current cell at the position minus the scroll; unless frozen (or paused-running)
    // the sequence steps first. 1, drawing nothing, when the effect has ended (its end mark, or an
    // entry without frames): the caller removes the object.
    int Draw(DDSURFACEDATA* dest, int frozen);

    int16_t m_nEffect = 0;      // Effect entry
    double m_dX = 0, m_dY = 0;  // stage dots
    int m_nWidth = 0, m_nHeight = 0;
    int m_bScaled = 0;          // drawn stretched from the entry's cell size
    cAnimeSeq m_Seq;            // one pattern: the entry's steps
    int m_bPause = 0;           // "一時停止": animates while play is held
};

// "表示時間" of a picture.
enum PictureTimeKind {
    PICTURE_UNTIL_KEY = 0,    // removed by the picture command after its pause sequence
    PICTURE_UNTIL_STAGE_END = 1,
    PICTURE_TIMED = 2,        // m_nFrames frames
};

// A picture of the stage's picture list; its surface and image descriptor are the elements at
// the same index of g_PictureSurfaces and g_PictureImages. Stage thread only.
class cPictureObj {
public:
    cPictureObj(int16_t picture, double x, double y, int width, int height, int followScreen, int front, int scale,
                int timeKind, int frames, int pause, int hasId, int id);

    // Draws the picture from `surface` (stretched to its size when scaled). A timed picture
    // counts one frame down first (not while frozen, unless it has its pause switch) and gives 1,
    // drawing nothing, once its frames are used up: the caller removes it. A picture that follows
    // the screen keeps the screen position of its first draw; any other moves with the stage.
    int Draw(DDSURFACEDATA* dest, DDSURFACEDATA* surface, int frozen);

    int16_t m_nPicture = 0;     // Picture entry
    double m_dX = 0, m_dY = 0;  // stage dots
    int m_nWidth = 0, m_nHeight = 0;
    int m_bScaled = 0;          // the scale was not 100 %
    int m_bFront = 0;           // "キャラより手前に表示"
    int m_nTimeKind = 0;        // PictureTimeKind
    int m_nFrames = 0;          // frames left of a timed picture
    int m_bPause = 0;           // counts down while play is held
    int m_bFollowScreen = 0;    // "画面に追従する"
    int m_bLatched = 0;
    int m_nLatchX = 0, m_nLatchY = 0;
    int m_bHasId = 0;
    int m_nId = 0;              // 0-999
};
