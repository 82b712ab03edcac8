// Display start, presentation and release under Direct3D 9 and DirectDraw 7 in a window.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Blit.h"
#include "game/platform/DisplayReport.h"

#include <doctest/doctest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Looks at the objects of both back ends at once, so it also catches a release that frees only the
// one in use. The system memory copies and the restore list count too: an entry left there would
// name a surface of the display that is gone.
bool NoBackEndLeft()
{
    return !g_DD.lpD3D && !g_DD.lpDevice && !g_DD.lpDTCon && !g_DD.lpDirectDraw && !g_DD.lpDDCon &&
           !g_DD.lpDDPalette && !g_DD.lpDDClipper && !BackBuffer.lpDT && !BackBuffer.lpDD &&
           !VirBackBuffer.lpDT && !WorkSD.lpDT && !PrimarySD.lpDD && !FadeSD.lpDD && !BackBuffer.lpMem &&
           !FadeSD.lpMem && DDRestoreList().empty();
}

// The reasons CanRunHere gave while a ReasonRecorder lived.
std::vector<std::string>& HeardReasons()
{
    // The list is static because HearReason is installed as a plain function and has no object to
    // keep its reasons in. It therefore outlives each test case and has to be cleared by whoever
    // records next.
    static std::vector<std::string> reasons;
    return reasons;
}

void HearReason(const std::string& reason) { HeardReasons().push_back(reason); }

// Takes the place of the fixture's skip report while it lives, so that a refused start can be
// checked without skipping this file.
struct ReasonRecorder {
    // Clears the reasons of an earlier recorder before hooking in, so that a count taken later
    // belongs to this recorder alone.
    ReasonRecorder()
    {
        HeardReasons().clear();
        CannotRunReport() = HearReason;
    }
    // Restoring in the destructor also covers a failed REQUIRE, which leaves the test by an
    // exception. Otherwise later refused starts would go unreported.
    ~ReasonRecorder() { CannotRunReport() = ReportCannotRun; }
    // A copy would put the fixture's report back when it died, while the first recorder was still
    // meant to listen.
    ReasonRecorder(const ReasonRecorder&) = delete;
    ReasonRecorder& operator=(const ReasonRecorder&) = delete;
};

} // namespace

TEST_CASE("a display test whose Direct3D 9 does not open reports it with the reason, never passes it over")
{
    // Declared before the display, so it is destroyed after it and still listens while the display
    // is taken down.
    ReasonRecorder recorder;
    DisplayTest t;
    // Pretends the driver's interface version is 8, which makes the Direct3D 9 start refuse on any
    // machine.
    SetDisplayDDIVersion([] { return 8; });
    CHECK_FALSE(t.Start(TestBackEnd::D3D9));
    // REQUIRE, because the next line reads element 0, which an empty list does not have.
    REQUIRE(HeardReasons().size() == 1);
    const std::string& reason = HeardReasons()[0];
    CHECK(reason.find("Direct3D 9 did not open") != std::string::npos);
    CHECK(reason.find("ビデオカードのドライバがDirectX9をサポートしていません！ 8") != std::string::npos);
}

TEST_CASE("Direct3D 9 opens a 640x480 window display, logs its device and presents")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    CHECK(DDIsD3D());
    CHECK(g_DD.bInitialised == 1);
    std::string log = t.Log();
    // The machine decides which of the two device kinds is opened, so either is accepted, but the
    // format line must follow directly.
    bool bDeviceLine = log.find("Device HAL-HARD\nX8R8G8B8\n") != std::string::npos ||
                       log.find("Device HAL-SOFT\nX8R8G8B8\n") != std::string::npos;
    CHECK(bDeviceLine);

    const DTCONTEXT& con = *g_DD.lpDTCon;
    CHECK(con.fmtBackBuffer == D3DFMT_X8R8G8B8);
    CHECK(con.fmtTexture == D3DFMT_A8R8G8B8);
    CHECK(con.dwAlphaOp == D3DTOP_SELECTARG1);
    CHECK(con.dwColorOp == D3DTOP_MODULATE);
    CHECK(con.dwDrawColor == 0xFFFFFFFF);
    CHECK(con.nTextureCount == 3); // back buffer 0, then the two screen textures
    CHECK(std::string(BackBuffer.szSurfaceType) == "BackBuffer");
    CHECK(BackBuffer.lpDT->bRenderTarget == 1);
    CHECK(std::string(VirBackBuffer.szSurfaceType) == "VirBackBuffer");
    CHECK(std::string(WorkSD.szSurfaceType) == "WorkSD");
    // Not an equality: a device that wants powers of two gets a wider texture, such as 1024 for
    // 640.
    CHECK(WorkSD.nTexWidth >= 640);
    CHECK(g_DD.chTexture.nShift[CH_A] == 24);

    // The states are read back from the device itself, so the checks cover what really reached it
    // and not just what the context record holds.
    DWORD state = 0;
    g_DD.lpDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &state);
    CHECK(state == TRUE);
    g_DD.lpDevice->GetRenderState(D3DRS_SRCBLEND, &state);
    CHECK(state == D3DBLEND_SRCALPHA);
    g_DD.lpDevice->GetSamplerState(0, D3DSAMP_MAGFILTER, &state);
    CHECK(state == D3DTEXF_POINT);

    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF204060);
    CHECK(DDPresent(60, 0, 0) == 1);
    CHECK(DDPresent(60, 0, 0) == 1);
}

