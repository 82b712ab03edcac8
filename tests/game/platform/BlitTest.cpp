// Fills, blits and bitmap text drawn onto the back buffer on every back end, read back by lock;
// the test scene is saved as a screenshot for each back end.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/DrawBatch.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <doctest/doctest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const uint32_t kMagenta = 0xFF00FF, kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0x202020;

uint32_t BlitRgb(DDSURFACEDATA* lpSD, int x, int y) { return ReadPixel(lpSD, x, y) & 0xFFFFFF; }

// A 16x16 sprite: a magenta (transparent) frame of 2 pixels around red (left) and blue (right).
void WriteSprite(const char* path)
{
    WriteBmp24(path, 16, 16, [](int x, int y) {
        if (x < 2 || y < 2 || x > 13 || y > 13)
            return kMagenta;
        return x < 8 ? kRed : kBlue;
    });
}

// A 16x16 sheet of 8x8 cells; cell (column, row) is coloured (column*16, row*16, 0x80) inside
// a transparent magenta frame of one pixel.
void WriteSheet(const char* path)
{
    WriteBmp24(path, 128, 128, [](int x, int y) {
        if (x % 8 == 0 || y % 8 == 0)
            return kMagenta;
        return static_cast<uint32_t>((x / 8 * 16) << 16 | (y / 8 * 16) << 8 | 0x80);
    });
}

void SetUpPalette()
{
    g_DD.palSource[1] = {255, 0, 0, 0};
    g_DD.palSource[2] = {0, 255, 0, 0};
    g_DD.palSource[3] = {0, 0, 255, 0};
    g_DD.palSource[5] = {0x20, 0x20, 0x20, 0};
    DDSetTransmit(255, 0, 255);
}

