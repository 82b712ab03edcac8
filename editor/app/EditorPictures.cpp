// The pictures the editor draws with: the table of sheets it loads and the surfaces it composes.
#include "editor/app/EditorPictures.h"

#include <cstring>

namespace {

// Describes the editor's pictures in a table, loads them one at a time by table index, and
// composes five further surfaces from the loaded sheets. Two compile-time helpers build the rows,
// one for bitmap files and one for blank surfaces. A picture has the same index in the table and
// in the caller's array, so table order and the picture constants must agree. Composition reads
// the sheets and draws into the blank surfaces, so both must be loaded before it runs.
constexpr EditorPictureRow Sheet(const char* path, int32_t mask, int32_t mirrorWidth)
{
    EditorPictureRow row{};
    // The terminator is not copied; it comes from the zeroed row, so a path must be shorter than
    // m_szPath.
    for (int i = 0; path[i]; ++i)
        row.m_szPath[i] = path[i];
    row.m_bMask = mask;
    row.m_nMirrorWidth = mirrorWidth;
    return row;
}

// The path "E" marks a row without a file. 256 by 480 holds 8 columns and 15 rows of 32-dot cells,
// the grid the composed surfaces use.
constexpr EditorPictureRow Blank()
{
    EditorPictureRow row = Sheet("E", 1, 0);
    row.m_nDepth = 8;
    row.m_nWidth = 256;
    row.m_nHeight = 480;
    return row;
}

constexpr int kCell = 32;
constexpr int kShotCell = 16;

} // namespace

// Character sheet n sits at index 2n and its mirrored copy at 2n + 1, so sheet 3 is at 6 and 7.
// ComposeEditorPictures computes these indexes, so a row inserted earlier would shift them.
EditorPictureRow EditorPictureTable[kEditorPictureCount] = {
    Sheet("bmp\\Back.bmp", 0, 0),
    Sheet("bmp\\Block.bmp", 0, 0),
    Sheet("bmp\\Character1.bmp", 1, 0), Sheet("bmp\\Character1.bmp", 1, 32),
    Sheet("bmp\\Character2.bmp", 1, 0), Sheet("bmp\\Character2.bmp", 1, 32),
    Sheet("bmp\\Character3.bmp", 1, 0), Sheet("bmp\\Character3.bmp", 1, 32),
    Sheet("bmp\\Character4.bmp", 1, 0), Sheet("bmp\\Character4.bmp", 1, 32),
    Sheet("bmp\\Character5.bmp", 1, 0), Sheet("bmp\\Character5.bmp", 1, 32),
    Sheet("bmp\\Character6.bmp", 1, 0), Sheet("bmp\\Character6.bmp", 1, 32),
    Sheet("bmp\\Character7.bmp", 1, 0), Sheet("bmp\\Character7.bmp", 1, 32),
    Sheet("bmp\\Character8.bmp", 1, 0), Sheet("bmp\\Character8.bmp", 1, 32),
    Sheet("bmp\\Item.bmp", 1, 0),
    Sheet("bmp\\Item_Mini.bmp", 1, 0),
    Sheet("bmp\\Shot.bmp", 1, 0), Sheet("bmp\\Shot.bmp", 1, 16),
    Sheet("bmp\\Mark.bmp", 1, 0),
    Sheet("bmp\\WorldBack.bmp", 0, 0),
    Sheet("bmp\\WorldMapChip.bmp", 1, 0),
    Sheet("bmp\\WorldEvent.bmp", 1, 0),
    Sheet("bmp\\Symbol.bmp", 1, 0),
    Sheet("bmp\\Accessory.bmp", 1, 0),
    Blank(), Blank(), Blank(), Blank(), Blank(),
};

int LoadEditorPicture(cDib* pictures, int index)
{
    // The index is not checked; it must be from 0 to kEditorPictureCount - 1.
    const EditorPictureRow& row = EditorPictureTable[index];
    // The loader makes a blank surface of the row's size for an empty path.
    const char* path = std::strcmp(row.m_szPath, "E") == 0 ? "" : row.m_szPath;
    return pictures[index].LoadBmp(path, row.m_bMask != 0, row.m_nMirrorWidth, row.m_nMirrorHeight,
                                   row.m_nDepth, row.m_nWidth, row.m_nHeight);
}

void ComposeEditorPictures(cDib* pictures)
{
    const cDib& blocks = pictures[kBlockSheetPicture];
    // No clear comes first here, unlike the three surfaces below that are pieced together from
    // strips or cells.
    pictures[kComposedBlocks].Blt(0, 0, blocks.GetWidth(), blocks.GetHeight(), blocks, 0, 0, 0);

    // The first column of each character sheet, side by side.
    cDib& charas = pictures[kComposedCharas];
    charas.Clear(COLORREF(0));
    for (int j = 0; j < 8; ++j) {
        // Picks the unmirrored sheets only: j = 0 gives index 2, j = 7 gives index 16.
        const cDib& sheet = pictures[2 * j + 2];
        charas.Blt(kCell * j, 0, kCell, sheet.GetHeight(), sheet, 0, 0, 0);
    }

    // Every other column of the item sheet.
    cDib& items = pictures[kComposedItems];
    const cDib& itemSheet = pictures[kItemSheetPicture];
    items.Clear(COLORREF(0));
    // The source steps 64 dots while the target steps 32: j = 3 copies from x 192 to x 96.
    for (int j = 0; j < 8; ++j)
        items.Blt(kCell * j, 0, kCell, itemSheet.GetHeight(), itemSheet, 2 * kCell * j, 0, 0);

    // The first 30 shots of the first four columns, centred in 32-dot cells two columns wide.
    cDib& shots = pictures[kComposedShots];
    const cDib& shotSheet = pictures[kShotSheetPicture];
    shots.Clear(COLORREF(0));
    // Each source column j fills two target columns of 15 shots, and the 8-dot offset centres 16
    // dots in 32. For j = 1, k = 16 the shot at (32, 256) goes to x = 32 + 64 + 8 = 104, y = 32 +
    // 8 = 40.
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 30; ++k)
            shots.Blt(kCell * (k / 15) + 2 * kCell * j + 8, kCell * (k % 15) + 8, kShotCell, kShotCell,
                      shotSheet, kCell * j, kShotCell * k, 0);

    const cDib& marks = pictures[kMarkSheetPicture];
    pictures[kComposedMarks].Blt(0, 0, marks.GetWidth(), marks.GetHeight(), marks, 0, 0, 0);
}
