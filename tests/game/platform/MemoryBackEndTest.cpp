// The memory back end: opened without a window, drawing in the pixel formats of every depth as
// DirectDraw does, with the Direct3D-only operations doing nothing; the 8- and 16-bit cases that a
// DirectDraw display can show only in full screen run here headless.
#include "tests/game/platform/DisplayFixture.h"
#include "tests/game/platform/PaletteFormCases.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/BlendedBlits.h"
#include "game/platform/Blit.h"
#include "game/platform/ColorOps.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/Font.h"
#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

namespace {

bool NothingLeft()
{
    return !g_DD.lpDDCon && !g_DD.lpDTCon && !g_DD.lpDirectDraw && !BackBuffer.lpMem && !FadeSD.lpMem &&
           g_DD.bInitialised == 0;
}

// A font of static storage, as the game's global fonts are: it is released after main returns,
// once the library's own objects made during the run may be gone (the sanitizers watch that exit).
cFont g_fontReleasedAtExit;

} // namespace

TEST_CASE("a font of static storage made before the display is released at exit")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    FONTDESC desc = {};
    desc.nHeight = 16;
    desc.nCellH = 16;
    REQUIRE(g_fontReleasedAtExit.Create(desc, 0, nullptr, nullptr));
}

TEST_CASE("the memory back end opens without a window and DDRelease leaves nothing of it")
{
    DisplayTest t;
    DDSURFACEDATA table[1];
    ImageDesc images[1] = {};
    std::snprintf(images[0].szPath, sizeof images[0].szPath, "E");
    images[0].nBlankWidth = images[0].nBlankHeight = 8;
    REQUIRE(DDInitMemory(320, 200, 32, table, images, 1));
    CHECK(g_DD.bInitialised == 1);
    CHECK(g_DD.hWnd == nullptr);
    CHECK(g_DD.nWindowMode == 1);
    CHECK_FALSE(DDIsD3D());
    CHECK(g_DD.lpDDCon != nullptr);
    CHECK(BackBuffer.nWidth == 320);
    CHECK(BackBuffer.nHeight == 200);
    CHECK(FadeSD.nDDMemType == 1);
    CHECK(g_DD.chTexture.nShift[CH_R] == 16);
    CHECK(g_DD.chTexture.nMax[CH_B] == 255);
    const int all[] = {0};
    REQUIRE(DDLoadImages(table, all, 1));
    CHECK(table[0].lpMem != nullptr);

    // A second start releases the first display, its surface table included.
    REQUIRE(DDInitMemory(320, 200, 16, nullptr, nullptr, 0));
    CHECK(g_DD.chTexture.nShift[CH_R] == 11);
    CHECK(g_DD.chTexture.nMax[CH_G] == 63);
    DDRelease();
    CHECK(NothingLeft());
    CHECK(table[0].lpMem == nullptr);
}

TEST_CASE("the memory back end refuses a depth it has no format for and a size that is not positive")
{
    DisplayTest t;
    CHECK_FALSE(DDInitMemory(640, 480, 15, nullptr, nullptr, 0));
    CHECK(t.Log().find("DDInitMemory Err 640 x 480 x 15\n") != std::string::npos);
    CHECK_FALSE(DDInitMemory(0, 480, 32, nullptr, nullptr, 0));
    DDRelease();
    CHECK(NothingLeft());
    DDSURFACEDATA sd;
    CHECK_FALSE(DDCreateSurface(&sd, 8, 8, 0, 0, 0, 0, 0)); // no display open: no surface
    CHECK(DDCreateSurfaceFromFile(&sd, "any.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == CREATESURFACE_ERR);
}

TEST_CASE("colour numbers fill in the pixel format of every depth")
{
    struct Case {
        int nBpp;
        uint32_t dwPixel;
    };
    const Case cases[] = {{8, 3}, {16, 0xFBE0}, {24, 0xFF8000}, {32, 0xFF8000}};
    for (const Case& c : cases) {
        CAPTURE(c.nBpp);
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory, c.nBpp));
        g_DD.palSource[3] = {255, 128, 0, 0};
        DDFillSurface(&BackBuffer, 0);
        DDFillRect(&BackBuffer, 2, 2, 3, 3, 3);
        CHECK(ReadPixel(&BackBuffer, 2, 2) == c.dwPixel);
        CHECK(ReadPixel(&BackBuffer, 4, 4) == c.dwPixel);
        CHECK(ReadPixel(&BackBuffer, 5, 5) == 0);
        DDFillRect(&BackBuffer, 630, 470, 100, 100, 300); // numbers above 255 fill with 0, clipped
        CHECK(ReadPixel(&BackBuffer, 639, 479) == 0);
    }
}

