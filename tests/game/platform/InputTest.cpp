// Input over injected devices: both mappings, joystick thresholds and retry, key repeat, the
// button latch, the ring and the run histories.
#include "game/platform/Input.h"

#include "game/platform/KeyConfig.h"

#include <doctest/doctest.h>

#include <set>
#include <vector>

namespace {

// Drives cInput without hardware: a set of key codes and eight joystick records stand in for the
// devices, and cInput reaches them through the two functions of kFake. Tests that need an input
// object build a Devices, which puts this shared state back to neutral. They then change the
// globals or the fields of cInput, run a polling, filtering or recording call and check the
// result. Keys and readings must be set after Devices is built, or its constructor wipes them.
std::set<int> g_keys;
struct FakeJoystick { bool present; JoyReading reading; int reads; };
FakeJoystick g_joy[8];

bool FakeKeyDown(int key) { return g_keys.count(key) > 0; }
bool FakeReadJoystick(int id, JoyReading* reading)
{
    // Counts before looking at present, so a failed attempt shows in reads too; the retry test
    // depends on that.
    ++g_joy[id].reads;
    if (!g_joy[id].present)
        return false;
    *reading = g_joy[id].reading;
    return true;
}
const InputDeviceApi kFake = {FakeKeyDown, FakeReadJoystick};

constexpr uint32_t kCentre = 32768;

// Fake devices with nothing pressed, joystick 0 present and centred, the default configuration.
struct Devices {
    Devices()
    {
        g_keys.clear();
        for (FakeJoystick& j : g_joy)
            j = {false, {kCentre, kCentre, 0}, 0};
        g_joy[0].present = true;
        // Zeroed before the defaults go in, because SetDefaultKeyConfig leaves wReserved as it
        // finds it.
        g_KeyConfig = {};
        SetDefaultKeyConfig(&g_KeyConfig);
        SetInputDevices(&kFake);
        input.SetRepeat(18, 6);
        input.InitButtonMasks();
    }
    ~Devices() { SetInputDevices(nullptr); }
    cInput input;
};

}  // namespace

TEST_CASE("built-in mapping: joystick before keyboard, per directions and per buttons")
{
    struct Case {
        const char* name;
        uint32_t x, y, buttons;
        std::set<int> keys;
        uint16_t dir, button;
        // Directions are numbered row by row from the top: 1 is up-left, 5 neutral, 9 down-right.
        int number;
    };
    // A stick axis counts as pushed up to 10000 and from 55535, which is 65535 - 10000, so both
    // ends have the same reach. Z and F make 0x01 | 0x80 = 0x81; X and V make 0x02 | 0x08 = 0x0A.
    // Opposite keys keep both bits here, yet the number is 5.
    const Case cases[] = {
        {"nothing", kCentre, kCentre, 0, {}, 0, 0, 5},
        {"arrows and letters", kCentre, kCentre, 0, {37, 38, 'Z', 'F'}, kDirLeft | kDirUp, 0x81, 1},
        {"both horizontal keys", kCentre, kCentre, 0, {37, 39}, kDirLeft | kDirRight, 0, 5},
        {"stick left beats right arrow", 0, kCentre, 0, {39}, kDirLeft, 0, 4},
        {"stick down-right", 65535, 65535, 0, {}, kDirRight | kDirDown, 0, 9},
        {"x 10000 is left", 10000, kCentre, 0, {}, kDirLeft, 0, 4},
        {"x 10001 is centred", 10001, kCentre, 0, {}, 0, 0, 5},
        {"x 55534 is centred", 55534, kCentre, 0, {}, 0, 0, 5},
        {"x 55535 is right", 55535, kCentre, 0, {}, kDirRight, 0, 6},
        {"y 10000 is up", kCentre, 10000, 0, {}, kDirUp, 0, 2},
        {"joystick buttons beat keys", kCentre, kCentre, 0x05, {'X'}, 0, 0x05, 5},
        {"keys count with no joystick button", kCentre, kCentre, 0, {'X', 'V'}, 0, 0x0A, 5},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Devices d;
        g_joy[0].reading = {c.x, c.y, c.buttons};
        g_keys = c.keys;
        CHECK(d.input.PollJoystick(0, 3, 60) == 1);
        CHECK(d.input.m_wDir == c.dir);
        CHECK(d.input.m_wButton == c.button);
        CHECK(d.input.m_nDirNum == c.number);
        // With dwUseBind at 0 PollJoystick does the mapping and returns 1, while Poll returns 0;
        // the configured test shows the reverse.
        CHECK(d.input.Poll(1, 60) == 0);
    }
}

