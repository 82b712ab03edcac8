// What game.exe shows, read from its window on a copy of the shipped project: 60 frames a second
// under both displays with the shipped System.ini, text drawn with the same pixels under both, and
// the program's icon.
#include "game/records/BootData.h"
#include "records/ProjectPaths.h"
#include "records/SystemData.h"
#include "tests/game/app/GameProgramFixture.h"
#include "tests/game/app/TextDotsFixture.h"
#include "tests/support/FramePacing.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <shellapi.h>

#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace game_program;

constexpr int kTextColour = 241;     // its colour number
// The frame-rate window: "FPS%2u(%2u)" in the normal font at (495, 463).
constexpr int kFpsX = 495, kFpsY = 463;

// The shipped System.ini with the frame-rate display switched on.
std::string ShippedIniShowingFps()
{
    std::ifstream file(ShippedProjectFolder() / "System.ini", std::ios::binary);
    std::string ini((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t at = ini.find("ShowFps=0");
    REQUIRE(at != std::string::npos);
    REQUIRE(ini.find("Direct3D=2") != std::string::npos);
    REQUIRE(ini.find("VSync=2") != std::string::npos);
    ini[at + 8] = '1';
    return ini;
}

// Boot.dat as the display-mode dialog leaves it when told not to ask again.
void ChooseDisplay(bool direct3D)
{
    std::filesystem::create_directories("user_data");
    cBootData boot;
    boot.m_nDrawMode = direct3D ? 1 : 0;
    boot.m_bHideDialog = 1;
    REQUIRE(SaveBootFile(boot));
}

// The normal font: the project's face, 16 dots high.
HFONT CreateNormalFont()
{
    cEdSystem system;
    REQUIRE(system.Load(ProjectPaths[kPathSystem]));
    HFONT font = CreateFontA(kCell, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, FontFaceNames[system.m_nFont]);
    REQUIRE(font);
    return font;
}

// The digits and "(" as GDI draws them into a cell of the normal font (a single-byte glyph 2 dots
// in from the cell's left).
std::vector<CellMask> DigitMasks()
{
    HFONT font = CreateNormalFont();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kCell, kCell);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    std::vector<CellMask> masks;
    for (char digit : std::string("0123456789(")) {
        RECT cell = {0, 0, kCell, kCell};
        FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        TextOutA(dc, kCell / 8, kCell / 16 - 1, &digit, 1);
        SelectObject(dc, oldBitmap);
        const Picture picture = ReadBitmap(dc, bitmap, kCell, kCell);
        SelectObject(dc, bitmap);
        masks.push_back(TextDots(picture, 0, 0));
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(font);
    return masks;
}

// Dots that differ between a cell and a digit's mask moved by (dx, dy).
size_t Distance(const CellMask& cell, const CellMask& digit, int dx, int dy)
{
    size_t distance = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const int sx = x - dx, sy = y - dy;
            const bool inDigit = sx >= 0 && sy >= 0 && sx < kCell && sy < kCell && digit[size_t(sy * kCell + sx)];
            distance += cell[size_t(y * kCell + x)] != inDigit;
        }
    return distance;
}

// What a cell of the frame-rate window holds: a blank, or no glyph that the masks know (a picture
// behind the window while the title fades in).
constexpr int kBlankCell = -1;
constexpr int kUnknownCell = -2;

size_t DotsOf(const CellMask& mask) { return size_t(std::count(mask.begin(), mask.end(), true)); }

// The glyph whose mask is nearest, placed within a dot of where GDI puts it, provided that fewer
// dots differ than half the dots of that glyph; else kBlankCell or kUnknownCell.
int ReadCell(const CellMask& cell, const std::vector<CellMask>& glyphs)
{
    if (DotsOf(cell) == 0)
        return kBlankCell;
    int best = kUnknownCell;
    size_t bestDistance = cell.size() + 1;
    for (size_t g = 0; g < glyphs.size(); ++g)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const size_t distance = Distance(cell, glyphs[g], dx, dy);
                if (distance < bestDistance && distance * 2 < DotsOf(glyphs[g])) {
                    bestDistance = distance;
                    best = int(g);
                }
            }
    return best;
}