TEST_CASE("the operations of Direct3D alone do nothing on the memory back end")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    DDUseVirtualBackBuffer(1);
    DDSURFACEDATA* lpSD = &BackBuffer;
    CHECK(DDResolveBackBuffer(&lpSD) == 0);
    CHECK(lpSD == &BackBuffer);
    CHECK(DDPresent(60, 0, 0) == 1);
    CHECK(DDRestore());
    CHECK(DDRestoreSurface() == 1);
    CHECK(t.Trace().find("DDではDDRestoreSurfaceは未対応") != std::string::npos);
    CHECK(DDSetDialogMode(1) == 1);
    CHECK(DDMesBox("本文", "警告", MB_OK) == 1);
    REQUIRE(ShownBoxes().size() == 1);
    CHECK(ShownBoxes()[0].hOwner == nullptr);
    CHECK(DDLoadBlendTable(g_BlendTable, "none.dat") == 0); // the DirectDraw forms read the table
}

TEST_CASE("8 bits: the colour table is the palette, indices copied at the bitmap's size, cells mirrored")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 8));
    std::vector<uint32_t> table(256, 0x808080);
    table[7] = 0x102030;
    WriteBmp8("table.bmp", 8, 2, table, [](int x, int) { return static_cast<uint8_t>(x); });
    PALENTRY pal[256] = {};
    REQUIRE(DDLoadPaletteFromFile(pal, "table.bmp"));
    CHECK(pal[7].cbRed == 0x10);
    CHECK(pal[7].cbBlue == 0x30);
    CHECK(pal[7].cbFlags == 2);   // PC_EXPLICIT
    CHECK(pal[100].cbFlags == 1); // PC_RESERVED
    REQUIRE(DDSetTransmitFromFile("table.bmp") == 1);
    CHECK(g_DD.dwColorKey == 0); // the top-left index
    CheckIndexCopies8(t);
}

TEST_CASE("16 bits: colour key, key collisions and palette-index map")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 16));
    CheckKeysAndPaletteMap16();
    WriteBmp24("key.bmp", 2, 1, [](int x, int) { return x == 0 ? 0x0000FFu : 0xFFFFFFu; });
    REQUIRE(DDSetTransmitFromFile("key.bmp") == 1);
    CHECK(g_DD.dwColorKey == 0x001F); // the top-left word
}

TEST_CASE("16 bits: a colour number shows its palette picture's colour in fills, maps, text and washes")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 16));
    CheckPaletteNumbers16();
}

TEST_CASE("a palette read from the palette picture fills a colour number with one colour at every depth")
{
    struct Case {
        int nBpp;
        uint32_t dwPixel;
    };
    // The 16-bit pixel is the 32-bit colour 0xFF8040 in R5G6B5.
    const Case cases[] = {{8, 3}, {16, 0xFBE7}, {32, 0xFF8040}};
    std::vector<uint32_t> table(256, 0x000000);
    table[3] = 0xFF8040;
    for (const Case& c : cases) {
        CAPTURE(c.nBpp);
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory, c.nBpp));
        WriteBmp8("palette.bmp", 16, 24, table,
                  [](int x, int y) { return static_cast<uint8_t>(y < 8 ? 0 : (y - 8) * 16 + x); });
        REQUIRE(DDLoadPaletteFromFile(g_DD.palSource, "palette.bmp"));
        DDFillRect(&BackBuffer, 2, 2, 3, 3, 3);
        CHECK((ReadPixel(&BackBuffer, 3, 3) & 0xFFFFFF) == c.dwPixel);
    }
}

