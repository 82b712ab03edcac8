// The pictures of the sample project, one painter per file.
#include "tools/projectgen/Pictures.h"

#include "tools/projectgen/Canvas.h"
#include "tools/projectgen/EditorPictures.h"
#include "tools/projectgen/PixelFont.h"
#include "tools/projectgen/ProjectFiles.h"
#include "tools/projectgen/SampleColours.h"
#include "tools/projectgen/Sprites.h"

#include <cstdio>
#include <string>

const char* const kExplosionPicture = "bmp\\effect\\Explosion.bmp";

namespace {

const char* const kBlendTable = "bmp\\hbt\\hbt00.dat";

constexpr int kCell = 32;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Sheets number their cells down 15 rows, then on in the next column.
constexpr int kSheetRows = 15;

int SheetX(int number, int columnWidth) { return number / kSheetRows * columnWidth; }
int SheetY(int number, int rowHeight) { return number % kSheetRows * rowHeight; }

// The palette shown as 16 × 16 swatches; its top-left pixel is entry 0, the transparent colour
// that the game takes from this file. A 16- or 32-bit display reads the colours from the pixels,
// one per entry: entry n at column n mod 16, row 8 + n / 16, laid over the swatches there.
cCanvas PaletteSwatches()
{
    cCanvas canvas(128, 128);
    for (int i = 0; i < kPaletteSize; ++i)
        canvas.FillRect(i % 16 * 8, i / 16 * 8, 8, 8, uint8_t(i));
    for (int i = 0; i < kPaletteSize; ++i)
        canvas.Put(i % 16, 8 + i / 16, uint8_t(i));
    return canvas;
}

cCanvas DebugPicture()
{
    cCanvas canvas(64, 16);
    canvas.FillRect(0, 0, 64, 16, Shade(kGrey, 3));
    DrawPixelText(canvas, 4, 4, "DEBUG", 1, Shade(kYellow, 12));
    return canvas;
}

cCanvas BlockSheet()
{
    cCanvas canvas(2 * kCell, kSheetRows * kCell);
    for (int block = kBlockGrass; block < kBlockCount; ++block)
        DrawBlock(canvas, SheetX(block, kCell), SheetY(block, kCell), BlockGraphic(block));
    return canvas;
}

// Character1: the hero in row 1 and the enemy in row 2 (graphic numbers 1 and 2), each with
// its four frames and the four brighter ones beside them.
cCanvas CharacterSheet()
{
    cCanvas canvas(2 * kCharaFrameCount * kCell, kSheetRows * kCell);
    for (int frame = 0; frame < kCharaFrameCount; ++frame)
        for (int bright = 0; bright < 2; ++bright) {
            const int x = (frame + bright * kInvincibleShift) * kCell;
            DrawHero(canvas, x, kCell, CharaFrame(frame), bright != 0);
            DrawEnemy(canvas, x, 2 * kCell, CharaFrame(frame), bright != 0);
        }
    return canvas;
}

// Character2 to Character8 hold nothing yet: one empty cell keeps them loadable.
cCanvas EmptyCharacterSheet() { return cCanvas(kCell, kCell); }

// The shot file holds 16 × 16 cells, two frames side by side in each 32-dot column.
cCanvas ShotSheet()
{
    cCanvas canvas(4 * kCell, 2 * kSheetRows * 16);
    for (int shot = kShotFireball; shot < kShotCount; ++shot)
        for (int frame = 0; frame < 2; ++frame)
            DrawShot(canvas, shot / 30 * kCell + 16 * frame, shot % 30 * 16, ShotGraphic(shot), frame);
    return canvas;
}

cCanvas ItemSheet()
{
    cCanvas canvas(2 * 2 * kCell, kSheetRows * kCell);
    for (int item = kItemCoin; item < kItemCount; ++item)
        for (int frame = 0; frame < 2; ++frame)
            DrawItem(canvas, SheetX(item, 2 * kCell) + frame * kCell, SheetY(item, kCell), ItemGraphic(item), frame,
                     kCell);
    return canvas;
}

cCanvas SmallItemSheet()
{
    cCanvas canvas(2 * kCell, kSheetRows * 16);
    for (int item = kItemCoin; item < kItemCount; ++item)
        DrawItem(canvas, SheetX(item, kCell), SheetY(item, 16), ItemGraphic(item), 0, 16);
    return canvas;
}

cCanvas MarkSheet()
{
    cCanvas canvas(2 * kCell, kSheetRows * kCell);
    for (int mark = 0; mark < kMarkCount; ++mark)
        DrawMark(canvas, SheetX(mark, kCell), SheetY(mark, kCell), mark);
    return canvas;
}

// Text windows take the top-left part of this picture as their background.
cCanvas WindowPicture()
{
    cCanvas canvas(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        canvas.FillRect(0, y, kScreenWidth, 1, Shade(kBlue, 5 - y * 4 / kScreenHeight));
    return canvas;
}

cCanvas StatusWindowPicture()
{
    cCanvas canvas(kScreenWidth, 20);
    canvas.FillRect(0, 0, kScreenWidth, 20, Shade(kGrey, 2));
    canvas.FillRect(0, 0, kScreenWidth, 1, Shade(kGrey, 7));
    canvas.FillRect(0, 19, kScreenWidth, 1, Shade(kGrey, 0));
    return canvas;
}

// The title screen: sky, the game's name, and the hero and the enemy on a strip of ground.
// The menu is drawn over it from (192, 240) on.
cCanvas TitlePicture()
{
    cCanvas canvas(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        canvas.FillRect(0, y, kScreenWidth, 1, Shade(kSky, 5 + y * 7 / kScreenHeight));
    DrawBlock(canvas, 40, 200, kBlockCloud);
    DrawBlock(canvas, 520, 170, kBlockCloud);
    DrawBlock(canvas, 560, 250, kBlockCloud);
    const char* name = "SAMPLE ACTION";
    const int width = PixelTextWidth(name, 6);
    DrawShadowedText(canvas, (kScreenWidth - width) / 2 + 3, 83, name, 6, Shade(kBlue, 2), Shade(kBlue, 2));
    DrawOutlinedText(canvas, (kScreenWidth - width) / 2, 80, name, 6, Shade(kYellow, 11), kOutline);
    for (int x = 0; x < kScreenWidth; x += kCell) {
        DrawBlock(canvas, x, 416, kBlockGrass);
        DrawBlock(canvas, x, 448, kBlockDirt);
    }
    DrawHero(canvas, 80, 352, kFrameWalk1, false, 4);
    DrawEnemy(canvas, 496, 352, kFrameStand, false, 4);
    return canvas;
}

// The title menu as pictures: one 32-dot strip per title action, in action order.
cCanvas GameModePicture()
{
    static const char* const kActions[] = {"NEW GAME", "CONTINUE", "CHALLENGE", "FREE PLAY",
                                           "REPLAY",   "OPTION",   "QUIT"};
    cCanvas canvas(192, 32 * 7);
    int row = 0;
    for (const char* action : kActions)
        DrawOutlinedText(canvas, 8, 32 * row++ + 5, action, 3, Shade(kGrey, 15), kOutline);
    return canvas;
}

// Small pictures of the screens, at the places the scenes take them from.
cCanvas AccessoryPicture()
{
    cCanvas canvas(128, 208);
    // Large cursor, text-menu arrow and the parked arrow of a parent menu.
    DrawArrow(canvas, 4, 4, 24, Shade(kYellow, 10));
    canvas.Outline(0, 0, 32, 32, kOutline);
    DrawArrow(canvas, 66, 2, 12, Shade(kGrey, 15));
    DrawArrow(canvas, 82, 2, 12, Shade(kGrey, 8));
    // The icons of the stage's status bar, 16 × 16 each: total score, stage score, HP, SP, lives.
    DrawStar(canvas, 0, 32, 1, true);
    DrawStar(canvas, 16, 32, 1, false);
    DrawHeart(canvas, 32, 32, 1);
    DrawPixelText(canvas, 51, 33, "P", 2, Shade(kSky, 12));
    DrawHero(canvas, 64, 32, kFrameStand, false, 1);
    // The life mark and the mark of a new record.
    DrawHeart(canvas, 0, 48, 1);
    DrawStar(canvas, 16, 48, 1, false);
    // The walker of the world map: down, up, left and right, two steps each.
    DrawHero(canvas, 0, 64, kFrameStand, false);
    DrawHero(canvas, 32, 64, kFrameWalk1, false);
    DrawHero(canvas, 64, 64, kFrameStand, false);
    DrawHero(canvas, 96, 64, kFrameWalk2, false);
    DrawHero(canvas, 64, 96, kFrameStand, false);
    DrawHero(canvas, 96, 96, kFrameWalk1, false);
    cCanvas right(64, 32);
    DrawHero(right, 0, 0, kFrameStand, false);
    DrawHero(right, 32, 0, kFrameWalk1, false);
    canvas.OverlayMirrored(0, 96, right, 0, 0, 32, 32);
    canvas.OverlayMirrored(32, 96, right, 32, 0, 32, 32);
    // Gauges: background, bar, low bar, the part lost and the part gained; HP from x 0, SP from
    // x 64, one row every 16 dots from 128. The gauges above characters take the top 2 dots of
    // a row; the status bar takes the first three rows whole (50 × 16).
    const uint8_t rows[2][5] = {
        {Shade(kGrey, 2), Shade(kGreen, 10), Shade(kRed, 9), Shade(kOrange, 10), Shade(kGreen, 14)},
        {Shade(kGrey, 2), Shade(kSky, 10), Shade(kPurple, 10), Shade(kOrange, 10), Shade(kSky, 14)},
    };
    for (int gauge = 0; gauge < 2; ++gauge)
        for (int row = 0; row < 5; ++row)
            canvas.FillRect(gauge * 64, 128 + 16 * row, 50, row < 3 ? 16 : 2, rows[gauge][row]);
    return canvas;
}

// The symbols a..z that texts may show, 16 × 16 each; e is the menu cursor.
cCanvas SymbolPicture()
{
    cCanvas canvas(26 * 16, 16);
    DrawHeart(canvas, 0, 0, 1);
    DrawStar(canvas, 16, 0, 1, false);
    DrawItem(canvas, 32, 0, kItemCoin, 0, 16);
    for (int letter = 3; letter < 26; ++letter) {
        const int x = letter * 16;
        if (letter == 'e' - 'a') {
            DrawArrow(canvas, x + 2, 2, 12, Shade(kGrey, 15));
            continue;
        }
        canvas.FillRect(x + 1, 1, 14, 14, Shade(kBlue, 7));
        canvas.FrameRect(x + 1, 1, 14, 14, kOutline);
        const char glyph[2] = {char('A' + letter), 0};
        DrawPixelText(canvas, x + 6, 5, glyph, 1, Shade(kGrey, 15));
    }
    return canvas;
}

// The banner words of the stage scene at their fixed places, and the stage-number digits.
cCanvas WordPicture()
{
    struct Word {
        const char* text;
        int x, y, w;
        uint8_t colour;
    };
    const Word words[] = {
        {"STAGE", 0, 0, 128, Shade(kGrey, 15)},     {"READY", 160, 0, 80, Shade(kYellow, 11)},
        {"REPLAY", 0, 32, 128, Shade(kSky, 11)},    {"CLEAR", 0, 64, 128, Shade(kYellow, 11)},
        {"GAME OVER", 0, 96, 144, Shade(kRed, 10)},
    };
    cCanvas canvas(320, 160);
    for (const Word& word : words)
        DrawShadowedText(canvas, word.x + (word.w - 1 - PixelTextWidth(word.text, 3)) / 2, word.y + 5, word.text, 3,
                         word.colour, kOutline);
    for (int digit = 0; digit < 10; ++digit) {
        const char text[2] = {char('0' + digit), 0};
        DrawShadowedText(canvas, digit * kCell + 8, 128 + 5, text, 3, Shade(kGrey, 15), kOutline);
    }
    return canvas;
}

// Map chips, 32 × 32; the world map's chip kinds 0..4 cannot be walked on, 5..9 can.
void DrawWater(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kCell, kCell, Shade(kBlue, 8));
    for (int wave = 0; wave < 4; ++wave)
        canvas.FillRect(x + (wave % 2) * 12 + 4, y + wave * 8 + 3, 10, 2, Shade(kBlue, 12));
}

void DrawMountain(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kCell, kCell, Shade(kGreen, 8));
    for (int row = 0; row < 26; ++row)
        canvas.FillRect(x + 16 - row / 2 - 2, y + 4 + row, row + 4, 1, row < 8 ? Shade(kGrey, 14) : Shade(kGrey, 7));
}

void DrawTree(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kCell, kCell, Shade(kGreen, 8));
    canvas.FillRect(x + 14, y + 20, 4, 10, Shade(kBrown, 5));
    canvas.FillEllipse(x + 5, y + 2, 22, 22, Shade(kGreen, 4));
}