namespace {

// Shared by the test and its due function, which is a plain function; the test resets it for each
// run.
int g_nDueCalls = 0;

// The frame is due on every third look.
bool DueEveryThirdCall(int, int, int)
{
    // Counts before testing: looks 1 and 2 give false, look 3 gives true, and then the cycle
    // starts again.
    return ++g_nDueCalls % 3 == 0;
}

} // namespace

// Each present has to ask until the answer is yes, which takes three looks, so two presents make
// exactly 6. A smaller count with vertical sync on would mean that the present relied on the sync
// and skipped the wait.
TEST_CASE("a Direct3D present waits for the frame to be due, with vertical sync as without")
{
    for (int vsync : {0, 1}) {
        CAPTURE(vsync);
        DisplayTest t;
        // Calls DDInit directly, since the vertical sync setting has to differ between the two
        // runs.
        REQUIRE(DDInit(1, t.window.m_hWnd, 640, 480, 32, vsync, 1, 1, 60, vsync, nullptr, nullptr, 0));
        SetFrameDueTest(DueEveryThirdCall);
        // Reset after the start, so that only looks made by the two presents below are counted.
        g_nDueCalls = 0;
        CHECK(DDPresent(60, 0, 0) == 1);
        CHECK(DDPresent(60, 0, 0) == 1);
        CHECK(g_nDueCalls == 6);
        // The hook is global and would slow or skew presents in later tests. A failed CHECK does
        // not leave the test, so this line is still reached.
        SetFrameDueTest(nullptr);
    }
}

TEST_CASE("Direct3D 16-bit in a window asks the device for A1R5G5B5 back buffer and textures")
{
    DisplayTest t;
    // The result is kept and not required, because creating the device may rightly fail here. The
    // formats are checked in both cases, so they must be settled in the context before the device
    // is asked for.
    bool bCreated = t.Init(1, 16);
    REQUIRE(g_DD.lpDTCon != nullptr);
    CHECK(g_DD.lpDTCon->fmtBackBuffer == D3DFMT_A1R5G5B5);
    CHECK(g_DD.lpDTCon->d3dpp.BackBufferFormat == D3DFMT_A1R5G5B5);
    CHECK(g_DD.lpDTCon->fmtTexture == D3DFMT_A1R5G5B5);
    // In A1R5G5B5 blue takes bits 0 to 4, green 5 to 9 and red 10 to 14.
    CHECK(g_DD.chBackBuffer.nShift[CH_R] == 10);
    // A windowed back buffer must suit the desktop's format: an A1R5G5B5 one needs a desktop of
    // X1R5G5B5, which few drivers (and not Wine's) offer. Either the device says so, or it logs
    // the format it runs in.
    if (bCreated)
        CHECK(t.Log().find("A1R5G5B5") != std::string::npos);
    else
        CHECK(t.Trace().find("CreateDevice Err") != std::string::npos);
}