TEST_CASE("a keyed 16-bit blit skips the key the surface was made with")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 16));
    DDSetTransmit(255, 0, 255);
    DDSURFACEDATA sprite;
    REQUIRE(DDCreateSurface(&sprite, 4, 1, 1, 1, 0, 0, 0));
    DDFillRectRGB(&sprite, 0, 0, 2, 1, 0xF81F);
    DDFillRectRGB(&sprite, 2, 0, 2, 1, 0x07E0);
    DDSetTransmit(0, 0, 0); // a later colour does not change the surface's key
    DDFillSurfaceRGB(&BackBuffer, 0x001F);
    DDBlt(&BackBuffer, 0, 0, 4, 1, &sprite, 0, 0, 1);
    CHECK(ReadPixel(&BackBuffer, 0, 0) == 0x001F);
    CHECK(ReadPixel(&BackBuffer, 3, 0) == 0x07E0);
    DDReleaseSurface(&sprite);
}

namespace {

// A pixel value of `bytes` bytes that differs from its neighbours.
uint32_t PatternPixel(int x, int y, int salt, int bytes)
{
    const uint32_t value = static_cast<uint32_t>(x * 7 + y * 131 + salt * 977) * 2654435761u;
    return bytes == 4 ? value : value & ((1u << (8 * bytes)) - 1);
}

// A pattern pixel that is not the key (the colour fields differ).
uint32_t NotKey(uint32_t value, uint32_t key) { return ((value ^ key) & 0xFFFFFF) == 0 ? value ^ 1 : value; }

uint32_t MemPixel(const DDSURFACEDATA& sd, int x, int y)
{
    const MEMDATA& m = *sd.lpMem;
    uint32_t value = 0;
    for (int i = 0; i < m.nBytes; ++i)
        value |= uint32_t(m.vPixels[static_cast<size_t>(y) * m.nPitch + x * m.nBytes + i]) << (8 * i);
    return value;
}

void SetMemPixel(DDSURFACEDATA& sd, int x, int y, uint32_t value)
{
    MEMDATA& m = *sd.lpMem;
    for (int i = 0; i < m.nBytes; ++i)
        m.vPixels[static_cast<size_t>(y) * m.nPitch + x * m.nBytes + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST_CASE("plain and keyed copies of equal size at every depth: whole, cut at each edge, within one surface")
{
    struct Case {
        const char* name;
        int x, y;    // destination of the 24 × 10 source rectangle at (3, 2) on the 40 × 20 target
        int flags;
    };
    const Case cases[] = {
        {"plain inside", 5, 4, 0},    {"keyed inside", 5, 4, 1},      {"keyed cut left", -7, 4, 1},
        {"keyed cut right", 30, 4, 1}, {"plain cut top", 5, -6, 0},    {"keyed cut bottom", 5, 15, 1},
        {"plain cut on all sides", -2, -3, 0},
    };
    for (int bpp : {8, 16, 24, 32}) {
        CAPTURE(bpp);
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory, bpp));
        DDSetTransmit(255, 0, 255);
        const int bytes = bpp / 8;
        DDSURFACEDATA sprite, target;
        REQUIRE(DDCreateSurface(&sprite, 30, 14, 1, 1, 0, 0, 0));
        REQUIRE(DDCreateSurface(&target, 40, 20, 0, 1, 0, 0, 0));
        const uint32_t key = sprite.lpMem->dwColorKey;
        // Key pixels on a diagonal pattern; at 32 bits they carry a fourth byte, which the key ignores.
        const auto isKey = [](int x, int y) { return (x + y) % 5 == 0; };
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 30; ++x)
                SetMemPixel(sprite, x, y, isKey(x, y) ? (bytes == 4 ? key | 0xAB000000u : key) : NotKey(PatternPixel(x, y, 1, bytes), key));
        for (const Case& c : cases) {
            CAPTURE(c.name);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x)
                    SetMemPixel(target, x, y, PatternPixel(x, y, 2, bytes));
            DDBlt(&target, c.x, c.y, 24, 10, &sprite, 3, 2, c.flags);
            int wrong = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x) {
                    const int sx = 3 + x - c.x, sy = 2 + y - c.y;
                    const bool inside = x >= c.x && x < c.x + 24 && y >= c.y && y < c.y + 10;
                    const bool copied = inside && !(c.flags == 1 && isKey(sx, sy));
                    const uint32_t expected = copied ? MemPixel(sprite, sx, sy) : PatternPixel(x, y, 2, bytes);
                    wrong += MemPixel(target, x, y) != expected;
                }
            CHECK(wrong == 0);
        }
        // Within one surface the copy reads the rectangle as it was, rows overlapping downwards.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                SetMemPixel(target, x, y, PatternPixel(x, y, 3, bytes));
        DDBlt(&target, 2, 1, 30, 15, &target, 0, 0, 0);
        CHECK(MemPixel(target, 2, 1) == PatternPixel(0, 0, 3, bytes));
        CHECK(MemPixel(target, 31, 15) == PatternPixel(29, 14, 3, bytes));
        CHECK(MemPixel(target, 1, 1) == PatternPixel(1, 1, 3, bytes));
        DDReleaseSurface(&sprite);
        DDReleaseSurface(&target);
    }
}