void DrawRock(cCanvas& canvas, int x, int y) { DrawBlock(canvas, x, y, kBlockStone); }

void DrawWall(cCanvas& canvas, int x, int y) { DrawBlock(canvas, x, y, kBlockBrick); }

void DrawMeadow(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kCell, kCell, Shade(kGreen, 8));
    canvas.FillRect(x + 6, y + 8, 2, 3, Shade(kGreen, 11));
    canvas.FillRect(x + 22, y + 20, 2, 3, Shade(kGreen, 11));
}

void DrawPath(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kCell, kCell, Shade(kBrown, 10));
    canvas.FillRect(x + 10, y + 12, 3, 2, Shade(kBrown, 7));
}

void DrawSand(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kCell, kCell, Shade(kYellow, 12));
    canvas.FillRect(x + 20, y + 6, 2, 2, Shade(kYellow, 8));
}

void DrawBridge(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kCell, kCell, Shade(kBlue, 8));
    for (int plank = 0; plank < 4; ++plank)
        canvas.FillRect(x + 2, y + plank * 8 + 1, 28, 6, Shade(kBrown, 8));
}

void DrawFlowers(cCanvas& canvas, int x, int y)
{
    DrawMeadow(canvas, x, y);
    canvas.FillRect(x + 6, y + 6, 3, 3, Shade(kPink, 11));
    canvas.FillRect(x + 20, y + 12, 3, 3, Shade(kYellow, 12));
    canvas.FillRect(x + 10, y + 22, 3, 3, Shade(kPink, 11));
}

