// The one way every editor window draws a block, character or item entry, and the cell grid.
#include "editor/app/ObjectImage.h"

#include "editor/app/EditorGlobals.h"

#include <algorithm>

namespace {

// Draws one entry into a 32-dot cell by turning its graphic number into a source position on a
// loaded sheet. DrawObjectImage picks a helper by graphic kind and then lays the mark on top; the
// block, character and item functions just pass it their record's fields. On most sheets the
// number runs down the columns, but for character sheets it picks a sheet pair and a row, and the
// frame picks the column. The pictures must be loaded beforehand, since an unloaded one is
// skipped.
constexpr int kObjectImageCell = kObjectCellDots;
constexpr int kHalf = kObjectImageCell / 2;
constexpr int kSheetRows = 15;         // graphic g: column g ÷ 15, row g mod 15
constexpr int kIconRows = 30;
constexpr int kFirstCharaSheet = 2;    // pictures 2 + 2k (as stored) and 3 + 2k (mirrored)
constexpr int kCharaSheetPairs = 8;
constexpr int kMirroredFrames = 20;    // palette pictures take frames from 20 on mirrored
constexpr int kItemMiniSheet = 19;
constexpr int kIconSheet = kShotSheetPicture;
constexpr int kCharaExcCells = 16;     // cells of one row of a character-exclusive bitmap

bool Loaded(const cDib& picture) { return picture.GetDC() != nullptr; }

void CopyCell(cDib& surface, int x, int y, const cDib& picture, int sx, int sy, int small)
{
    if (!Loaded(picture))
        return;
    // Small shrinks the whole source cell into the upper right quarter: a cell at (64, 32) is
    // drawn at (80, 32), 16 dots a side.
    if (small)
        surface.StretchBlt(x + kHalf, y, kHalf, kHalf, picture, sx, sy, kObjectImageCell, kObjectImageCell, 0);
    else
        surface.Blt(x, y, kObjectImageCell, kObjectImageCell, picture, sx, sy, 0);
}

// The frames a character's switched-on special states add, from its animation set.
int AnimeOffset(const cEdChara& chara)
{
    const int set = chara.m_sAnimeSet;
    // A character without a valid animation set gets no shift.
    if (set < 0 || size_t(set) >= g_Database.m_vAnimeSets.size())
        return 0;
    const cEdAnimeSet& anime = g_Database.m_vAnimeSets.At(set);
    // The shifts add up: with invincible 2 and fly 4 both switched on, the frame moves by 6.
    int offset = 0;
    if (chara.m_cInvincible)
        offset += anime.m_nInvincibleShift;
    if (chara.m_bBlock)
        offset += anime.m_nBlockShift;
    if (chara.m_cFly)
        offset += anime.m_nFlyShift;
    return offset;
}

// Sheets beyond the eight loaded pairs draw from the last one.
int CharaSheetPair(int g) { return std::clamp(g / kSheetRows, 0, kCharaSheetPairs - 1); }

void DrawCharaSheet(cDib& surface, int x, int y, int g, int frame, const cEdChara* chara, int small)
{
    // Graphic 37 is in pair 2, so first is picture 6, its mirror is 7, and row 7 gives sy 224.
    const int first = kFirstCharaSheet + 2 * CharaSheetPair(g);
    const int sy = kObjectImageCell * (g % kSheetRows);
    if (chara) {
        // With a record, the facing alone chooses the sheet, and frames from 20 on are not treated
        // as mirrored.
        const int shifted = frame + AnimeOffset(*chara);
        CopyCell(surface, x, y, g_EditorPictures[first + (chara->m_bFacingRight ? 1 : 0)], kObjectImageCell * shifted, sy, small);
        return;
    }
    // Without a record, frame 22 means cell 2 of the mirrored sheet: 704 - 640 gives sx 64.
    if (frame >= kMirroredFrames)
        CopyCell(surface, x, y, g_EditorPictures[first + 1], kObjectImageCell * frame - kObjectImageCell * kMirroredFrames, sy, small);
    else
        CopyCell(surface, x, y, g_EditorPictures[first], kObjectImageCell * frame, sy, small);
}

void DrawItemSheet(cDib& surface, int x, int y, int g, int small)
{
    // The mini sheet holds pictures already 16 dots high, so they are copied unscaled: graphic 17
    // is at (32, 32).
    if (small) {
        const cDib& mini = g_EditorPictures[kItemMiniSheet];
        if (Loaded(mini))
            surface.Blt(x + kHalf, y, kHalf, kHalf, mini, kObjectImageCell * (g / kSheetRows), kHalf * (g % kSheetRows), 0);
        return;
    }
    // Columns here are 64 dots apart, twice the cell width, so graphic 17 is at (64, 64).
    const cDib& sheet = g_EditorPictures[kItemSheetPicture];
    if (Loaded(sheet))
        surface.Blt(x, y, kObjectImageCell, kObjectImageCell, sheet, 2 * kObjectImageCell * (g / kSheetRows), kObjectImageCell * (g % kSheetRows), 0);
}

void DrawIcon(cDib& surface, int x, int y, int g, const cEdChara* chara, int small)
{
    // Icons are 16 dots high, 30 to a column: graphic 35 is at (32, 80).
    const int sx = kObjectImageCell * (g / kIconRows), sy = kHalf * (g % kIconRows);
    if (small) {
        const cDib& sheet = g_EditorPictures[kIconSheet];
        // Halves the icon to 8 dots; the offsets 20 and 4 centre it in the upper right quarter.
        if (Loaded(sheet))
            surface.StretchBlt(x + 20, y + 4, 8, 8, sheet, sx, sy, kHalf, kHalf, 0);
        return;
    }
    const cDib& sheet = g_EditorPictures[kIconSheet + (chara && chara->m_bFacingRight ? 1 : 0)];
    if (Loaded(sheet))
        surface.Blt(x + 8, y + 8, kHalf, kHalf, sheet, sx, sy, 0);
}

void DrawCharaExc(cDib& surface, int x, int y, int g, int frame, const cEdChara* chara, int small)
{
    if (g < 0 || size_t(g) >= g_Database.m_vBmpCharaExcs.size())
        return;
    // Each bitmap has two slots, the second for facing right: bitmap 3 uses 6 and 7. The picture
    // list is checked apart from the database because their lengths may differ.
    const int slot = 2 * g + (chara && chara->m_bFacingRight ? 1 : 0);
    if (size_t(slot) >= g_CharaExcPictures.size())
        return;
    const cDib& picture = g_CharaExcPictures.At(slot);
    if (!Loaded(picture))
        return;
    const cEdBmpCharaExc& entry = g_Database.m_vBmpCharaExcs.At(g);
    // A giant size outside 1..16 would divide by zero or leave no cell per row.
    const int n = entry.m_bGiant ? std::clamp(int(entry.m_nGiantScale), 1, kCharaExcCells) : 1;
    // With a giant scale of 3, a row holds 5 pictures of 96 dots, so frame 7 is at (192, 96).
    const int perRow = kCharaExcCells / n;
    // Negative shifts could take the frame below 0 and the source position off the bitmap, so it
    // stops at 0.
    const int shifted = std::max(0, frame + (chara ? AnimeOffset(*chara) : 0));
    const int side = kObjectImageCell * n;
    const int sx = side * (shifted % perRow), sy = side * (shifted / perRow);
    if (small)
        surface.StretchBlt(x + kHalf, y, kHalf, kHalf, picture, sx, sy, side, side, 0);
    else if (n > 1)
        surface.StretchBlt(x, y, kObjectImageCell, kObjectImageCell, picture, sx, sy, side, side, 0);
    else
        surface.Blt(x, y, kObjectImageCell, kObjectImageCell, picture, sx, sy, 0);
}

} // namespace

