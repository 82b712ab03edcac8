// Keyboard and joystick input of the game.
#include "game/platform/Input.h"

#include "game/platform/KeyConfig.h"

#include <climits>

namespace {

// Turns joystick readings and key states into direction and button bits, then thins out held input
// and records it. PollJoystick works while key bindings are off and Poll while they are on; the
// one not in charge returns 0 and changes nothing. Both fill m_wDir, m_nDirNum and m_wButton.
// ApplyRepeat and LatchButtons then clear bits in these fields, and PushRing and RecordHistory
// store what they find there, so the order of calls decides whether raw or filtered input is
// recorded.
constexpr uint32_t kAxisLow = 10000;
constexpr uint32_t kAxisHigh = 55535;
constexpr uint16_t kHorizontal = kDirLeft | kDirRight;
constexpr uint16_t kVertical = kDirUp | kDirDown;

// Null selects the system devices. The pointer is kept, not the table behind it, so a table given
// to SetInputDevices must outlive its use.
const InputDeviceApi* g_devices = nullptr;
const InputDeviceApi& Devices() { return g_devices ? *g_devices : SystemInputDevices(); }

// Direction predicates of the run histories, in history order: equality tests, the last a bit test.
const uint16_t kDirPredicateValues[cInput::kDirPredicates] = {0, 1, 2, 4, 8, 5, 9, 6, 10, 15};

// Stops at the maximum, so a state held very long cannot overflow into a negative count.
void Saturate(int32_t& frames)
{
    if (frames < INT32_MAX)
        ++frames;
}

// A history has its full number of runs from the start, so PushHistory can read run 0 without a
// test for empty.
InputHistory EmptyHistory() { return InputHistory(cInput::kHistoryRuns, InputRun{0, 0}); }

}  // namespace

void SetInputDevices(const InputDeviceApi* devices) { g_devices = devices; }

bool AsyncKeyDown(int virtualKey) { return Devices().keyDown(virtualKey); }

int DirectionToNumber(uint16_t bits)
{
    // The numbers form rows of three with 1 at the top left and 5 as neutral: left and up give 5 -
    // 1 - 3 = 1. Opposite directions cancel out.
    int number = 5;
    if (bits & kDirLeft)
        number -= 1;
    if (bits & kDirRight)
        number += 1;
    if (bits & kDirUp)
        number -= 3;
    if (bits & kDirDown)
        number += 3;
    return number;
}

cInput::cInput()
    : m_DirHistory(kDirPredicates, EmptyHistory()), m_ButtonHistory(kButtonPredicates, EmptyHistory())
{
}

void cInput::InitButtonMasks()
{
    for (int i = 0; i < 8; ++i)
        m_wJoyButtonMask[i] = uint16_t(1 << i);
}

void cInput::SetRepeat(uint32_t delay, uint32_t interval)
{
    m_nRepeatDelay = delay;
    m_nRepeatInterval = interval;
}

bool cInput::ReadJoystick(int id, int retry, JoyReading* reading)
{
    // After a failed read the next 2 * retry calls return without touching the device: a retry of
    // 30 skips 60 calls. The count falls by one per call, whatever the id.
    if (!m_bJoyOk && m_nJoyRetry > 0) {
        --m_nJoyRetry;
        return false;
    }
    if (Devices().readJoystick(id, reading)) {
        m_bJoyOk = 1;
        return true;
    }
    m_bJoyOk = 0;
    m_nJoyRetry = 2 * retry;
    return false;
}

bool cInput::IsJoyDirection(const JoyReading& reading, uint16_t code)
{
    switch (code) {
    case kJoyStickLeft: return reading.dwXpos <= kAxisLow;
    case kJoyStickRight: return reading.dwXpos >= kAxisHigh;
    case kJoyStickUp: return reading.dwYpos <= kAxisLow;
    case kJoyStickDown: return reading.dwYpos >= kAxisHigh;
    default: return false;
    }
}

