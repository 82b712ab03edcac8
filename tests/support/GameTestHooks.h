// Hooks of the headless game tests: injected keys, a settable millisecond clock, recorders of
// the sound and music requests, a stand-in main window and a runner of pause sequences.
#pragma once

#include "game/platform/Input.h"
#include "game/stage/PauseSequence.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

// While alive, GetAsyncKeyState and the joysticks read from this object (nothing pressed until
// Press); the system devices come back after.
class cFakeKeys {
public:
    cFakeKeys();
    ~cFakeKeys();
    cFakeKeys(const cFakeKeys&) = delete;
    cFakeKeys& operator=(const cFakeKeys&) = delete;

    void Press(int virtualKey) { m_Down.insert(virtualKey); }
    void Release(int virtualKey) { m_Down.erase(virtualKey); }
    bool IsDown(int virtualKey) const { return m_Down.count(virtualKey) != 0; }

private:
    std::set<int> m_Down;
};

// Sets the state of player `player`'s input for the frame (direction and button bits) and records
// it in the key history, as the frame's input reading does.
void SetPlayerInput(int player, uint16_t directions, uint16_t buttons);

// While alive, the frame clock reads this clock, which moves only when told.
class cFakeClock {
public:
    explicit cFakeClock(uint32_t start = 1000);
    ~cFakeClock();
    cFakeClock(const cFakeClock&) = delete;
    cFakeClock& operator=(const cFakeClock&) = delete;

    void Set(uint32_t now);
    void Advance(uint32_t milliseconds);
    uint32_t Now() const;
};

// One request sent to the main window.
struct SentRequest {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
};

// While alive, requests to the main window are recorded instead of sent, each served at once:
// answered with 0 and its done flag (g_bRequestDone, g_bNameEntryDone) set, the result 0.
class cRequestRecorder {
public:
    cRequestRecorder();
    ~cRequestRecorder();
    cRequestRecorder(const cRequestRecorder&) = delete;
    cRequestRecorder& operator=(const cRequestRecorder&) = delete;

    const std::vector<SentRequest>& All() const;
    // The UM_PLAYSOUND slots and the UM_PLAYBGM (slot, row) pairs, in order.
    std::vector<int> Sounds() const;
    std::vector<std::pair<int, int>> Music() const;
    void Clear();
};

// While alive, a hidden window stands in the place of the main window, so that a test sees whether
// the game asked it to close; the previous main window comes back after.
class cMainWindowDouble {
public:
    cMainWindowDouble();
    ~cMainWindowDouble();
    cMainWindowDouble(const cMainWindowDouble&) = delete;
    cMainWindowDouble& operator=(const cMainWindowDouble&) = delete;

    // Whether a WM_CLOSE waits for the window (taken from the queue).
    bool ClosePosted();

private:
    HWND m_hWnd;
    HWND m_hPrevious;
};

// Runs a pause sequence frame by frame as the pause thread would, without a thread: before each
// frame `advance` tells whether the advance key is newly pressed on that frame (frames past its
// end: not pressed). Gives the number of frames run, at most `limit`.
int RunPauseSequence(PauseSequence& sequence, const std::vector<int>& advance, int limit);

// While alive, the pause and ranking loops run on scripted frame services instead of the
// program's: frame n (counted from 0 over the key reads) reads player 1's buttons from `buttons`
// (none past its end) and runs onRead(n) first when set; F1 / F2 act on the frames in
// replayKeyFrames; every presented frame is counted; the clock reads `now`,
// which each reading advances by nowStep. The loops run on their own thread while the test's
// thread waits for it, so the members are read after the wait.
class cSubLoopScript {
public:
    cSubLoopScript();
    ~cSubLoopScript();
    cSubLoopScript(const cSubLoopScript&) = delete;
    cSubLoopScript& operator=(const cSubLoopScript&) = delete;

    std::vector<uint16_t> buttons;
    std::function<void(int frame)> onRead;
    std::set<int> replayKeyFrames;
    uint32_t now = 1000, nowStep = 0;
    int reads = 0, presents = 0;
};