namespace {

// A bare pixel set of `width` × `rows`, keyed with `key`, for the pixel copies alone.
MEMDATA KeyedPixels(int width, int rows, int bytes, uint32_t key)
{
    MEMDATA m;
    m.nBytes = bytes;
    m.nPitch = width * bytes;
    m.vPixels.assign(static_cast<size_t>(m.nPitch) * rows, 0);
    m.bColorKey = 1;
    m.dwColorKey = key;
    return m;
}

void SetPixel(MEMDATA& m, int x, int y, uint32_t value)
{
    for (int i = 0; i < m.nBytes; ++i)
        m.vPixels[static_cast<size_t>(y) * m.nPitch + x * m.nBytes + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST_CASE("a keyed copy by opaque runs writes the pixels the per-pixel keyed copy writes")
{
    // Rows of the 20-pixel source: '.' is the key, '#' a pixel of its own.
    const char* const rows[] = {
        "....................", // no run
        "####################", // one run over the whole row
        "..####......####....", // transparent at both ends
        "###..............###", // runs at both ends
        "#.#.#.#.#.#.#.#.#.#.", // runs of one pixel
        ".##################.", // one run short of both ends
        "#######.#######.####",
    };
    struct Case {
        const char* name;
        int sx, sy, w, h; // source rectangle, copied to (x, y) of the 26 × 9 target
        int x, y;
    };
    const Case cases[] = {
        {"whole rows", 0, 0, 20, 7, 3, 1},
        {"cut inside runs at both sides", 3, 0, 12, 7, 0, 0},
        {"starting in a transparent run, ending on a run's last pixel", 1, 1, 14, 6, 6, 2},
        {"the last column only", 19, 0, 1, 7, 25, 2},
        {"the first column only", 0, 0, 1, 7, 0, 2},
        {"ending where a run starts", 0, 2, 2, 4, 10, 3},
        {"one row", 0, 6, 20, 1, 2, 8},
    };
    for (int bytes : {1, 2, 3, 4}) {
        CAPTURE(bytes);
        const uint32_t key = bytes == 1 ? 0xFD : bytes == 2 ? 0xF81F : 0xFF00FF;
        MEMDATA src = KeyedPixels(20, 7, bytes, key);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 20; ++x)
                // At 32 bits a key pixel carries a fourth byte, which the key ignores.
                SetPixel(src, x, y, rows[y][x] == '.' ? (bytes == 4 ? key | 0x5A000000u : key)
                                                      : NotKey(PatternPixel(x, y, 1, bytes), key));
        const MemOpaqueRuns runs = MemFindOpaqueRuns(src);
        for (const Case& c : cases) {
            CAPTURE(c.name);
            MEMDATA byPixel = KeyedPixels(26, 9, bytes, key), byRuns = byPixel;
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 26; ++x)
                    SetPixel(byPixel, x, y, PatternPixel(x, y, 2, bytes));
            byRuns.vPixels = byPixel.vPixels;
            MemCopyRect(byPixel, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.w, c.h, true);
            MemCopyRectByRuns(byRuns, c.x, c.y, c.w, c.h, src, runs, c.sx, c.sy);
            CHECK(byRuns.vPixels == byPixel.vPixels);
        }
    }
}