// The sprite and the sheet loaded keyed; released with the scene.
struct BlitScene {
    BlitScene()
    {
        SetUpPalette();
        WriteSprite("sprite.bmp");
        WriteSheet("sheet.bmp");
        REQUIRE(DDCreateSurfaceFromFile(&sprite, "sprite.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        REQUIRE(DDCreateSurfaceFromFile(&sheet, "sheet.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    }
    ~BlitScene()
    {
        DDReleaseSurface(&sprite);
        DDReleaseSurface(&sheet);
    }
    DDSURFACEDATA sprite, sheet;
};

// Draws the test scene and checks what every back end must agree on.
void DrawSceneAndCheck(DDSURFACEDATA& sprite, DDSURFACEDATA& sheet)
{
    DDFillSurface(&BackBuffer, 5);
    DDFillRect(&BackBuffer, 10, 10, 100, 50, 1);
    DDFillRect(&BackBuffer, -20, 100, 60, 30, 2);
    DDFillRect(&BackBuffer, 600, 440, 100, 100, 3);
    DDBlt(&BackBuffer, 200, 50, 16, 16, &sprite, 0, 0, 1);            // keyed
    DDBlt(&BackBuffer, 240, 50, 16, 16, &sprite, 0, 0, 0);            // whole rectangle
    DDBltEx(&BackBuffer, 280, 50, 32, 32, &sprite, 0, 0, 16, 16, 1);  // scaled twice
    DDBlt(&BackBuffer, -8, 200, 16, 16, &sprite, 0, 0, 1);            // hangs over the left edge
    DDBlt(&BackBuffer, 632, 472, 16, 16, &sprite, 0, 0, 1);           // and the bottom right
    DDDrawBitmapText(&BackBuffer, 300, 400, 8, 8, &sheet, "A\xB1\nB");

    CHECK(BlitRgb(&BackBuffer, 5, 5) == kGrey);
    CHECK(BlitRgb(&BackBuffer, 10, 10) == kRed);
    CHECK(BlitRgb(&BackBuffer, 109, 59) == kRed);
    CHECK(BlitRgb(&BackBuffer, 110, 60) == kGrey);
    CHECK(BlitRgb(&BackBuffer, 0, 100) == 0x00FF00);
    CHECK(BlitRgb(&BackBuffer, 39, 129) == 0x00FF00);
    CHECK(BlitRgb(&BackBuffer, 40, 100) == kGrey);
    CHECK(BlitRgb(&BackBuffer, 610, 445) == kBlue);
    CHECK(BlitRgb(&BackBuffer, 599, 445) == kGrey);

    CHECK(BlitRgb(&BackBuffer, 200, 50) == kGrey); // transparent frame skipped
    CHECK(BlitRgb(&BackBuffer, 203, 53) == kRed);
    CHECK(BlitRgb(&BackBuffer, 212, 53) == kBlue);
    CHECK(BlitRgb(&BackBuffer, 240, 50) == kMagenta); // flags 0: the frame is copied as the key colour
    CHECK(BlitRgb(&BackBuffer, 243, 53) == kRed);
    CHECK(BlitRgb(&BackBuffer, 285, 55) == kRed);
    CHECK(BlitRgb(&BackBuffer, 305, 55) == kBlue);
    CHECK(BlitRgb(&BackBuffer, 0, 203) == kBlue); // source columns 8.. of the left-hanging sprite
    CHECK(BlitRgb(&BackBuffer, 635, 475) == kRed);

    CHECK(BlitRgb(&BackBuffer, 302, 402) == 0x104080); // 'A': column 1, row 4
    CHECK(BlitRgb(&BackBuffer, 310, 402) == 0x101080); // 0xB1: column 1, row 1
    CHECK(BlitRgb(&BackBuffer, 300, 400) == kGrey);    // the sheet's frame is transparent
    CHECK(BlitRgb(&BackBuffer, 302, 410) == 0x204080); // 'B' on the next line at x
}

std::string ScreenshotFolder()
{
#ifdef _WIN32
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder = exe;
    folder = folder.substr(0, folder.find_last_of("\\/") + 1) + "screenshots";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
#else
    char exe[4096] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string folder = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("./x");
    folder = folder.substr(0, folder.find_last_of('/') + 1) + "screenshots";
    mkdir(folder.c_str(), 0777);
    return folder + "/";
#endif
}

} // namespace

// Shared with the other screenshot-taking tests of this program (declared in DisplayFixture.h).
void SaveScreenshot(const char* name)
{
    std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 480);
    std::string path = ScreenshotFolder() + name;
    CHECK(stbi_write_png(path.c_str(), 640, 480, 3, rgb.data(), 640 * 3) != 0);
}

void SaveScreenshot(const std::string& name, TestBackEnd kind)
{
    const char* suffix = kind == TestBackEnd::D3D9 ? "d3d9" : kind == TestBackEnd::DD7 ? "ddraw" : "memory";
    SaveScreenshot((name + "_" + suffix + ".png").c_str());
}

