// The one way every editor window draws a block, character or item entry, and the cell grid.
#pragma once

#include "common/Dib.h"
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"

// Object kinds of DrawObjectImage.
enum { kObjectBlock = 0, kObjectChara = 1, kObjectItem = 2 };

// Colour of the cell grid (COLORREF).
constexpr COLORREF kGridColor = 0xFFFFFF;
// Dots of one cell side.
constexpr int kObjectCellDots = 32;

// Draws the picture of graphic kind (0 block sheet, 1 character sheets, 2 item sheet, 3 icon
// sheet, 4 character-exclusive bitmap) and number g into the 32 × 32 cell at (x, y) of the
// surface, or into its upper right 16 × 16 quarter when small; then the mark when markOn.
// g 0 draws nothing. A character record (or null for a palette picture) gives the facing and
// the animation offsets. Pictures come from g_EditorPictures and g_CharaExcPictures; a sheet
// slot or picture that is not loaded draws nothing.
void DrawObjectImage(cDib& surface, int x, int y, int objectKind, int graphicKind, int g, int frame,
                     const cEdChara* chara, int markOn, int mark, int small);
void DrawBlockImage(cDib& surface, int x, int y, const cEdBlock& block, int small);
void DrawCharaImage(cDib& surface, int x, int y, const cEdChara& chara, int small);
void DrawItemImage(cDib& surface, int x, int y, const cEdItem& item, int small);
// The lines of the 32 × 32 cell grid over width × height dots, in kGridColor.
void DrawGrid(cDib& surface, int width, int height);