using ChipPainter = void (*)(cCanvas&, int, int);
const ChipPainter kChips[] = {DrawWater, DrawMountain, DrawTree, DrawRock, DrawWall,
                              DrawMeadow, DrawPath, DrawSand, DrawBridge, DrawFlowers};
constexpr int kChipsPerRow = 5;

cCanvas WorldMapChipPicture()
{
    cCanvas canvas(kChipsPerRow * kCell, 2 * kCell);
    int chip = 0;
    for (ChipPainter paint : kChips) {
        paint(canvas, chip % kChipsPerRow * kCell, chip / kChipsPerRow * kCell);
        ++chip;
    }
    return canvas;
}

// Event graphics by row: a world (a flag that turns blue once cleared), a road stone and a gate;
// the right column is the cleared look.
cCanvas WorldEventPicture()
{
    cCanvas canvas(2 * kCell, 3 * kCell);
    DrawItem(canvas, 0, 0, kItemGoal, 0, kCell);
    DrawItem(canvas, kCell, 0, kItemGoal, 1, kCell);
    canvas.Recolour(kCell, 0, kCell, kCell, Shade(kRed, 8), Shade(kBlue, 9));
    for (int cleared = 0; cleared < 2; ++cleared) {
        const int x = cleared * kCell;
        canvas.FillEllipse(x + 8, kCell + 8, 16, 16, kOutline);
        canvas.FillEllipse(x + 9, kCell + 9, 14, 14, cleared ? Shade(kYellow, 11) : Shade(kGrey, 10));
        DrawBlock(canvas, x, 2 * kCell, kBlockBrick);
        if (cleared)
            canvas.FillRect(x + 10, 2 * kCell + 8, 12, 24, kTransparent);
    }
    return canvas;
}