// doctest runs the whole case once for each subcase, with a new DisplayTest each time. The two
// subcases stop the start at different depths, and the shared part below then shows that release
// and retry work from either.
TEST_CASE("a refused Direct3D start leaves nothing behind for the DirectDraw retry")
{
    DisplayTest t;
    SUBCASE("driver without DirectX 9 interface")
    {
        SetDisplayDDIVersion([] { return 8; });
        CHECK_FALSE(t.Init(1));
        CHECK(t.Log().find("ビデオカードのドライバがDirectX9をサポートしていません！ 8\n") != std::string::npos);
        // This refusal leaves no Direct3D object even before the release.
        CHECK(g_DD.lpD3D == nullptr);
    }
    SUBCASE("24 bits per pixel after the state object was made")
    {
        CHECK_FALSE(t.Init(1, 24));
        // The failed start does not tidy up after itself: the state object stays until DDRelease,
        // which must therefore cope with a half-made display.
        CHECK(g_DD.lpDTCon != nullptr);
    }
    DDRelease();
    CHECK(NoBackEndLeft());
    CHECK(g_DD.bInitialised == 0);

    REQUIRE(t.Init(0));
    CHECK_FALSE(DDIsD3D());
    CHECK(g_DD.lpDirectDraw != nullptr);
    CHECK(g_DD.lpDDCon != nullptr);
}

TEST_CASE("DirectDraw opens a window display with primary, clipper and screen surfaces")
{
    DisplayTest t;
    // On a desktop that cannot be brought to 32 bits the case ends without checking anything. The
    // depth and channel values below hold only for such a desktop.
    if (!t.EnsureDesktopBpp(32))
        return;
    REQUIRE(t.Init(0));
    CHECK(PrimarySD.lpDD->lpSurface != nullptr);
    CHECK(BackBuffer.nWidth == 640);
    CHECK(BackBuffer.nHeight == 480);
    CHECK(FadeSD.nDDMemType == 1);
    CHECK(g_DD.lpDDClipper != nullptr);
    // The rectangle is in screen coordinates, so only its width is fixed; its left edge depends on
    // where the window stands.
    CHECK(g_DD.rcClientScreen.right - g_DD.rcClientScreen.left == 640);
    CHECK(DDPresent(60, 0, 0) == 1); // the frame code presents DirectDraw itself
    CHECK(g_DD.nDesktopBpp == 32);
    // A window has no pixel format of its own here: with the 32-bit desktop red starts at bit 16
    // and each colour has eight bits.
    CHECK(g_DD.chTexture.nShift[CH_R] == 16);
    CHECK(g_DD.chTexture.nMax[CH_G] == 255);
    // A second start releases the first one before it opens again.
    REQUIRE(t.Init(0));
    CHECK(g_DD.lpDirectDraw != nullptr);
    DDRelease();
    CHECK(NoBackEndLeft());
}

TEST_CASE("a DirectDraw reference leak at shutdown is logged when no window is left to own a box")
{
    DisplayTest t;
    REQUIRE(t.Init(0));
    // Kept apart because DDRelease clears the pointer in g_DD, and the test still needs the object
    // afterwards.
    IDirectDraw7* extra = g_DD.lpDirectDraw;
    // With one reference too many the object survives its release, which is how the shutdown
    // notices a leak.
    extra->AddRef();
    SUBCASE("window still there: the box is shown")
    {
        DDRelease();
        REQUIRE(ShownBoxes().size() == 1);
        CHECK(ShownBoxes()[0].text == "解放漏れがあります");
        CHECK(ShownBoxes()[0].caption == "DirectDraw");
    }
    SUBCASE("window gone: only the log line")
    {
        // The window must go before the release, since the release chooses between box and log
        // line by whether the window still exists.
        t.window.Destroy();
        DDRelease();
        CHECK(ShownBoxes().empty());
        CHECK(t.Log().find("解放漏れがあります") != std::string::npos);
    }
    // Gives back the reference taken above. The pointer is still valid because that very reference
    // kept the object alive.
    extra->Release();
}

