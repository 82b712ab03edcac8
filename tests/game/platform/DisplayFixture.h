// Test helpers of the surface library: the back ends a test draws on (memory everywhere, Direct3D 9
// and DirectDraw 7 on Windows, each on a 640x480 window), display start and release around a test,
// answered message boxes, reported skips and pixel read-back.
#pragma once

#include "base/ReportLog.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/MemoryBackEnd.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#ifdef _WIN32
#include "game/platform/D3D9BackEnd.h"
#include "game/platform/DD7BackEnd.h"
#include "game/platform/DisplayDriver.h"
#endif

#include "tests/support/BmpFile.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// A case that cannot run in this environment says so: "skipped: <reason>" marks its test file as
// skipped in CTest. Where every display test must run (KIT_REQUIRE_DISPLAY set, as tools/test sets
// it), it fails instead.
inline void ReportCannotRun(const std::string& reason)
{
    if (std::getenv("KIT_REQUIRE_DISPLAY"))
        FAIL_CHECK("cannot run here, and display tests may not be skipped: " << reason);
    else
        MESSAGE("skipped: " << reason);
}

// Where CanRunHere reports: ReportCannotRun, or a recorder while a test checks the reporting itself.
using CannotRunReportFn = void (*)(const std::string& reason);
inline CannotRunReportFn& CannotRunReport()
{
    static CannotRunReportFn fn = ReportCannotRun;
    return fn;
}

// False, reported with its reason, when the case cannot run here.
inline bool CanRunHere(bool bCanRun, const std::string& reason)
{
    if (!bCanRun)
        CannotRunReport()(reason);
    return bCanRun;
}

#ifdef _WIN32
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

inline int DesktopBpp()
{
    HDC hdc = GetDC(nullptr);
    int bpp = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(nullptr, hdc);
    return bpp;
}
#endif

// The back ends a drawing test runs on.
enum class TestBackEnd { Memory, D3D9, DD7 };

inline const char* BackEndName(TestBackEnd kind)
{
    switch (kind) {
    case TestBackEnd::D3D9: return "Direct3D 9";
    case TestBackEnd::DD7: return "DirectDraw 7";
    default: return "memory";
    }
}

// Every back end this build has: memory on the host; memory, Direct3D 9 and DirectDraw 7 on Windows.
inline std::vector<TestBackEnd> DrawingBackEnds()
{
#ifdef _WIN32
    return {TestBackEnd::Memory, TestBackEnd::D3D9, TestBackEnd::DD7};
#else
    return {TestBackEnd::Memory};
#endif
}

// The back ends that keep the DirectDraw forms (colour key, DirectDraw pixel rules).
inline std::vector<TestBackEnd> DirectDrawFormBackEnds()
{
#ifdef _WIN32
    return {TestBackEnd::Memory, TestBackEnd::DD7};
#else
    return {TestBackEnd::Memory};
#endif
}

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
#ifdef _WIN32
        SetDisplayDDIVersion([] { return 9; });
#endif
        ShownBoxes().clear();
    }
    ~DisplayTest()
    {
        DDRelease();
#ifdef _WIN32
        if (m_bDesktopSwitched)
            ChangeDisplaySettingsA(nullptr, 0);
#endif
        SetDisplayMessageBox(nullptr);
#ifdef _WIN32
        SetDisplayDDIVersion(nullptr);
#endif
        ECLogInit(0, "");
        ReportLogInit(nullptr);
    }
    DisplayTest(const DisplayTest&) = delete;
    DisplayTest& operator=(const DisplayTest&) = delete;

    // Opens the display on a back end: memory without a window, Direct3D 9 and DirectDraw 7 in
    // the test window. False when it did not open: a device that does not open here is reported as
    // a skip with its reason (CanRunHere), the memory back end not opening is a failure.
    bool Start(TestBackEnd kind, int nBpp = 32)
    {
        switch (kind) {
#ifdef _WIN32
        case TestBackEnd::D3D9: return Opened(Init(1, nBpp), "Direct3D 9");
        case TestBackEnd::DD7: return StartDirectDraw(nBpp);
#endif
        default: {
            const bool bStarted = DDInitMemory(640, 480, nBpp, nullptr, nullptr, 0);
            CHECK_MESSAGE(bStarted, "the memory back end did not open at " << nBpp << " bits; report log: " << Log());
            return bStarted;
        }
        }
    }

#ifdef _WIN32
    bool Init(int bUseD3D, int nBpp = 32, int nWindowMode = 1)
    {
        return DDInit(bUseD3D, window.m_hWnd, 640, 480, nBpp, 0, nWindowMode, 1, 60, 0, nullptr, nullptr, 0);
    }

    // DirectDraw in a window draws in the desktop's depth: a desktop of another depth is switched
    // to nBpp; false (reported) when it cannot be.
    bool EnsureDesktopBpp(int nBpp)
    {
        if (DesktopBpp() != nBpp) {
            DEVMODEA dm = {};
            dm.dmSize = sizeof dm;
            EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm);
            dm.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
            dm.dmBitsPerPel = nBpp;
            m_bDesktopSwitched = ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
        }
        return CanRunHere(DesktopBpp() == nBpp, "DirectDraw in a window needs a " + std::to_string(nBpp) +
                                                    "-bit desktop, and this one is " + std::to_string(DesktopBpp()) +
                                                    "-bit");
    }

    bool StartDirectDraw(int nBpp)
    {
        if (!EnsureDesktopBpp(nBpp) || !Opened(Init(0, nBpp), "DirectDraw 7"))
            return false;
        g_DD.nBpp = nBpp;
        return true;
    }

    // A device that did not open in the test window is reported with the libraries' logs.
    bool Opened(bool bStarted, const char* device) const
    {
        return CanRunHere(bStarted, std::string(device) + " did not open in the test window; report log: " + Log() +
                                        " error-capture log: " + Trace());
    }
