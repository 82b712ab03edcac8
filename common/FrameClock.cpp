// The frame clock: frame time, the every-n-th-call counter, the frame-rate count and frame pacing.
#include "common/FrameClock.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#else
#include <chrono>
#endif

namespace {

// Times frames and paces loops from one replaceable millisecond clock. All state lives in a
// cFrameClock, and the free functions at the end forward to the single instance behind
// TheFrameClock. The frame-rate count and the two pacers each take their own start time on first
// use, so they do not disturb each other. The smoothed pacer also averages the last frame time and
// the published frame count, and those figures move only if the loop calls GetFrameTime and
// CountFps with a nonzero argument.
constexpr unsigned kMsPerSecond = 1000;

// Statistics position and glyph cells of the bitmap font.
constexpr int kStatsX = 0;
constexpr int kStatsY = 16;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

bool NoDirect3D() { return false; }

void DrawNothing(DDSURFACEDATA*, int, int, int, int, const char*) {}

const FrameStatsDisplay kNoDisplay = {NoDirect3D, DrawNothing};

// True when `time` lies before `due`, across the wrap of the millisecond clock.
bool IsBefore(std::uint32_t time, std::uint32_t due)
{
    // The unsigned difference wraps, and its sign gives the order while the two times are less
    // than 2^31 ms apart. Time 0xFFFFFFF0 against due 0x10 gives -32, so it lies before.
    return static_cast<std::int32_t>(time - due) < 0;
}

} // namespace

std::uint32_t ReadSystemMilliseconds()
{
#ifdef _WIN32
    return timeGetTime();
#else
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so this clock wraps just as timeGetTime does.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
#endif
}

void cSampleRing::Add(std::uint32_t nSample)
{
    m_nSamples[m_nIndex] = nSample;
    if (++m_nIndex < kSize)
        return;
    m_nIndex = 0;
    std::uint32_t nSum = 0;
    for (std::uint32_t n : m_nSamples)
        nSum += n;
    // The shift divides by 16, so it must change together with kSize. Until the sixteenth sample
    // the average reads 0.
    m_nAverage = nSum >> 4;
}

cFrameClock::cFrameClock(MillisecondClockFn fnNow)
    : m_fnNow(fnNow ? fnNow : ReadSystemMilliseconds), m_display(kNoDisplay)
{
}

void cFrameClock::SetClock(MillisecondClockFn fnNow)
{
    m_fnNow = fnNow ? fnNow : ReadSystemMilliseconds;
}

void cFrameClock::SetDisplay(const FrameStatsDisplay& display)
{
    m_display.pfnHasDirect3D = display.pfnHasDirect3D ? display.pfnHasDirect3D : NoDirect3D;
    m_display.pfnDrawText = display.pfnDrawText ? display.pfnDrawText : DrawNothing;
}

std::uint32_t cFrameClock::StartFrameClock()
{
    m_nFrameStart = Now();
    return m_nFrameStart;
}

std::uint32_t cFrameClock::GetFrameTime(int bRecompute)
{
    if (bRecompute)
        m_nFrameTime = Now() - m_nFrameStart;
    return m_nFrameTime;
}

bool cFrameClock::TickEvery(int nMode, unsigned n)
{
    if (nMode == 0) {
        m_nTicks = 0;
        return false;
    }
    if (nMode == 2)
        return m_nTicks == 0;
    // With n = 3 the calls give false, false, true. An n of 0 or 1 is true on each counting call.
    if (++m_nTicks < n)
        return false;
    m_nTicks = 0;
    return true;
}

unsigned cFrameClock::CountFps(int bCount)
{
    if (!m_bFpsStarted) {
        m_bFpsStarted = true;
        m_nFpsSecondStart = Now();
    }
    if (!bCount)
        return m_nFpsPublished;
    const std::uint32_t nNow = Now();
    if (nNow - m_nFpsSecondStart >= kMsPerSecond) {
        m_nFpsPublished = m_nFpsFrames;
        // The new second starts at this call, not 1000 ms after the old start, so any excess is
        // not carried over.
        m_nFpsSecondStart = nNow;
        m_nFpsFrames = 0;
        return m_nFpsPublished;
    }
    ++m_nFpsFrames;
    return m_nFpsPublished;
}