TEST_CASE("a failed joystick is read again after twice the retry frames")
{
    Devices d;
    g_joy[0].present = false;
    d.input.PollJoystick(0, 3, 60);  // frame 0: fails
    CHECK(g_joy[0].reads == 1);
    // One call is one frame. The retry count of 60 is doubled, so frames 1 to 120 pass without
    // touching the device and frame 121 makes the second read.
    for (int frame = 1; frame <= 120; ++frame)
        d.input.PollJoystick(0, 3, 60);
    CHECK(g_joy[0].reads == 1);
    g_joy[0].present = true;
    d.input.PollJoystick(0, 3, 60);  // frame 121
    CHECK(g_joy[0].reads == 2);
    CHECK(d.input.m_bJoyOk == 1);
}

TEST_CASE("configured bindings: left over right, up over down, joystick sticks and masks")
{
    Devices d;
    g_KeyConfig.dwUseBind = 1;
    g_KeyConfig.dwJoyCount = 2;
    g_joy[1].present = true;
    // Bindings 0 to 3 are left, right, up and down, and the buttons follow from 4, so Bind[5] sets
    // bit 0x02 and Bind[6] bit 0x04. Giving up to the stick takes it off key 38.
    g_KeyConfig.Bind[2] = {1, kJoyStickUp, 0};  // up: joystick 1's stick
    g_KeyConfig.Bind[5] = {1, 0x10, 0};          // button 2: joystick 1's fifth button
    g_KeyConfig.Bind[6] = {0, 0x01, 0};          // button 3: joystick 0's first button
    g_keys = {37, 39, 38, 40, 'Z'};
    g_joy[1].reading = {kCentre, 0, 0x10};
    CHECK(d.input.PollJoystick(0, 3, 60) == 0);
    REQUIRE(d.input.Poll(1, 60) == 1);
    CHECK(d.input.m_wDir == (kDirLeft | kDirUp));
    CHECK(d.input.m_nDirNum == 1);
    CHECK(d.input.m_wButton == 0x03);
    g_keys = {39, 40};
    g_joy[1].reading = {kCentre, kCentre, 0};
    g_joy[0].reading = {kCentre, kCentre, 0x01};
    d.input.Poll(1, 60);
    CHECK(d.input.m_wDir == (kDirRight | kDirDown));
    CHECK(d.input.m_nDirNum == 9);
    CHECK(d.input.m_wButton == 0x04);
    g_KeyConfig.dwBindCount = 5;  // only button 1 is in use
    g_keys = {'Z', 'X'};
    d.input.Poll(1, 60);
    // Joystick 0 still reports 0x01, which binding 6 would turn into 0x04; with five bindings in
    // use, four directions and one button, it no longer counts. X is bound to nothing since
    // Bind[5] went to joystick 1.
    CHECK(d.input.m_wButton == 0x01);
}