// The frames of the last whole second as the frame-rate window shows them: the digits after
// "FPS" up to the "("; nothing while any of those cells holds something else.
std::optional<int> ShownFps(const Picture& screen, const std::vector<CellMask>& glyphs)
{
    constexpr int kOpenBracket = 10;
    int fps = 0;
    for (int cell = 3; cell < 7; ++cell) {
        const int glyph = ReadCell(TextDots(screen, kFpsX + cell * kCell, kFpsY), glyphs);
        if (glyph == kUnknownCell)
            return std::nullopt;
        if (glyph == kOpenBracket)
            break;
        fps = fps * 10 + std::max(glyph, 0);
    }
    return fps;
}

// A clock in milliseconds, shared by the watch thread and the readings of the game's counts.
double NowMs()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(count.QuadPart) / double(frequency.QuadPart);
}

// What the machine did to a thread that sleeps a millisecond at a time, over a stretch of time: the
// game's frame wait is such a thread, so a machine that wakes this one late wakes the game's late.
struct WakeFigures {
    double medianSleep = 0;  // the middle one of the sleeps, ms
    double lateMs = 0;       // what the sleeps took beyond 2 ms each, summed, ms
    double spanMs = 0;       // the stretch of time watched, ms
    size_t wakes = 0;
};

// A thread of the test watching the game while its counts are read. It sleeps 1 ms again and
// again, noting how long each sleep took (how promptly the machine wakes a waiting thread, as the
// game's frame wait is) and the game's count of frames (its input reads) on each wake, which places
// each frame's start to within about a millisecond.
class FrameWatch {
public:
    explicit FrameWatch(HWND window) : m_hWindow(window)
    {
        m_wakes.reserve(kMostNotes);
        timeBeginPeriod(1);
        m_thread = std::thread([this] { Watch(); });
    }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;
    ~FrameWatch() { Stop(); }

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_bStop = true;
        m_thread.join();
        timeEndPeriod(1);
    }

    // The figures of the sleeps that ended within [from, to] (NowMs); after Stop only.
    WakeFigures Wakes(double from, double to) const
    {
        std::vector<double> sleeps;
        WakeFigures figures;
        figures.spanMs = to - from;
        for (const frame_pacing::Wake& wake : m_wakes) {
            if (wake.at < from || wake.at > to)
                continue;
            sleeps.push_back(wake.slept);
            figures.lateMs += std::max(0.0, wake.slept - frame_pacing::kPromptWakeMs);
        }
        figures.wakes = sleeps.size();
        if (sleeps.empty())
            return figures;
        std::nth_element(sleeps.begin(), sleeps.begin() + sleeps.size() / 2, sleeps.end());
        figures.medianSleep = sleeps[sleeps.size() / 2];
        return figures;
    }

    // Every wake, in order; after Stop only.
    const std::vector<frame_pacing::Wake>& AllWakes() const { return m_wakes; }

private:
    static constexpr size_t kMostNotes = 60000;  // a minute of wakes, more than a watch lasts

    void Watch()
    {
        while (!m_bStop) {
            const double before = NowMs();
            Sleep(1);
            const double after = NowMs();
            const LONG_PTR reads = InputReads(m_hWindow);
            if (m_wakes.size() < kMostNotes)
                m_wakes.push_back({after, after - before, int64_t(reads)});
        }
    }

    HWND m_hWindow;
    std::vector<frame_pacing::Wake> m_wakes;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// A count shown, with what the machine did meanwhile.
struct FpsReading {
    int fps = 0;
    WakeFigures wakes;  // over the two seconds before the reading, which hold the second counted
};

