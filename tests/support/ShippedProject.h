// The shipped sample project (project/ of the source tree) as a test under Wine reaches it,
// copies of it into a test's own folder, and its sample stage as a program shows it. Windows
// builds only.
#pragma once

#include "tests/support/ProgramProcess.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The project folder; the test fails when the run names no source tree (KIT_SOURCE_DIR).
inline std::filesystem::path ShippedProjectFolder()
{
    const char* source = std::getenv("KIT_SOURCE_DIR");
    REQUIRE(source);
    return std::filesystem::path(WindowsPath(source)) / "project";
}

// Copies the project into the current folder; withData: data\ filled from default\ as well, as
// the editor's first start makes it (without: the editor offers to make it).
inline void CopyShippedProject(bool withData)
{
    namespace fs = std::filesystem;
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(ShippedProjectFolder(), ".", options);
    if (withData)
        fs::copy("default", "data", options);
}

// Pixel (x, y) of a bitmap file as a COLORREF.
inline COLORREF BitmapPixel(const char* path, int x, int y)
{
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    REQUIRE(bitmap);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return colour;
}

// The title screen shows the project's title picture: two of its dots are on the screen.
inline bool TitleShown(HWND window)
{
    return ScreenPixel(window, 16, 16) == BitmapPixel("bmp\\Title.bmp", 16, 16) &&
           ScreenPixel(window, 600, 40) == BitmapPixel("bmp\\Title.bmp", 600, 40);
}

// Entry n of the project palette's colour table as a COLORREF.
inline COLORREF PaletteColour(int n)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, "bmp\\plt\\Palette.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    REQUIRE(bitmap);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RGBQUAD entry = {};
    const UINT read = GetDIBColorTable(dc, UINT(n), 1, &entry);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    REQUIRE(read == 1);
    return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

// The sample stages fill their sky with this colour number of the project palette.
constexpr int kSampleSkyColour = 123;

// The sample's stages stand on dirt: two dots of the bottom row show the dirt block's picture (graphic 2
// of bmp\Block.bmp, the third cell of its first column) at full brightness, and the sky does not.
// A screen before the stage (a window still erased, a loading picture) or the stage's fade-in is
// not the stage yet.
struct StageView {
    COLORREF ground = 0, sky = 0;
    // The class of the top-level window at the second ground dot: another program's window that
    // covers the game's reads as the game's dots going wrong (for the failure's message).
    std::string top;
    bool Shown(HWND window)
    {
        const COLORREF dirt = BitmapPixel("bmp\\Block.bmp", 16, 2 * 32 + 22);
        ground = ScreenPixel(window, 16, 470);
        sky = ScreenPixel(window, 600, 200);
        top = TopWindowClassAt(window, 80, 470);
        return ground == dirt && ScreenPixel(window, 80, 470) == dirt && sky != dirt;
    }
};
