// cDisplayObj: what a running stage shows above its objects for a while without being a game
// object (a game wait's marker, a message window, a graphic cell rising above the hero, the
// extra-life mark), kept in the stage's display list, and the list helpers that lie with it.
#pragma once

#include <list>
#include <string>

struct DDSURFACEDATA;
struct ImageDesc;

enum DisplayKind {
    DISPLAY_WAIT = 0,       // ゲームウエイト: draws nothing
    DISPLAY_MESSAGE = 1,
    DISPLAY_CELL = 2,       // a graphic cell rising above its owner
    DISPLAY_EXTRA_LIFE = 3, // the extra-life mark, rising the same way
};

// The nine "表示位置" of the message command.
enum DisplayPosition {
    POSITION_SCREEN_CENTRE = 0,
    POSITION_ABOVE_SELF = 1, POSITION_BELOW_SELF = 2, POSITION_CENTRE_SELF = 3,
    POSITION_ABOVE_HERO = 4, POSITION_BELOW_HERO = 5, POSITION_CENTRE_HERO = 6,
    POSITION_SCREEN = 7,    // cell coordinates on the screen
    POSITION_STAGE = 8,     // cell coordinates on the stage
};

enum DisplayTime {
    TIME_UNTIL_KEY = 0,     // removed by its creator after the pause sequence
    TIME_UNTIL_END = 1,     // until the stage ends
    TIME_FRAMES = 2,        // m_nFrames drawn frames
};

// The 23 values of InitDisplayObjFull. text null keeps the object's texts.
struct DisplayObjParams {
    int nKind = DISPLAY_WAIT;
    const char* text = nullptr;
    int nCellKind = 0, nCellNumber = 0, nCellFrame = 0;
    int nPosKind = POSITION_SCREEN_CENTRE;
    int nCellX = 0, nCellY = 0;
    int nOffsetX = 0, nOffsetY = 0;     // dots
    int bAutoAdjust = 0;
    int bFollowScreen = 0;
    int nTimeKind = TIME_UNTIL_KEY;
    int nFrames = 0;
    int bPause = 0;
    int nOwnerId = 0;
    int bChain = 0;                     // a message that follows another at once opens without its box
    int bVariables = 0;
    int bAutoUpdate = 0;
    int nUpdateInterval = 0;            // frames
    int bWindow = 0;
    int bHasId = 0;
    int nId = 0;
};

// A message owns its text surface in g_MessageSurfaces (with its descriptor in g_MessageImages)
// through m_pSurface; a copy of the object points at the same surface, so only the object in the
// display list removes it. Frame-loop thread only (thGame, or thPause while thGame waits).
class cDisplayObj {
public:
    cDisplayObj() = default;
    // InitDisplayObj, the constructor form: both texts empty, then InitDisplayObjFull without
    // re-initialising.
    explicit cDisplayObj(const DisplayObjParams& params);

    DDSURFACEDATA* m_pSurface = nullptr;   // text surface of a message
    ImageDesc* m_pImageDesc = nullptr;
    int m_nKind = DISPLAY_WAIT;
    std::string m_strText;                 // as shown, escapes expanded
    std::string m_strSource;               // as written, kept for automatic updates
    int m_nCellKind = 0, m_nCellNumber = 0, m_nCellFrame = 0;
    int m_bVariables = 0;
    int m_bAutoUpdate = 0;
    int m_nUpdateInterval = 0;
    int m_bWindow = 0;
    int m_nPosKind = POSITION_SCREEN_CENTRE;
    int m_nCellX = 0, m_nCellY = 0;
    int m_nOffsetX = 0, m_nOffsetY = 0;
    int m_nWidth = 0, m_nHeight = 0;       // dots
    int m_bAutoAdjust = 0;
    int m_nTimeKind = TIME_UNTIL_KEY;
    int m_bFollowScreen = 0;               // 画面に追従する
    int m_bLatched = 0;
    int m_nLatchX = 0, m_nLatchY = 0;      // screen or stage coordinates (DrawDisplayObj)
    int m_bHasId = 0, m_nId = 0;
    int m_nOwnerId = 0;                    // the character or hero it is placed at (positions at an owner only)
    int m_nFrames = 0;                     // frames left for TIME_FRAMES
    int m_bPause = 0;                      // keeps counting while a pause sequence holds the game
    int m_bOpening = 0;                    // the window opens with a growing box
    double m_dOpenCount = 0;
};

// Stores the values; a message is measured, gets its surface (unless reinit: it keeps the one it
// has, which must be of the same size) and has its text drawn into it; the other kinds hold no
// surface. Kinds 2 and 3 are 16 × 16; kind 0 keeps its size.
void InitDisplayObjFull(cDisplayObj& obj, const DisplayObjParams& params, int reinit);
// InitDisplayObj, the re-initialising form.
void InitDisplayObj(cDisplayObj& obj, const DisplayObjParams& params);

// A blank colour-keyed surface of the object's size appended to g_MessageSurfaces (in system
// memory under DirectDraw while less than 20 % of the video memory is free). When it cannot be
// made the game window is sent WM_CLOSE and the object keeps no surface.
void CreateMessageSurface(cDisplayObj& obj);
// The text at (1, 1) of the surface, in the window box with m_bWindow, else on colour 0.
void RenderMessageSurface(cDisplayObj& obj, DDSURFACEDATA* surface);
// Releases the message's surface and removes it with its descriptor from the list.
void RemoveMessageSurface(cDisplayObj& obj);

// One drawn frame of the object on dst: counts down, updates a message's variables, places and
// draws it; frozen while a pause sequence holds the game. 1 when the object is to be removed
// (its message surface is already gone), else 0.
int DrawDisplayObj(cDisplayObj& obj, DDSURFACEDATA* dst, int frozen);
// The self-updating messages of the list whose update falls in this frame, their text formatted
// and, when it changed, drawn into their surfaces, as DrawDisplayObj would; called before the
// frame's draws onto the screen. Under Direct3D a surface drawn into among the screen's draws
// makes the renderer draw what it holds for the screen first (a switch of render target) and then
// start on the screen again; drawn before them it costs nothing of the kind. DrawDisplayObj then
// finds the text unchanged.
void UpdateDisplayTexts(std::list<cDisplayObj>& list);
// Every object of the list in order; those that report their end are erased.
void DrawDisplayList(std::list<cDisplayObj>& list, DDSURFACEDATA* dst, int frozen);