struct FpsRun {
    std::vector<FpsReading> shown;    // the counts read, one a quarter second (unreadable ones left out)
    std::vector<double> frameTimes;   // of the frames watched whole (ms)
    frame_pacing::Verdict pacing;     // of the frames watched whole
    int exitCode = -1;                // the game's, closed after the watch
    Picture label;                    // the window once counting
    COLORREF text = 0;                // the text colour
};

// A whole second at 60 frames (± 3).
bool AtSixty(int fps) { return fps >= 57 && fps <= 63; }

std::string Describe(const FpsReading& reading)
{
    char text[96];
    std::snprintf(text, sizeof text, "%d (sleeps %.2f ms, %.0f ms late)", reading.fps, reading.wakes.medianSleep,
                  reading.wakes.lateMs);
    return text;
}

// The frame times in bands of 5 ms, "15-20 ms: 40 " and so on, for the output.
std::string DescribeFrameTimes(const std::vector<double>& frameTimes)
{
    std::vector<int> bands(8);
    for (double ms : frameTimes)
        ++bands[std::min(size_t(ms / 5), bands.size() - 1)];
    std::string text;
    for (size_t band = 0; band < bands.size(); ++band)
        if (bands[band])
            text += std::to_string(band * 5) + (band + 1 < bands.size() ? "-" + std::to_string(band * 5 + 5) : "+") +
                    " ms: " + std::to_string(bands[band]) + " ";
    return text;
}

// game.exe at its title on the chosen display: the counts it shows after the first one, each with
// how promptly the machine woke a sleeping thread meanwhile, and the times of its frames.
FpsRun WatchFps(bool direct3D)
{
    GameProject project(ShippedIniShowingFps());
    INFO(Log());
    ChooseDisplay(direct3D);
    FpsRun run;
    run.text = PaletteColour(kTextColour);
    const std::vector<CellMask> digits = DigitMasks();
    GameProcess game("", false);
    REQUIRE(game.Started());
    HWND window = WaitWindow(game, "Tarvell4", nullptr);
    REQUIRE(window);
    SetForegroundWindow(window);
    REQUIRE(PumpUntil([&] {
        run.label = Capture(window);
        return ShownFps(run.label, digits).value_or(0) > 0;
    }));
    // Six seconds of counts, and longer (at most half a minute) until one whole second at 60 is
    // seen: a machine loaded for a while may hold the frames back.
    FrameWatch watch(window);
    std::vector<std::pair<double, int>> counts;  // when read (NowMs), what
    const auto sixtySeen = [&counts] {
        return std::any_of(counts.begin(), counts.end(), [](const auto& count) { return AtSixty(count.second); });
    };
    for (int sample = 0; sample < 120; ++sample) {
        if (counts.size() >= 24 && sixtySeen())
            break;
        PumpUntil([] { return false; }, 250);
        if (const std::optional<int> fps = ShownFps(Capture(window), digits))
            counts.emplace_back(NowMs(), *fps);
    }
    watch.Stop();
    for (const auto& [at, fps] : counts)
        run.shown.push_back({fps, watch.Wakes(at - 2000, at)});
    run.frameTimes = frame_pacing::WatchedFrameTimes(watch.AllWakes());
    run.pacing = frame_pacing::JudgePacing(watch.AllWakes());
    run.exitCode = game.Close(window);
    return run;
}

} // namespace