namespace {

void DrawBlitScene(TestBackEnd kind, DisplayTest&)
{
    BlitScene s;
    DrawSceneAndCheck(s.sprite, s.sheet);
    SaveScreenshot("blit_scene", kind);
}

void RefuseFlippedAndUnkeyed([[maybe_unused]] TestBackEnd kind, DisplayTest&)
{
    BlitScene s;
    CHECK(g_DD.dwColorKey == kMagenta);
    DDFillSurface(&BackBuffer, 5);
    DDBltEx(&BackBuffer, 330, 50, 16, 16, &s.sprite, 16, 0, -16, 16, 1); // refused by Blt: nothing drawn
    CHECK(BlitRgb(&BackBuffer, 333, 53) == kGrey);
    DDSURFACEDATA plain;
    REQUIRE(DDCreateSurfaceFromFile(&plain, "sprite.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDBlt(&BackBuffer, 360, 50, 16, 16, &plain, 0, 0, 1); // BltFast copies every pixel
    CHECK(BlitRgb(&BackBuffer, 365, 55) == kRed);
    CHECK(BlitRgb(&BackBuffer, 360, 50) == kMagenta);
    DDBltEx(&BackBuffer, 400, 50, 32, 32, &plain, 0, 0, 16, 16, 1); // Blt refuses
    CHECK(BlitRgb(&BackBuffer, 400, 50) == kGrey);
    CHECK(BlitRgb(&BackBuffer, 410, 60) == kGrey);
    DDReleaseSurface(&plain);
#ifdef _WIN32
    if (kind == TestBackEnd::DD7) {
        // The frame code presents DirectDraw itself: show the scene in the window.
        RECT rc = g_DD.rcClientScreen;
        PrimarySD.lpDD->lpSurface->Blt(&rc, BackBuffer.lpDD->lpSurface, nullptr, DDBLT_WAIT, nullptr);
    }
#endif
}

} // namespace

TEST_CASE("fills, keyed, scaled and clipped blits and bitmap text on the back buffer of every back end")
{
    OnEachStartedBackEnd(DrawingBackEnds(), DrawBlitScene);
}

TEST_CASE("the DirectDraw forms: flipped rectangles refused, keyed blits from an unkeyed source as BltFast and Blt do")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), RefuseFlippedAndUnkeyed);
}

TEST_CASE("memory surfaces: a blit within one surface reads the rectangle as it was")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurface(&sd, 8, 1, 0, 1, 0, 0, 0));
    for (int x = 0; x < 8; ++x)
        DDFillRectRGB(&sd, x, 0, 1, 1, static_cast<DWORD>(x));
    DDBlt(&sd, 1, 0, 6, 1, &sd, 0, 0, 0); // overlapping, shifted right by one
    const uint32_t expected[8] = {0, 0, 1, 2, 3, 4, 5, 7};
    for (int x = 0; x < 8; ++x) {
        CAPTURE(x);
        CHECK(ReadPixel(&sd, x, 0) == expected[x]);
    }
    DDReleaseSurface(&sd);
}

#ifdef _WIN32
TEST_CASE("Direct3D: mirrored and stretched blits and the draw colour of a tinted blit")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BlitScene s;
    DrawSceneAndCheck(s.sprite, s.sheet);
    CHECK(BlitRgb(&BackBuffer, 283, 53) == kGrey); // scaled keyed frame (point sampling)
    DDBltEx(&BackBuffer, 330, 50, 16, 16, &s.sprite, 16, 0, -16, 16, 1); // mirrored
    CHECK(BlitRgb(&BackBuffer, 333, 53) == kBlue);
    CHECK(BlitRgb(&BackBuffer, 343, 53) == kRed);
    DDBltEx(&BackBuffer, 360, 50, 16, 32, &s.sprite, 0, 16, 16, -16, 1); // upside down, stretched
    CHECK(BlitRgb(&BackBuffer, 363, 55) == kRed);

    DDCOLORBLOCK half = {0xFF808080, D3DTOP_MODULATE};
    DDBltColored(&BackBuffer, 400, 50, 16, 16, &s.sprite, 0, 0, 1, half);
    CHECK(BlitRgb(&BackBuffer, 403, 53) == 0x800000);
    CHECK(g_DD.lpDTCon->dwDrawColor == 0xFFFFFFFF); // reset after the blit
    SaveScreenshot("blit_scene_d3d9_extra.png");
    CHECK(DDPresent(60, 0, 0) == 1);
}

