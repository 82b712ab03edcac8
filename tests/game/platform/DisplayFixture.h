// Test helpers of the surface library: a 640x480 window, display start and release around a
// test, answered message boxes and hand-made bitmap files.
#pragma once

#include "base/ReportLog.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include "tests/support/BmpFile.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Message boxes the library showed, answered at once with IDOK.
struct ShownBox {
    HWND hOwner;
    std::string text, caption;
    UINT type;
};
inline std::vector<ShownBox>& ShownBoxes()
{
    static std::vector<ShownBox> boxes;
    return boxes;
}
inline int AnswerBox(HWND hOwner, const char* text, const char* caption, UINT type)
{
    ShownBoxes().push_back({hOwner, text ? text : "", caption ? caption : "", type});
    return IDOK;
}

// A visible top-level window whose client area is exactly 640x480.
class TestWindow {
public:
    TestWindow()
    {
        RECT rc = {0, 0, 640, 480};
        DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        AdjustWindowRect(&rc, style, FALSE);
        m_hWnd = CreateWindowA("STATIC", "display test", style, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        Pump();
    }
    ~TestWindow() { Destroy(); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    void Destroy()
    {
        if (m_hWnd)
            DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    HWND m_hWnd = nullptr;
};

// A working folder with a report log, answered boxes and a display released afterwards.
struct DisplayTest {
    DisplayTest()
    {
        ReportLogInit("Report_Game.txt");
        // The error-capture log replaces its file only on the first line of a process; later
        // tests of the same process append, so each working folder starts with an empty one.
        WriteFileBytes("EC_Game.txt", Bytes{});
        ECLogInit(1, "EC_Game.txt");
        SetDisplayMessageBox(AnswerBox);
        SetDisplayDDIVersion([] { return 9; });
        ShownBoxes().clear();
    }
    ~DisplayTest()
    {
        DDRelease();
        SetDisplayMessageBox(nullptr);
        SetDisplayDDIVersion(nullptr);
        ECLogInit(0, "");
        ReportLogInit(nullptr);
    }
    DisplayTest(const DisplayTest&) = delete;
    DisplayTest& operator=(const DisplayTest&) = delete;

    bool Init(int bUseD3D, int nBpp = 32, int nWindowMode = 1)
    {
        return DDInit(bUseD3D, window.m_hWnd, 640, 480, nBpp, 0, nWindowMode, 1, 60, 0, nullptr, nullptr, 0);
    }
    std::string Log() const { return ReadTextFile("Report_Game.txt"); }
    std::string Trace() const { return FileExists("EC_Game.txt") ? ReadTextFile("EC_Game.txt") : ""; }

    TempDir dir;
    TestWindow window;
};

// Reads one pixel of a locked surface as a 32-bit value (16-bit pixels as they are).
inline uint32_t ReadPixel(DDSURFACEDATA* lpSD, int x, int y)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp))
        return 0xDEADBEEF;
    const BYTE* p = lock.PixelAt(x, y);
    if (lock.m_nBytes == 2)
        return *reinterpret_cast<const WORD*>(p);
    return *reinterpret_cast<const uint32_t*>(p);
}

// Folder beside the test program where screenshots are kept for a person to look at.
inline std::string ScreenshotFolder()
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder = exe;
    folder = folder.substr(0, folder.find_last_of("\\/") + 1) + "screenshots";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

// A surface's pixels as 8-bit RGB rows (32-bit pixels; 16-bit ones by the texture table).
inline std::vector<uint8_t> SurfaceRGB(DDSURFACEDATA* lpSD, int w, int h)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp))
        return rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            const BYTE* p = lock.PixelAt(x, y);
            if (lock.m_nBytes == 4) {
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
            }
        }
    }
    return rgb;
}

// Saves the back buffer (640x480, 32-bit) as a PNG in ScreenshotFolder().
void SaveScreenshot(const char* name);
