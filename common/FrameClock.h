// The frame clock: frame time, the every-n-th-call counter, the frame-rate count and frame pacing.
#pragma once

#include <cstdint>

struct DDSURFACEDATA;

// The millisecond clock every timing function reads: unsigned, wrapping after about 49.7 days.
// The program's clock is the multimedia timer; tests give their own.
using MillisecondClockFn = std::uint32_t (*)();
std::uint32_t ReadSystemMilliseconds();

// What the smoothed pacing needs of the surface library. Until the display installs it, there is
// no Direct3D back end, so every smoothed frame is due and nothing is drawn.
struct FrameStatsDisplay {
    bool (*pfnHasDirect3D)();  // true while the Direct3D back end is live
    // Draws text on the back buffer with the bitmap font of `lpSheet` (cells of w x h dots).
    void (*pfnDrawText)(DDSURFACEDATA* lpSheet, int x, int y, int nCellWidth, int nCellHeight,
                        const char* text);
};

// Average of the last 16 samples, refreshed each time the ring comes round.
class cSampleRing {
public:
    static constexpr unsigned kSize = 16;

    void Add(std::uint32_t nSample);
    std::uint32_t Average() const { return m_nAverage; }

private:
    std::uint32_t m_nSamples[kSize] = {};
    unsigned m_nIndex = 0;
    std::uint32_t m_nAverage = 0;
};

// All timing state of one loop. Each pacing or counting function starts its own clock on its
// first call and is never reset. Times are milliseconds of the clock given at construction.
// No locks: one thread at a time (the frame loop that currently runs, or the editor's UI thread).
class cFrameClock {
public:
    explicit cFrameClock(MillisecondClockFn fnNow = ReadSystemMilliseconds);
    cFrameClock(const cFrameClock&) = delete;
    cFrameClock& operator=(const cFrameClock&) = delete;

    void SetClock(MillisecondClockFn fnNow);  // null restores the system clock
    void SetDisplay(const FrameStatsDisplay& display);

    // Notes the start of a frame's work; returns that time.
    std::uint32_t StartFrameClock();
    // With bRecompute: measures the time since StartFrameClock and keeps it; else gives the last
    // measured time (1 before the first measurement).
    std::uint32_t GetFrameTime(int bRecompute);
    // Mode 0 resets the counter (false); mode 2 tells whether it stands at 0; any other mode
    // counts one call and is true on every n-th, resetting the counter.
    bool TickEvery(int nMode, unsigned n);
    // With bCount: counts one frame, or, once a second has passed, publishes the frames of that
    // second and starts the next one (that call is not counted). Returns the published count.
    unsigned CountFps(int bCount);
    // Paces a loop at nRate frames per second by whole milliseconds: true when a frame is due,
    // the next then being due 1000 / nRate ms (integer) later. nRate <= 0: always due.
    bool IsFrameDue(int nRate);
    // Paces the Direct3D presentation: the k-th frame of a second is due k * 1000 / nRate ms after
    // the second began. With bShow and a font sheet, draws averaged statistics on each due frame.
    // Always due without Direct3D or with nRate <= 0.
    bool IsFrameDueSmoothed(int nRate, int bShow, DDSURFACEDATA* lpFont);

private:
    std::uint32_t Now() const { return m_fnNow(); }
    void SampleStats();
    void DrawStats(DDSURFACEDATA* lpFont);

    MillisecondClockFn m_fnNow;
    FrameStatsDisplay m_display;

    std::uint32_t m_nFrameStart = 0;
    std::uint32_t m_nFrameTime = 1;

    unsigned m_nTicks = 0;

    bool m_bFpsStarted = false;
    std::uint32_t m_nFpsSecondStart = 0;
    unsigned m_nFpsFrames = 0;
    unsigned m_nFpsPublished = 0;

    bool m_bDueStarted = false;
    std::uint32_t m_nNextDue = 0;

    bool m_bSmoothStarted = false;
    std::uint32_t m_nSmoothSecondStart = 0;
    int m_nSmoothFrame = 0;
    bool m_bStatsReady = true;
    cSampleRing m_frameTimes;
    cSampleRing m_fpsCounts;
};

// The program's one frame clock, behind the module-wide functions below.
cFrameClock& TheFrameClock();

std::uint32_t StartFrameClock();
std::uint32_t GetFrameTime(int bRecompute);
bool TickEvery(int nMode, unsigned n);
unsigned CountFps(int bCount);
bool IsFrameDue(int nRate);
bool IsFrameDueSmoothed(int nRate, int bShow, DDSURFACEDATA* lpFont);