TEST_CASE("the virtual back buffer redirects drawing and is copied back when switched off")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // DDResolveBackBuffer takes the address of this pointer and may replace it. It returns 0 and
    // leaves drawing on BackBuffer while redirection is off, and returns 1 with the pointer turned
    // to VirBackBuffer while it is on.
    DDSURFACEDATA* lpSD = &BackBuffer;
    CHECK(DDResolveBackBuffer(&lpSD) == 0);
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF000000);

    DDUseVirtualBackBuffer(1);
    CHECK(DDResolveBackBuffer(&lpSD) == 1);
    CHECK(lpSD == &VirBackBuffer);
    // lpTargetSD holds the one of the two surfaces that is not being drawn to: BackBuffer while
    // redirected, VirBackBuffer after switching off.
    CHECK(g_DD.lpDTCon->lpTargetSD == &BackBuffer);
    DDFillRectRGB(&BackBuffer, 10, 10, 20, 20, 0xFF00FF00); // lands in VirBackBuffer
    DDUseVirtualBackBuffer(1);                              // on twice: nothing copied
    DDUseVirtualBackBuffer(0);
    CHECK(g_DD.lpDTCon->lpTargetSD == &VirBackBuffer);
    // The fill covers 10 to 29 in both directions, so (15, 15) must have arrived with the copy and
    // (5, 5) must still be black. The mask drops the alpha byte, which is not compared.
    CHECK((ReadPixel(&BackBuffer, 15, 15) & 0xFFFFFF) == 0x00FF00);
    CHECK((ReadPixel(&BackBuffer, 5, 5) & 0xFFFFFF) == 0);
}

TEST_CASE("message boxes over a window display need no device call and go to the game window")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    CHECK(DDSetDialogMode(1) == 1);
    CHECK(DDMesBox("本文", "エラー", MB_OK) == 1);
    REQUIRE(ShownBoxes().size() == 1);
    CHECK(ShownBoxes()[0].hOwner == t.window.m_hWnd);
    CHECK(ShownBoxes()[0].text == "本文");
}

TEST_CASE("after release a box over the display has no owner, so a window destroyed since cannot swallow it")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // The release comes before the window is destroyed and must forget the handle. Windows shows
    // no message box whose owner handle is invalid, so a stale handle would lose the message.
    DDRelease();
    t.window.Destroy();
    CHECK(g_DD.hWnd == nullptr);
    CHECK(DDMesBox("本文", "エラー", MB_OK) == 1);
    REQUIRE(ShownBoxes().size() == 1);
    CHECK(ShownBoxes()[0].hOwner == nullptr);
}

namespace {

// Ends the provider's prefetch a test started, whatever the test's outcome.
struct PrefetchEnded {
    // Without this, a failed REQUIRE would leave a reading or its texts behind, and the next
    // test's start would be answered from them.
    ~PrefetchEnded() { EndDxDiagPrefetch(); }
};

// The texts the fake provider gives and the number of its readings.
DxDiagReportTexts s_FakeDxDiagTexts;
// Atomic, because the provider may run on the prefetch's worker while the test looks at the count.
// The texts beside it are a plain object, so a test must fill them before it starts the prefetch
// and leave them alone until the reading is over.
std::atomic<int> s_nFakeDxDiagReads{0};
std::atomic<bool> s_bSlowDxDiagDone{false};

DxDiagReportTexts FakeDxDiagTexts()
{
    // Counting inside the provider shows how often it was really asked, whichever call caused the
    // reading.
    ++s_nFakeDxDiagReads;
    return s_FakeDxDiagTexts;
}

// A provider that is still reading when start-up would end.
DxDiagReportTexts SlowDxDiagTexts()
{
    // Long enough that EndDxDiagPrefetch is called while the reading is still going on. The flag
    // is set only after the pause, so it tells whether the caller waited.
    Sleep(200);
    s_bSlowDxDiagDone = true;
    return s_FakeDxDiagTexts;
}

// For the three numbers 1 is reported as ○, 0 as × and -1 leaves the line out. An empty memory or
// version text leaves its line out as well.
DxDiagReportTexts::Device FakeDevice(const char* chip, const char* memory, const char* ddi, int dd, int d3d, int agp)
{
    DxDiagReportTexts::Device device;
    device.strChip = chip;
    device.strMemory = memory;
    device.strDDI = ddi;
    device.nDDAcceleration = dd;
    device.n3DAcceleration = d3d;
    device.nAGP = agp;
    return device;
}

// The report's lines that come from the provider, whole, among the adapter's own lines, cut
// after their label (their values are the machine's).
std::vector<std::string> ProviderLinesInOrder(const std::string& log)
{
    // A line is kept if it starts with one of these labels. Where bWhole is false only the label
    // is stored, because the value differs from machine to machine, while its place in the order
    // can still be compared.
    static const struct {
        const char* szPrefix;
        bool bWhole;
    } kKept[] = {{"DirectX", true},      {"TextureMem : ", false}, {"---", true},
                 {"Destination", true},  {"VRAM : ", true},        {"Driver : ", false},
                 {"DDI", true},          {"TextureMaxSize : ", false}, {"DirectDraw", true},
                 {"Direct3D", true},     {"AGP", true}};
    std::vector<std::string> lines;
    size_t start = 0;
    // Takes one line for each line break; text after the last break would be left out.
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = log.substr(start, end - start);
        for (const auto& kept : kKept) {
            // Searching backwards from position 0 can only match at the start, so a label in the
            // middle of a line does not count.
            if (line.rfind(kept.szPrefix, 0) == 0) {
                lines.push_back(kept.bWhole ? line : kept.szPrefix);
                break;
            }
        }
    }
    return lines;
}

} // namespace

