// The pictures the editor draws with: the table of sheets it loads and the surfaces it composes.
#pragma once

#include "common/Dib.h"

#include <cstdint>

// One surface of g_EditorPictures, as cDib::LoadBmp takes it.
struct EditorPictureRow {
    char m_szPath[260];       // relative to the project folder; "E" makes a blank surface
    int32_t m_nDepth;         // bits of a blank surface
    int32_t m_bMask;          // build the transparency mask beside the picture
    int32_t m_nMirrorWidth;   // dots; 0 or the width of the cells mirrored left-right in place
    int32_t m_nMirrorHeight;  // dots; 0 or the height of the cells mirrored top-bottom
    int32_t m_nWidth;         // dots, of a blank surface
    int32_t m_nHeight;
};

// Surfaces of g_EditorPictures, one per row of EditorPictureTable.
constexpr int kEditorPictureCount = 33;
// Rows whose path the load takes from the project: the stage's first background and the world
// map's background picture. A picture missing there is no failure.
constexpr int kStageBackPicture = 0;
constexpr int kWorldBackPicture = 23;
// The world map's chips (5 graphics of 32 × 32 a row) and its event graphics.
constexpr int kWorldChipPicture = 24;
constexpr int kWorldEventPicture = 25;
// Blank surfaces the load composes from the sheets.
constexpr int kBlockSheetPicture = 1;
constexpr int kItemSheetPicture = 18;
constexpr int kShotSheetPicture = 20;
constexpr int kMarkSheetPicture = 22;
constexpr int kComposedBlocks = 28;
constexpr int kComposedCharas = 29;
constexpr int kComposedItems = 30;
constexpr int kComposedShots = 31;
constexpr int kComposedMarks = 32;

// Rows 0 and 23 keep the path the load chose.
extern EditorPictureRow EditorPictureTable[kEditorPictureCount];

// Loads surface `index` from its row: 1 loaded, 0 failed (the loader has shown its message).
int LoadEditorPicture(cDib* pictures, int index);
// Fills the blank surfaces 28 to 32 from the loaded sheets.
void ComposeEditorPictures(cDib* pictures);
