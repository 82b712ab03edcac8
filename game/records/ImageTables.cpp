// The image, font and digit tables of the game and the base links of derived surfaces.
#include "game/records/ImageTables.h"

#include "game/records/GameGlobals.h"

#include <cstring>

namespace {

// One row of the image table: the values that differ per entry (palette conversion and mirror
// cell height are 0 everywhere).
struct ImageRow {
    const char* path;
    // These columns go into ImageDesc under other names: sys becomes nDDMemType, tex nMemType and
    // ddOnly bDeferred. base is not copied at all; ImageBaseEntry reads it straight from the row.
    int key, sys, tex, ddOnly, optional, mirrorWidth, blankWidth, blankHeight, base;
};

// A row's position is its image number, so a row put in the middle shifts every later one and
// needs the base column and the ImageEntry names changed with it. A missing row would still
// compile: the last entry would then have a null path, which CopyText cannot read, and a base of 0
// instead of -1. Every base is itself a row with base -1, so links are one step deep: the system
// copies 22 and 23 both name 4, not each other or 5.
const ImageRow kImageRows[kImageCount] = {
    {"bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Block.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Block.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 2},
    {"bmp\\Character1.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Character1.bmp", 1, 0, 0, 1, 0, 32, 0, 0, 4},
    {"bmp\\Character2.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"bmp\\Character2.bmp", 1, 0, 0, 1, 1, 32, 0, 0, 6},
    {"bmp\\Character3.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"bmp\\Character3.bmp", 1, 0, 0, 1, 1, 32, 0, 0, 8},
    {"bmp\\Character4.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"bmp\\Character4.bmp", 1, 0, 0, 1, 1, 32, 0, 0, 10},
    {"bmp\\Character5.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"bmp\\Character5.bmp", 1, 0, 0, 1, 1, 32, 0, 0, 12},
    {"bmp\\Character6.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"bmp\\Character6.bmp", 1, 0, 0, 1, 1, 32, 0, 0, 14},
    {"bmp\\Character7.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"bmp\\Character7.bmp", 1, 0, 0, 1, 1, 32, 0, 0, 16},
    {"bmp\\Character8.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"bmp\\Character8.bmp", 1, 0, 0, 1, 1, 32, 0, 0, 18},
    {"bmp\\Shot.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Shot.bmp", 1, 0, 0, 1, 0, 16, 0, 0, 20},
    {"bmp\\Character1.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 4},
    {"bmp\\Character1.bmp", 1, 1, 0, 1, 0, 32, 0, 0, 4},
    {"bmp\\Character2.bmp", 1, 1, 0, 1, 1, 0, 0, 0, 6},
    {"bmp\\Character2.bmp", 1, 1, 0, 1, 1, 32, 0, 0, 6},
    {"bmp\\Character3.bmp", 1, 1, 0, 1, 1, 0, 0, 0, 8},
    {"bmp\\Character3.bmp", 1, 1, 0, 1, 1, 32, 0, 0, 8},
    {"bmp\\Character4.bmp", 1, 1, 0, 1, 1, 0, 0, 0, 10},
    {"bmp\\Character4.bmp", 1, 1, 0, 1, 1, 32, 0, 0, 10},
    {"bmp\\Character5.bmp", 1, 1, 0, 1, 1, 0, 0, 0, 12},
    {"bmp\\Character5.bmp", 1, 1, 0, 1, 1, 32, 0, 0, 12},
    {"bmp\\Character6.bmp", 1, 1, 0, 1, 1, 0, 0, 0, 14},
    {"bmp\\Character6.bmp", 1, 1, 0, 1, 1, 32, 0, 0, 14},
    {"bmp\\Character7.bmp", 1, 1, 0, 1, 1, 0, 0, 0, 16},
    {"bmp\\Character7.bmp", 1, 1, 0, 1, 1, 32, 0, 0, 16},
    {"bmp\\Character8.bmp", 1, 1, 0, 1, 1, 0, 0, 0, 18},
    {"bmp\\Character8.bmp", 1, 1, 0, 1, 1, 32, 0, 0, 18},
    {"bmp\\Shot.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 20},
    {"bmp\\Shot.bmp", 1, 1, 0, 1, 0, 16, 0, 0, 20},
    {"bmp\\Item.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Item.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 40},
    {"bmp\\Item_Mini.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Mark.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Mark.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 43},
    {"bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\StatusWindow.bmp", 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Title.bmp", 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\GameMode.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"bmp\\Accessory.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Symbol.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Word.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\WorldMapChip.bmp", 1, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\WorldBack.bmp", 0, 1, 0, 0, 1, 0, 0, 0, -1},
    {"背景その1.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"背景その2.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"背景その3.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"背景その4.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"背景その5.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"背景その6.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"背景その7.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"背景その8.bmp", 1, 0, 0, 0, 1, 0, 0, 0, -1},
    {"E", 1, 1, 0, 0, 0, 0, 256, 960, -1},
    {"E", 1, 1, 0, 0, 0, 0, 256, 960, -1},
    {"E", 1, 1, 0, 0, 0, 0, 640, 480, -1},
    {"E", 0, 1, 0, 0, 0, 0, 640, 480, -1},
    {"E", 1, 0, 0, 0, 0, 0, 640, 480, -1},
    {"E", 1, 1, 0, 1, 0, 0, 640, 480, 67},
    {"E", 1, 0, 2, 0, 0, 0, 1024, 1024, -1},
    {"E", 1, 1, 1, 0, 0, 0, 1024, 1024, -1},
};

struct FontRow {
    // The four values that differ between the fonts; FillFontTable gives the rest as constants.
    // The largest font, for example, has height 30 in a cell of 32 by 32.
    int height, cellWidth, lineHeight, cache;
};

// Every font: face "ＭＳ ゴシック", natural width, colour 241, window 45, frame 1 in colour 240,
// symbols 50.
const FontRow kFontRows[kFontCount] = {{9, 10, 10, 2}, {16, 16, 16, 2}, {30, 32, 32, 0}};

// Copies at most size - 1 bytes, so "Block" into a 4-byte field becomes "Blo" and its terminator.
// The cut counts bytes, not characters, and may split a multi-byte one. size must be at least 1,
// since 0 would wrap round to a huge length.
void CopyText(char* target, std::size_t size, const char* text)
{
    std::strncpy(target, text, size - 1);
    // strncpy writes no terminator when the text fills the whole length it was given, so the last
    // byte is set here in every case.
    target[size - 1] = '\0';
}

} // namespace

// Writes all the entries from the constant rows, so a second call discards whatever was changed in
// the table since the first.
void FillImageTable(ImageDesc (&table)[kImageCount])
{
    for (int i = 0; i < kImageCount; ++i) {
        const ImageRow& row = kImageRows[i];
        ImageDesc& desc = table[i];
        // Starting from a fresh description keeps old values out of any field that the assignments
        // below do not set.
        desc = ImageDesc{};
        CopyText(desc.szPath, sizeof desc.szPath, row.path);
        desc.bColorKey = row.key;
        desc.nDDMemType = row.sys;
        desc.nMemType = row.tex;
        // In the rows this flag is set on exactly the entries that have a base, such as 3, 5 and
        // 68; a new derived row should keep the two columns in step.
        desc.bDeferred = row.ddOnly;
        desc.bPalIndex = 0;
        desc.bOptional = row.optional;
        desc.nMirrorWidth = row.mirrorWidth;
        desc.nMirrorHeight = 0;
        // The blank size is non-zero only for the "E" rows, which have no picture file to take a
        // size from; rows with a file leave both values at 0.
        desc.nBlankWidth = row.blankWidth;
        desc.nBlankHeight = row.blankHeight;
    }
}

void FillFontTable(FONTDESC (&table)[kFontCount])
{
    for (int i = 0; i < kFontCount; ++i) {
        FONTDESC& font = table[i];
        font = FONTDESC{};
        CopyText(font.szFace, sizeof font.szFace, "ＭＳ ゴシック");
        font.nWidth = 0;
        font.nHeight = kFontRows[i].height;
        font.nCellW = kFontRows[i].cellWidth;
        font.nCellH = kFontRows[i].lineHeight;
        font.nColorIndex = 241;
        // Window and letter pictures are given as image table positions, so they follow the enum
        // if the pictures are moved there.
        font.nWindowPicture = IMG_WINDOW;
        font.nFrameWidth = 1;
        font.nFrameColor = 240;
        font.nLetterPicture = IMG_SYMBOL;
        font.nFastFont = kFontRows[i].cache;
    }
}

// Gives the three digit entries the same content: a default description with the colour key
// switched on. No path or size is filled in here.
void FillDigitImageTable(ImageDesc (&table)[kFontCount])
{
    for (ImageDesc& desc : table) {
        desc = ImageDesc{};
        desc.bColorKey = 1;
    }
}

int ImageBaseEntry(int i)
{
    // The range test comes first so that a bad index never reaches the array. ImageBaseEntry(23)
    // gives 4, while 4 gives -1 for having no base and 71 gives -1 for lying past the end; a
    // caller cannot tell the last two apart.
    return i >= 0 && i < kImageCount ? kImageRows[i].base : -1;
}

void LinkImageSurfaces()
{
    for (int i = 0; i < kImageCount; ++i) {
        const int base = ImageBaseEntry(i);
        // Without this test a base of -1 would take an address before the array. Only addresses
        // are stored, so the order of the loop does not matter, and unmirrored copies are linked
        // through lpMirror as well: entry 3 points to entry 2.
        if (base >= 0)
            g_Surfaces[i].lpMirror = &g_Surfaces[base];
    }
}