cCanvas ExplosionPicture()
{
    cCanvas canvas(4 * kCell, kCell);
    for (int frame = 0; frame < 4; ++frame)
        DrawExplosion(canvas, frame * kCell, 0, frame);
    return canvas;
}

struct Picture {
    const char* path;
    cCanvas (*paint)();
};

const Picture kPictures[] = {
    {"bmp\\plt\\Palette.bmp", PaletteSwatches},
    {"bmp\\plt\\Palette2.bmp", PaletteSwatches},
    {"bmp\\Debug.bmp", DebugPicture},
    {"bmp\\Block.bmp", BlockSheet},
    {"bmp\\Character1.bmp", CharacterSheet},
    {"bmp\\Character2.bmp", EmptyCharacterSheet},
    {"bmp\\Character3.bmp", EmptyCharacterSheet},
    {"bmp\\Character4.bmp", EmptyCharacterSheet},
    {"bmp\\Character5.bmp", EmptyCharacterSheet},
    {"bmp\\Character6.bmp", EmptyCharacterSheet},
    {"bmp\\Character7.bmp", EmptyCharacterSheet},
    {"bmp\\Character8.bmp", EmptyCharacterSheet},
    {"bmp\\Shot.bmp", ShotSheet},
    {"bmp\\Item.bmp", ItemSheet},
    {"bmp\\Item_Mini.bmp", SmallItemSheet},
    {"bmp\\Mark.bmp", MarkSheet},
    {"bmp\\Window.bmp", WindowPicture},
    {"bmp\\StatusWindow.bmp", StatusWindowPicture},
    {"bmp\\Title.bmp", TitlePicture},
    {"bmp\\GameMode.bmp", GameModePicture},
    {"bmp\\Accessory.bmp", AccessoryPicture},
    {"bmp\\Symbol.bmp", SymbolPicture},
    {"bmp\\Word.bmp", WordPicture},
    {"bmp\\WorldMapChip.bmp", WorldMapChipPicture},
    {"bmp\\WorldEvent.bmp", WorldEventPicture},
    {kExplosionPicture, ExplosionPicture},
    {"e_bmp\\ToolBar_Palette.bmp", PaletteToolbar},
    {"e_bmp\\ToolBar_TestPlay.bmp", TestPlayToolbar},
    {"e_bmp\\ToolBar_WorldPalette.bmp", WorldPaletteToolbar},
    {"e_bmp\\ToolBar_Pen.bmp", PenToolbar},
    {"e_bmp\\ToolBar_PltEdit.bmp", PaletteEditToolbar},
};

} // namespace

bool WritePictures(const std::string& folder)
{
    for (const Picture& picture : kPictures)
        if (!WriteBinaryFile(OutputPath(folder, picture.path), picture.paint().EncodeBmp())) {
            std::fprintf(stderr, "cannot write %s\n", picture.path);
            return false;
        }
    // Only palette number 0 has its blend table: the others would add 64 KB each.
    if (!WriteBinaryFile(OutputPath(folder, kBlendTable), SampleBlendTable())) {
        std::fprintf(stderr, "cannot write %s\n", kBlendTable);
        return false;
    }
    return true;
}