void DrawObjectImage(cDib& surface, int x, int y, int objectKind, int graphicKind, int g, int frame,
                     const cEdChara* chara, int markOn, int mark, int small)
{
    (void)objectKind;
    // Returns before the mark too, so an entry without a graphic shows no mark.
    if (g == 0)
        return;
    switch (graphicKind) {
    case 0:
        CopyCell(surface, x, y, g_EditorPictures[kBlockSheetPicture], kObjectImageCell * (g / kSheetRows), kObjectImageCell * (g % kSheetRows),
                 small);
        break;
    case 1: DrawCharaSheet(surface, x, y, g, frame, chara, small); break;
    case 2: DrawItemSheet(surface, x, y, g, small); break;
    case 3: DrawIcon(surface, x, y, g, chara, small); break;
    case 4: DrawCharaExc(surface, x, y, g, frame, chara, small); break;
    default: break;
    }
    // Drawn last to lie over the picture, and also when the graphic kind is unknown. Mark 0 is
    // drawn like any other; markOn alone decides.
    if (markOn)
        CopyCell(surface, x, y, g_EditorPictures[kMarkSheetPicture], kObjectImageCell * (mark / kSheetRows),
                 kObjectImageCell * (mark % kSheetRows), small);
}

void DrawBlockImage(cDib& surface, int x, int y, const cEdBlock& block, int small)
{
    // Blocks pass no character, so a character graphic follows the palette rule for mirrored
    // frames.
    DrawObjectImage(surface, x, y, kObjectBlock, block.m_cGraphicKind, block.m_sGraphic, block.m_sFrame, nullptr,
                    block.m_cMarkDisplay, block.m_sMark, small);
}

void DrawCharaImage(cDib& surface, int x, int y, const cEdChara& chara, int small)
{
    // The record's frame shift is the base frame, to which the animation offsets are added.
    DrawObjectImage(surface, x, y, kObjectChara, chara.m_cGraphicKind, chara.m_sGraphic, chara.m_sFrameShift, &chara,
                    chara.m_cMarkDisplay, chara.m_sMark, small);
}

void DrawItemImage(cDib& surface, int x, int y, const cEdItem& item, int small)
{
    DrawObjectImage(surface, x, y, kObjectItem, item.m_cGraphicKind, item.m_sGraphic, item.m_sFrame, nullptr,
                    item.m_cMarkDisplay, item.m_sMark, small);
}

void DrawGrid(cDib& surface, int width, int height)
{
    surface.Grid(0, 0, width, height, kObjectImageCell, kObjectImageCell, kGridColor);
}