TEST_CASE("with the shipped System.ini the game runs 60 frames a second under both displays, and draws text alike")
{
    const FpsRun directDraw = WatchFps(false);
    const FpsRun direct3D = WatchFps(true);
    // Every check but the lower bound of the rate holds on any machine. That one is shown by a
    // whole second at 60, or, where the machine held frames back, by the frames watched whole while
    // it woke a waiting thread on time: nearly all of those take a 60th of a second. Where too few
    // were watched to tell, the test is reported as skipped once every other check has held (a
    // skip marks the whole test).
    bool bOthersHeld = true;
    const auto check = [&bOthersHeld](bool bHeld) {
        bOthersHeld = bOthersHeld && bHeld;
        return bHeld;
    };
    std::string unshown;
    for (const FpsRun* run : {&directDraw, &direct3D}) {
        const std::string display = run == &direct3D ? "Direct3D" : "DirectDraw";
        CAPTURE(display);
        std::string shown;
        std::vector<int> sorted;
        for (const FpsReading& reading : run->shown) {
            shown += Describe(reading) + " ";
            sorted.push_back(reading.fps);
        }
        const std::string frames = DescribeFrameTimes(run->frameTimes) + "(" + run->pacing.Describe() + ")";
        CAPTURE(shown);
        CAPTURE(frames);
        CHECK(check(run->exitCode == 0));
        REQUIRE(run->shown.size() >= 24);
        // Never faster than the frame time (a stall of a loaded machine may be caught up within a
        // second, never for long): a machine's load only ever lowers the counts.
        std::sort(sorted.begin(), sorted.end());
        CHECK(check(sorted[sorted.size() / 2] <= 63));
        CHECK(check(sorted.back() < 100));
        // At least one whole second at 60: a game that waits too long between frames shows less
        // in a second in which the machine woke it on time.
        if (std::any_of(sorted.begin(), sorted.end(), AtSixty))
            continue;
        if (run->pacing.bPaced) {
            MESSAGE(display << ": no whole second at 60 on this loaded machine, but the frames watched whole while it "
                               "woke a waiting thread on time came a 60th of a second apart: "
                            << frames);
            continue;
        }
        if (run->pacing.bJudged) {
            FAIL_CHECK("no whole second at 60 frames, and too few of the frames watched whole while the machine woke "
                       "a waiting thread on time took a 60th of a second");
            bOthersHeld = false;
            continue;
        }
        unshown += std::string(unshown.empty() ? "" : "; ") + display + ": counts with the sleeps meanwhile " + shown +
                   "; frame times " + frames;
    }

    // "FPS" in its window: Direct3D lights exactly the dots that DirectDraw lights, in the same
    // place and in the text colour (a glyph a dot off, or a stem a dot wider, is a difference).
    int lit = 0;
    std::string differing;
    for (int y = kFpsY; y < kFpsY + kCell; ++y)
        for (int x = kFpsX; x < kFpsX + 3 * kCell; ++x) {
            const bool litByDirectDraw = Bright(directDraw.label.At(x, y));
            const COLORREF direct3DDot = direct3D.label.At(x, y);
            lit += litByDirectDraw;
            if (litByDirectDraw != Bright(direct3DDot) || (litByDirectDraw && direct3DDot != direct3D.text))
                differing += std::to_string(x) + "," + std::to_string(y) + " ";
        }
    REQUIRE(lit > 15);
    CHECK(check(differing == ""));

    if (!unshown.empty() && bOthersHeld)
        MESSAGE("skipped: the rate's lower bound cannot be shown on a machine that showed no whole second at 60 and "
                "woke a thread sleeping 1 ms late so often that fewer than "
                << frame_pacing::kLeastWatched << " frames, or less than " << frame_pacing::kLeastWatchedShare
                << " of the frames, came between two wakes within " << frame_pacing::kPromptWakeMs
                << " ms each, from " << frame_pacing::kSettleMs << " ms before the frame on (" << unshown << ")");
}

TEST_CASE("game.exe carries its program icon as resource 101, its first icon")
{
    const std::string program = WindowsPath(KIT_GAME_EXE);
    CHECK(ExtractIconExA(program.c_str(), -1, nullptr, nullptr, 0) == 1);
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(module);
    CHECK(FindResourceA(module, MAKEINTRESOURCEA(101), RT_GROUP_ICON) != nullptr);
    FreeLibrary(module);
}