TEST_CASE("the stick test knows only the four stick codes")
{
    const JoyReading leftUp = {0, 0, 0xFFFF};
    CHECK(cInput::IsJoyDirection(leftUp, kJoyStickLeft));
    CHECK(cInput::IsJoyDirection(leftUp, kJoyStickUp));
    CHECK_FALSE(cInput::IsJoyDirection(leftUp, kJoyStickRight));
    CHECK_FALSE(cInput::IsJoyDirection(leftUp, kJoyStickDown));
    // Code 1 fails although leftUp has all sixteen low button bits set: a button mask is not taken
    // for a stick direction.
    CHECK_FALSE(cInput::IsJoyDirection(leftUp, 1));
    struct Case { uint16_t bits; int number; };
    const Case cases[] = {{0, 5}, {kDirUp | kDirLeft, 1}, {kDirUp, 2}, {kDirUp | kDirRight, 3}, {kDirLeft, 4},
                          {kDirRight, 6}, {kDirDown | kDirLeft, 7}, {kDirDown, 8}, {kDirDown | kDirRight, 9}};
    for (const Case& c : cases)
        CHECK(DirectionToNumber(c.bits) == c.number);
}

TEST_CASE("key repeat after 18 then every 6 frames, each axis on its own")
{
    Devices d;
    std::vector<int> reported;
    std::vector<int> reportedUp;
    for (int frame = 0; frame < 40; ++frame) {
        // ApplyRepeat rewrites m_wDir, so the held state has to be put in again each frame.
        d.input.m_wDir = frame < 10 ? kDirLeft : kDirLeft | kDirUp;
        d.input.ApplyRepeat();
        if (d.input.m_wDir & kDirLeft)
            reported.push_back(frame);
        if (d.input.m_wDir & kDirUp)
            reportedUp.push_back(frame - 10);
    }
    CHECK(reported == std::vector<int>{0, 18, 24, 30, 36});
    // Up starts at frame 10 and counts from there: it shows at frames 10, 28 and 34, and its next
    // repeat, frame 40, is past the loop.
    CHECK(reportedUp == std::vector<int>{0, 18, 24});
    d.input.m_wDir = kDirRight;  // a new direction shows at once
    d.input.ApplyRepeat();
    CHECK(d.input.m_wDir == kDirRight);
}

TEST_CASE("latched buttons: one report per press until all masked buttons are let go")
{
    Devices d;
    struct Step { uint16_t held; uint16_t mask; uint16_t reported; };
    // The steps run in order on one latch, so a row depends on those before it. Mask 0 latches
    // both buttons used with it; under 0x03, bit 0x04 passes through on both frames.
    const Step steps[] = {
        {0x01, 0, 0x01},  // button 1 pressed: reported
        {0x01, 0, 0x00},  // still held
        {0x03, 0, 0x00},  // button 2 joins while 1 is held
        {0x02, 0, 0x00},
        {0x00, 0, 0x00},  // all released
        {0x02, 0, 0x02},  // the next press is reported
        {0x00, 0, 0x00},
        {0x05, 0x03, 0x05},  // outside the mask: untouched; button 1 reported
        {0x05, 0x03, 0x04},
    };
    int n = 0;
    for (const Step& s : steps) {
        CAPTURE(n++);
        d.input.m_wButton = s.held;
        d.input.LatchButtons(s.mask);
        CHECK(d.input.m_wButton == s.reported);
    }
}

