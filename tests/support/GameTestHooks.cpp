// Hooks of the headless game tests.
#include "tests/support/GameTestHooks.h"

#include "common/FrameClock.h"
#include "common/WndClass.h"
#include "game/records/GameGlobals.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "game/stage/PauseLoop.h"

namespace {

// The hooks are plain functions without a context argument, so they reach the living test object
// through these globals. Each kind of object therefore exists once at a time: a second one would
// take over the first's state, and the end of either unhooks both.
cFakeKeys* g_pFakeKeys = nullptr;
uint32_t g_nFakeNow = 0;
std::vector<SentRequest> g_Requests;

bool FakeKeyDown(int virtualKey)
{
    return g_pFakeKeys && g_pFakeKeys->IsDown(virtualKey);
}

bool NoJoystick(int, JoyReading*)
{
    return false;
}

const InputDeviceApi kFakeDevices = {FakeKeyDown, NoJoystick};

uint32_t ReadFakeClock()
{
    return g_nFakeNow;
}

intptr_t RecordRequest(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    g_Requests.push_back({message, wParam, lParam});
    // Served at once: a sender that polls its done flag goes on, with the result 0.
    g_bRequestResult = 0;
    // Raised after the result is stored, so a sender that sees the flag finds the result in place.
    g_bRequestDone = 1;
    g_bNameEntryDone = 1;
    return 0;
}

cSubLoopScript* g_pSubLoopScript = nullptr;

void ScriptReadInput(cCheckedVector<cInput>& input)
{
    cSubLoopScript& script = *g_pSubLoopScript;
    // Counted before onRead runs: from here until the next read, the current frame is reads - 1,
    // which ScriptReplayKeys relies on.
    const int frame = script.reads++;
    if (script.onRead)
        script.onRead(frame);
    // Looked up after onRead, which may thus still change this frame's buttons. With two entries,
    // frames 0 and 1 use them and frame 2 reads 0.
    input.At(0).m_wButton = frame < static_cast<int>(script.buttons.size()) ? script.buttons[frame] : 0;
}

int ScriptReplayKeys()
{
    return g_pSubLoopScript->replayKeyFrames.count(g_pSubLoopScript->reads - 1) ? 1 : 0;
}

void ScriptPresent()
{
    ++g_pSubLoopScript->presents;
}

uint32_t ScriptNow()
{
    // Gives the time before the step: now 1000 with nowStep 16 reads 1000, 1016, 1032.
    const uint32_t now = g_pSubLoopScript->now;
    g_pSubLoopScript->now += g_pSubLoopScript->nowStep;
    return now;
}

const SubLoopServices kScriptServices = {nullptr,          nullptr,       nullptr,  ScriptReadInput,
                                         ScriptReplayKeys, ScriptPresent, ScriptNow};

} // namespace

cSubLoopScript::cSubLoopScript()
{
    // Set before the services are installed, as the script hooks use the pointer unchecked; the
    // destructor goes in the reverse order.
    g_pSubLoopScript = this;
    SetSubLoopServices(&kScriptServices);
}

cSubLoopScript::~cSubLoopScript()
{
    SetSubLoopServices(nullptr);
    g_pSubLoopScript = nullptr;
}

cFakeKeys::cFakeKeys()
{
    g_pFakeKeys = this;
    SetInputDevices(&kFakeDevices);
}

cFakeKeys::~cFakeKeys()
{
    SetInputDevices(nullptr);
    g_pFakeKeys = nullptr;
}

void SetPlayerInput(int player, uint16_t directions, uint16_t buttons)
{
    cInput& input = g_Input.At(player);
    input.m_wDir = directions;
    input.m_wButton = buttons;
    input.RecordHistory();
}

cFakeClock::cFakeClock(uint32_t start)
{
    g_nFakeNow = start;
    TheFrameClock().SetClock(ReadFakeClock);
}

cFakeClock::~cFakeClock()
{
    TheFrameClock().SetClock(nullptr);
}

void cFakeClock::Set(uint32_t now)
{
    g_nFakeNow = now;
}

void cFakeClock::Advance(uint32_t milliseconds)
{
    g_nFakeNow += milliseconds;
}

uint32_t cFakeClock::Now() const
{
    return g_nFakeNow;
}

cRequestRecorder::cRequestRecorder()
{
    g_Requests.clear();
    SetRequestSender(RecordRequest);
}

cRequestRecorder::~cRequestRecorder()
{
    SetRequestSender(nullptr);
    g_Requests.clear();
}

const std::vector<SentRequest>& cRequestRecorder::All() const
{
    return g_Requests;
}

std::vector<int> cRequestRecorder::Sounds() const
{
    std::vector<int> sounds;
    for (const SentRequest& request : g_Requests)
        if (request.message == UM_PLAYSOUND)
            sounds.push_back(static_cast<int>(request.wParam));
    return sounds;
}

std::vector<std::pair<int, int>> cRequestRecorder::Music() const
{
    std::vector<std::pair<int, int>> music;
    for (const SentRequest& request : g_Requests)
        if (request.message == UM_PLAYBGM)
            music.emplace_back(static_cast<int>(request.wParam), static_cast<int>(request.lParam));
    return music;
}

void cRequestRecorder::Clear()
{
    g_Requests.clear();
}

int RunPauseSequence(PauseSequence& sequence, const std::vector<int>& advance, int limit)
{
    for (int frame = 0; frame < limit; ++frame) {
        const int pressed = frame < static_cast<int>(advance.size()) ? advance[frame] : 0;
        // The count includes the ending frame: a sequence that ends on its third Advance gives 3.
        // A result equal to limit may mean that it ended on the last frame or not at all.
        if (sequence.Advance(pressed))
            return frame + 1;
    }
    return limit;
}

cMainWindowDouble::cMainWindowDouble()
    : m_hWnd(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr)),
      m_hPrevious(g_hMainWnd)
{
    SetMainWindow(m_hWnd);
}

cMainWindowDouble::~cMainWindowDouble()
{
    // The previous window returns first, so the main window is never a destroyed one.
    SetMainWindow(m_hPrevious);
    DestroyWindow(m_hWnd);
}

bool cMainWindowDouble::ClosePosted()
{
    MSG msg;
    // Takes only a WM_CLOSE of this window, so one close is reported once. Call it on the thread
    // that created the window, as PeekMessageA sees no other thread's queue.
    return PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
}