TEST_CASE("Direct3D fills on render-target textures: transparent clear, blended alpha 0, bad numbers")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    SetUpPalette();
    DDSURFACEDATA keyed, plain;
    REQUIRE(DDCreateSurface(&keyed, 32, 32, 1, 0, 0, 0, 0));
    REQUIRE(DDCreateSurface(&plain, 32, 32, 0, 0, 0, 0, 0));
    CHECK(ReadPixel(&keyed, 0, 0) == 0xFFFF00FF); // new render targets hold the key colour
    DDFillSurface(&keyed, 0);
    DDFillSurface(&plain, 0);
    CHECK(ReadPixel(&keyed, 5, 5) == 0);          // cleared to transparent
    CHECK(ReadPixel(&plain, 5, 5) == 0xFFFF00FF); // alpha 0 blended: unchanged

    DDFillRect(&plain, 0, 0, 4, 4, 300);
    CHECK(t.Trace().find("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 300") != std::string::npos);
    CHECK(ReadPixel(&plain, 1, 1) == 0xFFFF00FF);

    DDFillRect(&plain, -10, -10, 14, 14, 1);
    CHECK(ReadPixel(&plain, 3, 3) == 0xFFFF0000);
    CHECK(ReadPixel(&plain, 4, 4) == 0xFFFF00FF);
    DDReleaseSurface(&keyed);
    DDReleaseSurface(&plain);
}

TEST_CASE("Direct3D: a whole-rectangle blit from a keyed source keeps its transparent area transparent")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    SetUpPalette();
    WriteSprite("sprite.bmp");
    DDSURFACEDATA sprite, target;
    REQUIRE(DDCreateSurfaceFromFile(&sprite, "sprite.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&target, 32, 32, 1, 0, 0, 0, 0));
    DDBlt(&target, 4, 4, 16, 16, &sprite, 0, 0, 0);
    CHECK(ReadPixel(&target, 4, 4) == 0);          // cleared, not the key colour
    CHECK(ReadPixel(&target, 0, 0) == 0xFFFF00FF); // outside the rectangle untouched
    CHECK(ReadPixel(&target, 7, 7) == 0xFFFF0000);
    DDReleaseSurface(&sprite);
    DDReleaseSurface(&target);
}

TEST_CASE("Direct3D pixel path: unscaled, mirrored, keyed and out-of-bounds blits into a texture")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    SetUpPalette();
    // Source pixel (x, y) = red x*16, green y*16; (15, 15) is the key colour.
    WriteBmp24("ramp.bmp", 16, 16, [](int x, int y) {
        return x == 15 && y == 15 ? kMagenta : static_cast<uint32_t>((x * 16) << 16 | (y * 16) << 8);
    });
    DDSURFACEDATA src, dst;
    REQUIRE(DDCreateSurfaceFromFile(&src, "ramp.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&dst, 8, 8, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    CHECK(dst.lpDT->bRenderTarget == 0);
    DDFillSurfaceRGB(&dst, 0xFF000000);

    DDBltEx(&dst, 0, 0, 4, 4, &src, 8, 8, -4, -4, 0);
    const int expected[4] = {7, 6, 5, 4};
    for (int j = 0; j < 4; ++j) {
        CAPTURE(j);
        CHECK(ReadPixel(&dst, j, 0) == (0xFF000000u | uint32_t(expected[j] * 16) << 16 | uint32_t(7 * 16) << 8));
        CHECK(ReadPixel(&dst, 0, j) == (0xFF000000u | uint32_t(7 * 16) << 16 | uint32_t(expected[j] * 16) << 8));
    }

    // Far outside both surfaces: nothing is read or written out of bounds.
    DDFillSurfaceRGB(&dst, 0xFF000000);
    DDBlt(&dst, -100, -100, 400, 400, &src, -50, -50, 0);
    DDBlt(&dst, 6, 6, 16, 16, &src, 10, 10, 1);
    CHECK(ReadPixel(&dst, 6, 6) == (0xFF000000u | (10u * 16) << 16 | (10u * 16) << 8));
    DDBlt(&dst, 0, 0, 1, 1, &src, 15, 15, 1); // the transparent texel is skipped
    CHECK(ReadPixel(&dst, 0, 0) == 0xFF000000);
    DDBlt(&dst, 0, 0, 1, 1, &src, 15, 15, 0);
    CHECK(ReadPixel(&dst, 0, 0) == 0);
    DDReleaseSurface(&src);
    DDReleaseSurface(&dst);
}
#endif