TEST_CASE("the display report names mode, depth and the Direct3D adapter, the same with the provider read ahead")
{
    DisplayTest t;
    // Declared after the display and so destroyed first: the worker has ended before the display
    // is taken down.
    PrefetchEnded ended;
    REQUIRE(t.Init(1));
    REQUIRE(ReportLogInit("Report_Game.txt"));
    CHECK(DisplayInfoDump(1) == 1);
    const std::string log = t.Log();
    CHECK(log.rfind("Mode : Window\nBpp : 32\n", 0) == 0);
    CHECK(log.find("TextureMaxSize : (") != std::string::npos);
    CHECK(log.find("RE-SU") != std::string::npos);
    CHECK(log.find("TextureMem : ") != std::string::npos);

    // The log has to begin anew, or it would hold both reports and could not equal the first one.
    REQUIRE(ReportLogInit("Report_Game.txt"));
    StartDxDiagPrefetch();
    CHECK(DisplayInfoDump(1) == 1);
    // Reading ahead may change when the provider is asked, but not a single character of the
    // report.
    CHECK(t.Log() == log);
}

TEST_CASE("the provider's texts read ahead serve the driver check, then land in their places in the report")
{
    DisplayTest t;
    PrefetchEnded ended;
    REQUIRE(t.Init(1));
    REQUIRE(ReportLogInit("Report_Game.txt"));
    s_FakeDxDiagTexts = DxDiagReportTexts();
    s_FakeDxDiagTexts.bCom = true;
    s_FakeDxDiagTexts.strDirectXVersion = "DirectX 9.0c (4.09.0000.0904)";
    // The two devices fill in opposite fields. Chip A has a version and both accelerations but no
    // memory text or AGP state; Chip B has only those two. This shows that missing values drop
    // their own lines and do not shift those of the other device.
    s_FakeDxDiagTexts.vDevices = {FakeDevice("Chip A", "", "9", 1, 0, -1),
                                  FakeDevice("Chip B", "64 MB", "", -1, -1, 1)};
    s_nFakeDxDiagReads = 0;
    StartDxDiagPrefetch(FakeDxDiagTexts);
    // The driver check comes first, as at start-up, and takes the version of Chip A. The report
    // must then reuse the same texts, which the count of 1 below confirms.
    CHECK(PrefetchedDisplayDDIVersion() == 9);
    CHECK(DisplayInfoDump(0) == 1);
    CHECK(s_nFakeDxDiagReads == 1);
    const std::vector<std::string> expected = {
        "DirectX 9.0c (4.09.0000.0904)", "TextureMem : ", "---デバイス0", "Destination : Chip A", "Driver : ",
        "DDI : 9", "TextureMaxSize : ", "DirectDraw : ○", "Direct3D : ×",
        "---デバイス1", "Destination : Chip B", "VRAM : 64 MB", "Driver : ", "TextureMaxSize : ", "AGP : ○"};
    CHECK(ProviderLinesInOrder(t.Log()) == expected);
}

