// The constant tables of the game's pictures and fonts: the 71 images of the image table, the
// three fonts and the three digit strips, and the links of derived surfaces to their bases.
#pragma once

#include "game/platform/Font.h"
#include "game/platform/SurfaceTypes.h"

constexpr int kImageCount = 71;
constexpr int kFontCount = 3;

// Named positions of the image table that the code refers to by name.
enum ImageEntry {
    IMG_PALETTE = 0,
    IMG_DEBUG = 1,
    IMG_BLOCK = 2,
    IMG_BLOCK_SYSTEM = 3,
    IMG_CHARACTER1 = 4,       // 4..19: eight sheets, each followed by its mirrored copy
    IMG_SHOT = 20,
    IMG_SYSTEM_COPIES = 22,   // 22..39: system-memory copies of the character and shot sheets
    IMG_ITEM = 40,
    IMG_ITEM_SYSTEM = 41,
    IMG_ITEM_MINI = 42,
    IMG_MARK = 43,
    IMG_MARK_SYSTEM = 44,
    IMG_WINDOW = 45,
    IMG_STATUS_WINDOW = 46,
    IMG_TITLE = 47,
    IMG_GAME_MODE = 48,
    IMG_ACCESSORY = 49,
    IMG_SYMBOL = 50,
    IMG_WORD = 51,
    IMG_WORLD_CHIP = 52,
    IMG_WORLD_EVENT = 53,
    IMG_WORLD_BACK = 54,
    IMG_BACKGROUND1 = 55,     // 55..62: the eight background slots of a stage
    IMG_WORK_FIRST = 63,      // 63..70: blank work surfaces
    IMG_SHOT_SHEET = 63,      // the shot sheet of 32-dot cells the stage builds, and its mirrored twin
    IMG_SHOT_SHEET_MIRRORED = 64,
    IMG_SCREEN_COPY = 66,     // 640 × 480 without a colour key: the finished frame the screen effects redraw
    IMG_WORK_VIDEO = 67,      // 640 × 480 work surface in video memory (the world-map canvas)
    IMG_WORLD_CANVAS = 67,
    IMG_WORK_SYSTEM = 68,     // its system-memory twin (DirectDraw)
    IMG_WORK_LARGE = 69,      // 1024 × 1024 render target
    IMG_WORK_LARGE_SYSTEM = 70,
};

// The initial values of the tables, copied into the game's own (changeable) tables when the
// global objects are built.
void FillImageTable(ImageDesc (&table)[kImageCount]);
void FillFontTable(FONTDESC (&table)[kFontCount]);
void FillDigitImageTable(ImageDesc (&table)[kFontCount]);

// The entry whose surface entry i is drawn and restored from; −1 for an entry without a base.
int ImageBaseEntry(int i);
// Ties the surface of every derived entry to the surface of its base entry (and no other
// surface). Run once by the start-up after the display has started.
void LinkImageSurfaces();
