// Graphic cells: which surfaces and which cell of them a graphic (kind, number, frame) is drawn
// from, the work surfaces of character drawing, and single cells drawn small.
#pragma once

#include "game/platform/Blit.h"

#include <cstdint>

class cGameObject;

// The "グラフィック" kinds of palette entries, commands and display objects.
enum GraphicKind {
    GRAPHIC_BLOCK = 0,
    GRAPHIC_CHARA = 1,        // the eight character sheets, 15 rows each
    GRAPHIC_ITEM = 2,
    GRAPHIC_SHOT = 3,
    GRAPHIC_CHARA_EXC = 4,    // an entry of the Bmp_CharaExc database, counted from 1
};

// What a draw frame is selected for.
enum GraphicUse {
    GRAPHIC_USE_CELL = 0,     // a cell without an object: map blocks, display objects
    GRAPHIC_USE_CHARA = 1,    // a character: its facing picks the sheet, frame + animeFrame the column
    GRAPHIC_USE_ITEM = 2,     // an item object: animeFrame picks the item's frame
};

// Where one cell is copied from. Surfaces are records of the game's tables, never owned. The
// video-memory copies are drawn from when DirectDraw stretches in hardware (UseVideoCopies),
// otherwise the system-memory ones; "chosen" holds the copy of that rule.
class cDrawFrame {
public:
    // Fills the surfaces and the source cell of graphic `number` of `kind` (GraphicKind) for a
    // use (GraphicUse); obj (may be null) gives the facing of a character (1 right). The tint
    // members are left alone (cCharaBase::CharaGraphicNumber sets them). A character cell outside
    // its sheet (or a sheet beyond the eighth) is the top-left cell of Character1. Other kinds
    // set only the giant members.
    void SelectGraphicFrame(int use, int kind, int number, int frame, const cGameObject* obj, int animeFrame);

    DDSURFACEDATA* m_pVideo = nullptr;          // the sheet for the object's facing
    DDSURFACEDATA* m_pSystem = nullptr;
    DDSURFACEDATA* m_pVideoMirror = nullptr;    // the other facing's sheet (characters)
    DDSURFACEDATA* m_pSystemMirror = nullptr;
    DDSURFACEDATA* m_pChosen = nullptr;
    DDSURFACEDATA* m_pChosenMirror = nullptr;
    int m_bTint = 0;                            // drawn tinted (Direct3D invincibility)
    uint32_t m_nTintColour = 0;                 // ARGB vertex colour
    uint32_t m_nTintOp = 0;                     // Direct3D texture colour operation
    int m_bGiantSheet = 0;                      // the cell comes from a giant Bmp_CharaExc entry
    uint8_t m_cSheetFactor = 1;                 // that entry's factor; 1 otherwise
    int m_nSrcX = 0, m_nSrcY = 0;               // top-left of the cell, dots
};

// The DirectDraw hardware-stretch switch (System.ini "DD_VideoStretch"), set by the start-up
// once the display runs (0 at colour depth 8).
void SetVideoStretch(int on);
// DirectDraw runs with hardware stretching: characters, effects and pictures are drawn from the
// video-memory copies of their surfaces.
int UseVideoCopies();

// Work surfaces of the character drawing, chosen by SelectCharaSurfaces.
extern DDSURFACEDATA* g_MarkSheet;    // "bmp\Mark.bmp" for stretched marks
extern DDSURFACEDATA* g_EffectWork;   // 640 × 480 with the transparent colour
extern DDSURFACEDATA* g_FilterWork;   // 640 × 480 (DirectDraw) or 1024 × 1024 (Direct3D)
// Called by the stage scene's initialisation, after the display has started.
void SelectCharaSurfaces();

// Draws one cell of a graphic shrunk to 16 × 16 at (x, y) of dst with the transparent colour
// (an item from "bmp\Item_Mini.bmp", unscaled); other kinds draw nothing.
void DrawGraphicCell(DDSURFACEDATA* dst, int x, int y, int kind, int number, int frame);

// The invincibility tints by "無敵エフェクト" number (0 none, 1-9 animated every drawn frame by
// the colour animation, Direct3D only).
constexpr int kInvincibleTintCount = 10;
extern DDCOLORBLOCK g_InvincibleTints[kInvincibleTintCount];