// Starting is harmless when repeated: a start while a reading runs, or after its texts were used,
// changes nothing. Only EndDxDiagPrefetch drops the texts, so the count goes from 1 to 2 after it
// and not before.
TEST_CASE("one reading of the provider serves every driver check until the prefetch ends")
{
    PrefetchEnded ended;
    s_nFakeDxDiagReads = 0;
    s_FakeDxDiagTexts = DxDiagReportTexts();
    s_FakeDxDiagTexts.bCom = true;
    s_FakeDxDiagTexts.vDevices = {FakeDevice("Chip", "", "11", 1, 1, 0)};
    StartDxDiagPrefetch(FakeDxDiagTexts);
    StartDxDiagPrefetch(FakeDxDiagTexts); // while the worker may still read
    CHECK(PrefetchedDisplayDDIVersion() == 11);
    StartDxDiagPrefetch(FakeDxDiagTexts); // after its texts were handed over
    CHECK(PrefetchedDisplayDDIVersion() == 11);
    CHECK(s_nFakeDxDiagReads == 1);
    EndDxDiagPrefetch();
    StartDxDiagPrefetch(FakeDxDiagTexts); // ended: the next start reads anew
    CHECK(PrefetchedDisplayDDIVersion() == 11);
    CHECK(s_nFakeDxDiagReads == 2);
}

TEST_CASE("the driver version from the texts read ahead means what the provider's own reading gives")
{
    struct Case {
        const char* name;
        bool bCom;
        bool bDevice;
        const char* ddi;
        int expected;
    };
    // Without COM the answer is 0, while a provider that works but yields no usable number gives
    // 99999. The two must stay apart, since a small number such as 8 gets Direct3D refused and
    // 99999 lies above that limit.
    const Case cases[] = {
        {"no COM", false, false, "", 0},
        {"no display device", true, false, "", 99999},
        {"no version text", true, true, "", 99999},
        {"not a number", true, true, "unknown", 99999},
        {"version 8", true, true, "8", 8},
        {"version 11", true, true, "11", 11},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        // Lives inside the loop so that each case ends its own prefetch. Declared outside, the
        // first case's texts would answer for all the others.
        PrefetchEnded ended;
        s_FakeDxDiagTexts = DxDiagReportTexts();
        s_FakeDxDiagTexts.bCom = c.bCom;
        // Without a device the list stays empty, which is a different case from a device with an
        // empty version text.
        if (c.bDevice)
            s_FakeDxDiagTexts.vDevices = {FakeDevice("Chip", "", c.ddi, -1, -1, -1)};
        StartDxDiagPrefetch(FakeDxDiagTexts);
        CHECK(PrefetchedDisplayDDIVersion() == c.expected);
    }
}

TEST_CASE("ending the prefetch waits for a provider still reading, so no worker outlives start-up")
{
    s_bSlowDxDiagDone = false;
    s_FakeDxDiagTexts = DxDiagReportTexts();
    StartDxDiagPrefetch(SlowDxDiagTexts);
    EndDxDiagPrefetch();
    // The flag can be true here only if the call above waited out the provider's pause.
    CHECK(s_bSlowDxDiagDone);
}

TEST_CASE("the display report of DirectDraw gives video memory and refresh rate")
{
    DisplayTest t;
    REQUIRE(t.Init(0));
    REQUIRE(ReportLogInit("Report_Game.txt"));
    CHECK(DisplayInfoDump(0) == 1);
    std::string log = t.Log();
    CHECK(log.find("Mode : Window\n") == 0);
    CHECK(log.find("VRAM Total : ") != std::string::npos);
    CHECK(log.find("RR : ") != std::string::npos);
    // The texture limit is a line of the Direct3D report and must not appear for DirectDraw.
    CHECK(log.find("TextureMaxSize") == std::string::npos);

    // Starting at -1 makes the check for free >= 0 fail if the call leaves its outputs untouched.
    int total = -1, free = -1;
    GetVideoMemoryMB(&total, &free);
    CHECK(total >= free);
    CHECK(free >= 0);
    // After the release both variables still hold the earlier figures, so the zeros below prove
    // that they are written even without a DirectDraw object.
    DDRelease();
    GetVideoMemoryMB(&total, &free); // no DirectDraw object: both 0
    CHECK(total == 0);
    CHECK(free == 0);
}

TEST_CASE("the display driver's interface version is read from the diagnostics provider")
{
    // Asks the machine's real provider, so no exact value can be expected; 8 is the version the
    // tests above use for a refused driver.
    CHECK(GetDisplayDDIVersion() > 8); // a number, or 99999 when the driver gives none
}
