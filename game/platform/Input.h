// Keyboard and joystick input of the game: one input state per player with key repeat, one-shot
// menu buttons, a run-length ring of past states and the run histories that key conditions match.
#pragma once

#include "base/CheckedVector.h"

#include <cstdint>

// Direction bits of an input state.
constexpr uint16_t kDirLeft = 1, kDirRight = 2, kDirUp = 4, kDirDown = 8;

// One joystick reading: axes on 0..65535, button bits.
struct JoyReading {
    uint32_t dwXpos;
    uint32_t dwYpos;
    uint32_t dwButtons;
};

// The devices input is read from; tests install fakes, null restores the system (the Windows
// keyboard state and joystick positions; nothing pressed and no joystick elsewhere).
struct InputDeviceApi {
    bool (*keyDown)(int virtualKey);                    // bit 15 of the asynchronous key state
    bool (*readJoystick)(int id, JoyReading* reading);  // false when the joystick gives no reading
};
void SetInputDevices(const InputDeviceApi* devices);
const InputDeviceApi& SystemInputDevices();
// The asynchronous state of one key through the installed devices (the pause menu's Space).
bool AsyncKeyDown(int virtualKey);

// 1..9 in the layout of a numeric keypad turned upside down: 5 + dx + 3 dy, up being dy -1.
int DirectionToNumber(uint16_t bits);

struct InputRun {
    int32_t nActive;  // 0 or 1
    int32_t nFrames;  // saturates at 2147483647
};
struct InputRingSlot {
    uint16_t wState;
    int32_t nFrames;
};
using InputHistory = cCheckedVector<InputRun>;  // 32 runs, the newest first

// Read and changed only by the thread running the current frame loop.
class cInput {
public:
    static constexpr int kRingSlots = 32;
    static constexpr int kHistoryRuns = 32;
    static constexpr int kDirPredicates = 10;
    static constexpr int kButtonPredicates = 9;

    cInput();

    void InitButtonMasks();
    void SetRepeat(uint32_t delay, uint32_t interval);
    // The built-in mapping (only while the configuration's dwUseBind is 0, else 0 and nothing
    // changes). sources: bit 1 joystick, bit 2 keyboard. retry: a failed joystick is next read
    // after 2 x retry frames.
    int PollJoystick(int joystickId, int sources, int retry);
    // The configured bindings (only while dwUseBind is nonzero, else 0 and nothing changes).
    int Poll(int players, int retry);
    static bool IsJoyDirection(const JoyReading& reading, uint16_t code);

    void ClearDirections();
    void ClearButtons();
    // Menu key repeat: a held direction shows on its first frame, then after the delay every
    // interval frames; the horizontal and vertical pairs count separately.
    void ApplyRepeat();
    // Menu one-shot buttons (mask 0: all eight): after a frame reporting a masked button, the
    // masked buttons read as released until all of them have been released.
    void LatchButtons(uint16_t mask);

    void ClearRing();
    void PushRing();
    // The state of channel 0 (directions) or 1 (buttons) framesAgo frames back (0 = now).
    uint16_t GetRingState(int channel, int framesAgo) const;

    void ResetHistory();
    void RecordHistory();
    static void PushHistory(InputHistory& history, uint16_t state, uint16_t value, int bitTest);

    uint16_t m_wDir = 0;
    uint16_t m_wButton = 0;
    uint16_t m_wDirLog = 0;
    InputRingSlot m_Ring[2][kRingSlots] = {};
    int32_t m_nRingHead[2] = {};
    cCheckedVector<InputHistory> m_DirHistory;
    cCheckedVector<InputHistory> m_ButtonHistory;
    int32_t m_nDirNum = 0;
    uint32_t m_nRepeatCountH = 0;
    uint32_t m_nRepeatCountV = 0;
    uint32_t m_nRepeatDelay = 0;
    uint32_t m_nRepeatInterval = 0;
    int32_t m_bLatched = 0;
    uint16_t m_wJoyButtonMask[8] = {};
    int32_t m_bJoyOk = 0;
    int32_t m_nJoyRetry = 0;

private:
    // The shared retry state: skips the read while a failed joystick waits.
    bool ReadJoystick(int id, int retry, JoyReading* reading);
    uint32_t RepeatPair(uint16_t pair, uint16_t previous, uint32_t count);
};