#endif

    std::string Log() const { return ReadTextFile("Report_Game.txt"); }
    // How many lines of the report log are `line`.
    int LogLines(const std::string& line) const
    {
        const std::string log = "\n" + Log();
        int n = 0;
        for (size_t at = log.find("\n" + line + "\n"); at != std::string::npos;
             at = log.find("\n" + line + "\n", at + 1))
            ++n;
        return n;
    }
    std::string Trace() const { return FileExists("EC_Game.txt") ? ReadTextFile("EC_Game.txt") : ""; }

    TempDir dir;
#ifdef _WIN32
    TestWindow window;
    bool m_bDesktopSwitched = false;
#endif
};

#ifdef _WIN32
// Drivers that read the gathers' maps otherwise than written.
struct MapReadFault {
    const char* name;
    void (*set)(bool bOn);
};
inline const MapReadFault kMapReadFaults[] = {
    {"the maps' two channels read the other way round", SetGatherMapChannelsSwapped},
    {"the maps read at 8 bits a channel", SetGatherMapsReadAt8Bits},
};

// The driver with the fault while it lives.
struct MapReadFaultScope {
    explicit MapReadFaultScope(const MapReadFault& fault) : m_set(fault.set) { m_set(true); }
    ~MapReadFaultScope() { m_set(false); }
    MapReadFaultScope(const MapReadFaultScope&) = delete;
    MapReadFaultScope& operator=(const MapReadFaultScope&) = delete;
    void (*m_set)(bool);
};

// The next nCount read-backs of the gathers' checks failing as on a lost device, while it lives.
struct LostCheckReadBacks {
    explicit LostCheckReadBacks(int nCount) { SetGatherCheckReadBacksLost(nCount); }
    ~LostCheckReadBacks() { SetGatherCheckReadBacksLost(0); }
    LostCheckReadBacks(const LostCheckReadBacks&) = delete;
    LostCheckReadBacks& operator=(const LostCheckReadBacks&) = delete;
};
#endif

// Runs body once per back end, each as a subcase named after the back end.
inline void OnEachBackEnd(const std::vector<TestBackEnd>& kinds, const std::function<void(TestBackEnd)>& body)
{
    for (TestBackEnd kind : kinds)
        SUBCASE(BackEndName(kind)) { body(kind); }
}

// The same with the display opened on each back end first (a back end that does not open here is
// reported by Start as a skip and passed over).
inline void OnEachStartedBackEnd(const std::vector<TestBackEnd>& kinds,
                                 const std::function<void(TestBackEnd, DisplayTest&)>& body)
{
    OnEachBackEnd(kinds, [&](TestBackEnd kind) {
        DisplayTest t;
        if (t.Start(kind))
            body(kind, t);
    });
}

// Reads one pixel of a locked surface as a 32-bit value (8-, 16- and 24-bit pixels as they are).
inline uint32_t ReadPixel(DDSURFACEDATA* lpSD, int x, int y)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp))
        return 0xDEADBEEF;
    const BYTE* p = lock.PixelAt(x, y);
    if (lock.m_nBytes == 1)
        return p[0];
    if (lock.m_nBytes == 2)
        return static_cast<uint32_t>(p[0] | p[1] << 8);
    if (lock.m_nBytes == 3)
        return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
}

// A surface's pixels as 8-bit RGB rows (32-bit pixels; others stay black).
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

// Checks that screen i of two series of screens read one after another (640x480, as SurfaceRGB
// reads them) is the same in both, naming the first dot that differs.
inline void CheckSameScreen(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& drawn, size_t i)
{
    constexpr size_t kScreen = 640 * 480 * 3;
    const auto first = expected.begin() + static_cast<std::ptrdiff_t>(i * kScreen);
    const auto differ = std::mismatch(first, first + static_cast<std::ptrdiff_t>(kScreen),
                                      drawn.begin() + static_cast<std::ptrdiff_t>(i * kScreen));
    const size_t dot = static_cast<size_t>(differ.first - first) / 3;
    CHECK_MESSAGE(differ.first == first + static_cast<std::ptrdiff_t>(kScreen),
                  "first differing dot: (" << dot % 640 << ", " << dot / 640 << ")");
}

// Saves the back buffer (640x480, 32-bit) as a PNG beside the test program, in "screenshots",
// for a person to look at; name_<back end>.png.
void SaveScreenshot(const char* name);
void SaveScreenshot(const std::string& name, TestBackEnd kind);