TEST_CASE("the ring answers the state n frames ago from runs")
{
    Devices d;
    d.input.ClearRing();
    auto frames = [&](uint16_t dir, int count) {
        for (int i = 0; i < count; ++i) {
            d.input.m_wDir = dir;
            d.input.PushRing();
        }
    };
    frames(kDirLeft, 100);
    // A hundred equal frames share one slot, so a long hold does not push older states out of the
    // ring.
    CHECK(d.input.m_Ring[0][d.input.m_nRingHead[0]].nFrames == 100);
    CHECK(d.input.GetRingState(0, 0) == kDirLeft);
    frames(kDirUp, 3);
    frames(0, 2);
    CHECK(d.input.GetRingState(0, 0) == 0);
    CHECK(d.input.GetRingState(0, 1) == 0);
    CHECK(d.input.GetRingState(0, 2) == kDirUp);
    CHECK(d.input.GetRingState(0, 4) == kDirUp);
    CHECK(d.input.GetRingState(0, 5) == kDirLeft);
    CHECK(d.input.GetRingState(0, 104) == kDirLeft);
    CHECK(d.input.GetRingState(1, 50) == 0);
    // Forty alternating frames overwrite the ring: 31 frames back is its oldest slot; further
    // back the walk of 32 steps has come round to the newest slot again.
    for (int i = 0; i < 40; ++i)
        frames(i % 2 ? kDirDown : kDirRight, 1);
    CHECK(d.input.GetRingState(0, 0) == kDirDown);
    CHECK(d.input.GetRingState(0, 30) == kDirDown);
    CHECK(d.input.GetRingState(0, 31) == kDirRight);
    CHECK(d.input.GetRingState(0, 1000) == kDirDown);
    // The run length stops at the largest 32-bit signed value; one more would overflow.
    d.input.m_Ring[0][d.input.m_nRingHead[0]].nFrames = 2147483647;
    frames(kDirDown, 1);
    CHECK(d.input.m_Ring[0][d.input.m_nRingHead[0]].nFrames == 2147483647);
}

TEST_CASE("run histories follow the predicate table")
{
    Devices d;
    d.input.ResetHistory();
    d.input.m_wDir = 0;
    d.input.m_wButton = 0;
    d.input.RecordHistory();
    // No button: predicate 0 (bits = 0) is true, a new run {1, 1}.
    CHECK(d.input.m_ButtonHistory.At(0).At(0).nActive == 1);
    CHECK(d.input.m_ButtonHistory.At(0).At(0).nFrames == 1);
    CHECK(d.input.m_ButtonHistory.At(0).At(1).nFrames == 0);
    CHECK(d.input.m_ButtonHistory.At(3).At(0).nActive == 0);
    CHECK(d.input.m_ButtonHistory.At(3).At(0).nFrames == 1);
    d.input.m_wButton = 0x04;  // button 3
    d.input.m_wDir = kDirUp | kDirLeft;
    d.input.RecordHistory();
    d.input.RecordHistory();
    // Predicate 3 turned true with the first call and stayed so, giving one run of two frames
    // rather than two runs.
    const InputRun& b3 = d.input.m_ButtonHistory.At(3).At(0);
    CHECK((b3.nActive == 1 && b3.nFrames == 2));
    CHECK(d.input.m_ButtonHistory.At(3).size() == 32u);
    CHECK(d.input.m_ButtonHistory.At(0).At(0).nActive == 0);
    struct Case { int predicate; int active; };
    // Predicate numbers are not the numbers of m_nDirNum: with up-left held, 1 is false here while
    // 5 and 9 are true.
    const Case dirCases[] = {{0, 0}, {1, 0}, {3, 0}, {5, 1}, {7, 0}, {9, 1}};
    for (const Case& c : dirCases) {
        CAPTURE(c.predicate);
        CHECK(d.input.m_DirHistory.At(c.predicate).At(0).nActive == c.active);
    }
    // Runs fall off the end: the history stays 32 runs long.
    for (int i = 0; i < 40; ++i) {
        d.input.m_wButton = uint16_t(i % 2 ? 0x04 : 0);
        d.input.RecordHistory();
    }
    CHECK(d.input.m_ButtonHistory.At(3).size() == 32u);
    CHECK(d.input.m_ButtonHistory.At(3).At(31).nFrames == 1);
}

TEST_CASE("clearing gives a neutral state")
{
    Devices d;
    d.input.m_wDir = kDirDown;
    d.input.m_nDirNum = 8;
    d.input.m_wButton = 3;
    d.input.ClearDirections();
    d.input.ClearButtons();
    CHECK(d.input.m_wDir == 0);
    CHECK(d.input.m_nDirNum == 5);
    CHECK(d.input.m_wButton == 0);
}