bool cFrameClock::IsFrameDue(int nRate)
{
    if (!m_bDueStarted) {
        m_bDueStarted = true;
        // Makes the very first call due at once, whatever value the clock starts from.
        m_nNextDue = Now();
    }
    const std::uint32_t nNow = Now();
    if (nRate <= 0)
        return true;
    if (IsBefore(nNow, m_nNextDue))
        return false;
    // Counted from now, so lateness is not made up. A rate of 60 gives 16 ms; a rate above 1000
    // gives 0, which leaves each call due.
    m_nNextDue = nNow + kMsPerSecond / static_cast<unsigned>(nRate);
    return true;
}

bool cFrameClock::IsFrameDueSmoothed(int nRate, int bShow, DDSURFACEDATA* lpFont)
{
    if (!m_display.pfnHasDirect3D() || nRate <= 0)
        return true;
    if (!m_bSmoothStarted) {
        m_bSmoothStarted = true;
        m_nSmoothSecondStart = Now();
    }
    const bool bDraw = bShow && lpFont;
    if (bDraw && m_bStatsReady)
        SampleStats();

    // Measured from the start of the second, so the comparison survives the clock's wrap.
    const std::uint32_t nElapsed = Now() - m_nSmoothSecondStart;
    // The double keeps the fraction of a millisecond: at rate 60, frame 3 is due at 50 ms. After a
    // delay, the frames already past their time are due on successive calls, so the loop catches
    // up.
    const double dDue = static_cast<double>(kMsPerSecond) / nRate * m_nSmoothFrame;
    if (dDue > nElapsed)
        return false;
    // Testing with >= also ends the second when the caller has lowered nRate below the frame
    // already reached.
    if (++m_nSmoothFrame >= nRate) {
        m_nSmoothFrame = 0;
        m_nSmoothSecondStart += nElapsed;
    }
    if (bDraw)
        DrawStats(lpFont);
    return true;
}

// One sample per drawn frame: the flag stays clear from here until the statistics are drawn.
void cFrameClock::SampleStats()
{
    m_bStatsReady = false;
    // Passing 0 reads the last results without measuring or counting a frame here.
    m_frameTimes.Add(GetFrameTime(0));
    m_fpsCounts.Add(CountFps(0));
}

void cFrameClock::DrawStats(DDSURFACEDATA* lpFont)
{
    char text[128];
    std::snprintf(text, sizeof text, "FPS-Ave %u(%u)\ndwTime_OneSec %u\nnFrameCt_OneSec %u",
                  static_cast<unsigned>(m_fpsCounts.Average()),
                  static_cast<unsigned>(m_frameTimes.Average()),
                  static_cast<unsigned>(m_nSmoothSecondStart), static_cast<unsigned>(m_nSmoothFrame));
    m_display.pfnDrawText(lpFont, kStatsX, kStatsY, kGlyphWidth, kGlyphHeight, text);
    m_bStatsReady = true;
}

cFrameClock& TheFrameClock()
{
    static cFrameClock clock;
    return clock;
}

std::uint32_t StartFrameClock() { return TheFrameClock().StartFrameClock(); }
std::uint32_t GetFrameTime(int bRecompute) { return TheFrameClock().GetFrameTime(bRecompute); }
bool TickEvery(int nMode, unsigned n) { return TheFrameClock().TickEvery(nMode, n); }
unsigned CountFps(int bCount) { return TheFrameClock().CountFps(bCount); }
bool IsFrameDue(int nRate) { return TheFrameClock().IsFrameDue(nRate); }

bool IsFrameDueSmoothed(int nRate, int bShow, DDSURFACEDATA* lpFont)
{
    return TheFrameClock().IsFrameDueSmoothed(nRate, bShow, lpFont);
}