int cInput::PollJoystick(int joystickId, int sources, int retry)
{
    if (g_KeyConfig.dwUseBind)
        return 0;
    bool joyDirection = false;
    bool joyButton = false;
    JoyReading reading{};
    // The read comes first in the test, so the retry state is kept up to date even when bit 1 of
    // sources, the joystick, is not set.
    if (ReadJoystick(joystickId, retry, &reading) && (sources & 1)) {
        m_nDirNum = 5;
        m_wDir = 0;
        if (reading.dwXpos <= kAxisLow) {
            m_wDir |= kDirLeft;
            m_nDirNum -= 1;
        } else if (reading.dwXpos >= kAxisHigh) {
            m_wDir |= kDirRight;
            m_nDirNum += 1;
        }
        if (reading.dwYpos <= kAxisLow) {
            m_wDir |= kDirUp;
            m_nDirNum -= 3;
        } else if (reading.dwYpos >= kAxisHigh) {
            m_wDir |= kDirDown;
            m_nDirNum += 3;
        }
        joyDirection = m_nDirNum != 5;
        m_wButton = 0;
        for (int i = 0; i < 8; ++i)
            if (reading.dwButtons & m_wJoyButtonMask[i])
                m_wButton |= uint16_t(1 << i);
        joyButton = m_wButton != 0;
    }
    if (!(sources & 2))
        return 1;
    const InputDeviceApi& devices = Devices();
    // The keyboard (bit 2 of sources) fills in only what the joystick left idle: a pushed stick
    // overrides the arrow keys, while the letter keys still count if no joystick button is down.
    if (!joyDirection) {
        m_nDirNum = 5;
        m_wDir = 0;
        // Virtual keys 37 to 40 are the arrows. Opposite keys held together both set their bits
        // while their steps cancel, so m_nDirNum can be 5 with m_wDir not 0.
        const struct { int key; uint16_t bit; int step; } keys[] = {
            {37, kDirLeft, -1}, {39, kDirRight, 1}, {38, kDirUp, -3}, {40, kDirDown, 3}};
        for (const auto& k : keys) {
            if (devices.keyDown(k.key)) {
                m_wDir |= k.bit;
                m_nDirNum += k.step;
            }
        }
    }
    if (!joyButton) {
        m_wButton = 0;
        // The virtual key codes of letters equal their upper-case ASCII codes, so these must stay
        // capitals.
        const char buttons[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
        for (int i = 0; i < 8; ++i)
            if (devices.keyDown(buttons[i]))
                m_wButton |= uint16_t(1 << i);
    }
    return 1;
}

int cInput::Poll(int players, int retry)
{
    (void)players;  // the configuration holds one player's block
    if (!g_KeyConfig.dwUseBind)
        return 0;
    JoyReading readings[kKeyJoystickCount] = {};
    bool read[kKeyJoystickCount] = {};
    uint32_t joysticks = g_KeyConfig.dwJoyCount < kKeyJoystickCount ? g_KeyConfig.dwJoyCount : kKeyJoystickCount;
    // Each joystick is read once, before any binding is tested, so all bindings of a poll see the
    // same reading.
    for (uint32_t id = 0; id < joysticks; ++id)
        read[id] = ReadJoystick(int(id), retry, &readings[id]);

    const InputDeviceApi& devices = Devices();
    auto down = [&](uint32_t index) {
        const KEYBINDDATA& bind = g_KeyConfig.Bind[index];
        if (bind.dwDevice == kKeyDeviceKeyboard)
            return devices.keyDown(bind.wCode);
        if (bind.dwDevice >= joysticks || !read[bind.dwDevice])
            return false;
        const JoyReading& reading = readings[bind.dwDevice];
        // Only the first four bindings, the directions, accept stick codes. Otherwise wCode is a
        // mask of joystick buttons, which lets a direction sit on a button too.
        if (index < 4 && IsJoyDirection(reading, bind.wCode))
            return true;
        return (reading.dwButtons & bind.wCode) != 0;
    };
    m_nDirNum = 5;
    m_wDir = 0;
    m_wButton = 0;
    // Left wins over right and up over down, so m_wDir never holds opposite directions here.
    if (down(0)) {
        m_wDir |= kDirLeft;
        m_nDirNum -= 1;
    } else if (down(1)) {
        m_wDir |= kDirRight;
        m_nDirNum += 1;
    }
    if (down(2)) {
        m_wDir |= kDirUp;
        m_nDirNum -= 3;
    } else if (down(3)) {
        m_wDir |= kDirDown;
        m_nDirNum += 3;
    }
    uint32_t bindings = g_KeyConfig.dwBindCount < kKeyBindCount ? g_KeyConfig.dwBindCount : kKeyBindCount;
    // Written as j + 4 because the count is unsigned: with fewer than 4 bindings, bindings - 4
    // would wrap to a huge number.
    for (uint32_t j = 0; j + 4 < bindings; ++j)
        if (down(4 + j))
            m_wButton |= uint16_t(1 << j);
    return 1;
}

void cInput::ClearDirections()
{
    m_wDir = 0;
    m_nDirNum = 5;
}

void cInput::ClearButtons() { m_wButton = 0; }

uint32_t cInput::RepeatPair(uint16_t pair, uint16_t previous, uint32_t count)
{
    // A change in the pair passes at once and restarts the count. With delay 10 and interval 4, a
    // held direction then shows again at counts 12, 16 and so on; interval 0 means no repeat.
    if ((m_wDir & pair) != (previous & pair))
        return 0;
    ++count;
    if (count < m_nRepeatDelay || m_nRepeatInterval == 0 || count % m_nRepeatInterval != 0)
        m_wDir &= uint16_t(~pair);
    return count;
}

void cInput::ApplyRepeat()
{
    // The direction is logged before RepeatPair clears bits, so the next call compares unfiltered
    // states. This needs a fresh m_wDir from a poll before each call.
    m_wDirLog = uint16_t((m_wDirLog << 4) | m_wDir);
    uint16_t previous = uint16_t((m_wDirLog >> 4) & 0xF);
    m_nRepeatCountH = RepeatPair(kHorizontal, previous, m_nRepeatCountH);
    // The pairs count separately, so up pressed while left is held passes at once. m_nDirNum is
    // left as polled.
    m_nRepeatCountV = RepeatPair(kVertical, previous, m_nRepeatCountV);
}

void cInput::LatchButtons(uint16_t mask)
{
    if (mask == 0)
        mask = 0xFF;
    uint16_t before = m_wButton;
    for (int i = 0; i < 8; ++i) {
        uint16_t bit = uint16_t(1 << i);
        if (!(mask & bit))
            continue;
        if (m_bLatched == 1 && (m_wButton & bit))
            m_wButton &= uint16_t(~bit);
        // On the first frame of a press all buttons pass unchanged and the latch is set. Later
        // calls remove the masked buttons, including newly pressed ones.
        if ((m_wButton & bit) && m_bLatched == 0) {
            m_bLatched = 1;
            return;
        }
    }
    // Uses the state saved before the loop, which may have cleared bits. The latch opens only once
    // every masked button is up.
    if ((before & mask) == 0)
        m_bLatched = 0;
    else
        m_wButton &= uint16_t(~mask);
}

void cInput::ClearRing()
{
    for (auto& channel : m_Ring)
        for (InputRingSlot& slot : channel)
            slot = {0, 0};
    m_nRingHead[0] = m_nRingHead[1] = 0;
}

void cInput::PushRing()
{
    const uint16_t states[2] = {m_wDir, m_wButton};
    for (int c = 0; c < 2; ++c) {
        InputRingSlot& newest = m_Ring[c][m_nRingHead[c]];
        if (newest.wState == states[c]) {
            Saturate(newest.nFrames);
            continue;
        }
        // A new state takes the slot after the head, overwriting the oldest run once the ring is
        // full.
        m_nRingHead[c] = (m_nRingHead[c] + 1) % kRingSlots;
        m_Ring[c][m_nRingHead[c]] = {states[c], 1};
    }
}

uint16_t cInput::GetRingState(int channel, int framesAgo) const
{
    const int c = channel == 1 ? 1 : 0;
    // Counts frames from 1 in 64 bits, so the largest framesAgo cannot overflow. If the newest run
    // has 3 frames, framesAgo 3 gives 4 > 3, leaving 1 for the run before it.
    int64_t a = int64_t(framesAgo) + 1;
    int index = m_nRingHead[c];
    for (int step = 0; step < kRingSlots; ++step) {
        if (a > m_Ring[c][index].nFrames) {
            a -= m_Ring[c][index].nFrames;
            index = (index + kRingSlots - 1) % kRingSlots;
        }
    }
    return m_Ring[c][index].wState;
}

void cInput::ResetHistory()
{
    m_DirHistory.assign(kDirPredicates, EmptyHistory());
    m_ButtonHistory.assign(kButtonPredicates, EmptyHistory());
}

void cInput::PushHistory(InputHistory& history, uint16_t state, uint16_t value, int bitTest)
{
    int32_t active = (bitTest ? (state & value) != 0 : state == value) ? 1 : 0;
    InputRun& newest = history.At(0);
    if (active == newest.nActive) {
        Saturate(newest.nFrames);
        return;
    }
    // One run goes in and one comes out, so the length stays fixed. The insertion invalidates
    // newest, which must not be used after it.
    history.insert(history.begin(), InputRun{active, 1});
    history.pop_back();
}

void cInput::RecordHistory()
{
    // The equality tests want the exact state: direction bits 5 do not count for 1 or 4. The last
    // test is active while any direction is held.
    for (int p = 0; p < kDirPredicates; ++p)
        PushHistory(m_DirHistory.At(p), m_wDir, kDirPredicateValues[p], p == kDirPredicates - 1);
    // History 0 is active while no button is down; history p follows button bit p - 1, so 3 tests
    // 1 << 2 = 4.
    for (int p = 0; p < kButtonPredicates; ++p)
        PushHistory(m_ButtonHistory.At(p), m_wButton, p == 0 ? 0 : uint16_t(1 << (p - 1)), p != 0);
}
