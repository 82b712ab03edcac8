// Key conditions: hold ranges, slack between steps, mirroring, hold-repeat, the first pressed
// direction and the current-state test, over key histories recorded frame by frame.
#include "game/flow/KeyConditions.h"

#include "game/records/GameGlobals.h"
#include "records/EdKeyCond.h"
#include "records/FlowNames.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// This is a bit of m_wButton, whereas KEY_BUTTON1 is a slot of a step's m_vKeys; the two are not
// interchangeable.
constexpr uint16_t kButton1 = 1;

// Records `frames` frames of these directions and buttons.
void Hold(cInput& input, uint16_t dir, uint16_t buttons, int frames)
{
    // Every RecordHistory call adds one frame, so a count of 0 records nothing. The slack test
    // relies on that for its case without a gap.
    for (int i = 0; i < frames; ++i) {
        input.m_wDir = dir;
        input.m_wButton = buttons;
        input.RecordHistory();
    }
}

cInput FreshInput()
{
    // The thirty empty frames give the history an idle run, so keys recorded afterwards begin a
    // press of their own instead of touching the reset state.
    cInput input;
    input.ResetHistory();
    Hold(input, 0, 0, 30);
    return input;
}

// A step pressing these slots, any length unless a hold range is given.
cEdKeyCond Step(std::initializer_list<int> pressed, int holdMin = 0, int holdMax = 0)
{
    // The defaults come first because they would overwrite the slots. A slot value of 1 asks for a
    // held key, and slots not listed stay ignored.
    cEdKeyCond step;
    step.SetDefaults();
    for (int slot : pressed)
        step.m_vKeys.At(slot) = 1;
    // A maximum of 0 stands for no upper limit, so a step given only a minimum is unbounded above.
    step.m_bHoldUnbounded = holdMax == 0 ? 1 : 0;
    step.m_sHoldMin = static_cast<int16_t>(holdMin);
    step.m_sHoldMax = static_cast<int16_t>(holdMax);
    return step;
}

int Sequence(std::vector<cEdKeyCond>& steps, int slack, const cInput& input, int mirrorLeft = 0)
{
    // The pointers refer to the caller's steps, oldest step first, and are used only during this
    // call, so the vector must not grow in between.
    cCheckedVector<cEdKeyCond*> pointers;
    for (cEdKeyCond& step : steps)
        pointers.push_back(&step);
    return MatchKeySequence(pointers, slack, input, mirrorLeft);
}

}  // namespace

TEST_CASE("a press with hold range 1..5 matches only in the first five frames of the press")
{
    cInput input = FreshInput();
    cEdKeyCond step = Step({KEY_BUTTON1}, 1, 5);
    std::vector<cEdKeyCond> steps = {step};
    // The press grows by one frame per pass and is tested at each length: at frame 5 the hold is
    // still within 1..5, at frame 6 it is over the maximum.
    for (int frame = 1; frame <= 8; ++frame) {
        Hold(input, 0, kButton1, 1);
        CAPTURE(frame);
        CHECK(Sequence(steps, 0, input) == (frame <= 5 ? 1 : 0));
    }
}

TEST_CASE("down, then right + button 1: slack 3 bridges three empty frames, not four")
{
    // The pairs sit on both sides of the limit: a gap of 3 passes with slack 3 and fails with 2,
    // and a gap of 4 needs slack 4. With gap 0 the second step follows directly and needs no
    // slack.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 0}, {3, 2}, {3, 3}, {4, 3}, {4, 4}};
    for (const auto& c : cases) {
        const int gap = c.first, slack = c.second;
        CAPTURE(gap);
        CAPTURE(slack);
        cInput input = FreshInput();
        Hold(input, kDirDown, 0, 5);
        Hold(input, 0, 0, gap);
        Hold(input, kDirRight, kButton1, 2);
        std::vector<cEdKeyCond> steps = {Step({KEY_DOWN}), Step({KEY_RIGHT, KEY_BUTTON1})};
        CHECK(Sequence(steps, slack, input) == (gap <= slack ? 1 : 0));
    }
}

TEST_CASE("a step's combine modes: all, at least one, exactly one; released keys")
{
    cInput input = FreshInput();
    Hold(input, kDirLeft, kButton1, 3);
    struct Case {
        std::string name;
        std::initializer_list<int> pressed;
        uint8_t mode;
        int expected;
    };
    // Left and button 1 are held. Mode 0 wants every listed key, mode 1 at least one, mode 2
    // exactly one, so the same two keys pass in mode 0 and fail in mode 2. With no key listed,
    // "all" holds trivially and "any" cannot.
    const Case cases[] = {
        {"all held", {KEY_LEFT, KEY_BUTTON1}, 0, 1},
        {"all, one not held", {KEY_LEFT, KEY_BUTTON1 + 1}, 0, 0},
        {"any, one held", {KEY_RIGHT, KEY_BUTTON1}, 1, 1},
        {"any, none held", {KEY_RIGHT, KEY_UP}, 1, 0},
        {"one, two held", {KEY_LEFT, KEY_BUTTON1}, 2, 0},
        {"one, one held", {KEY_LEFT, KEY_UP}, 2, 1},
        {"all, every slot ignored", {}, 0, 1},
        {"any, every slot ignored", {}, 1, 0},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        std::vector<cEdKeyCond> steps = {Step(c.pressed)};
        steps[0].m_cCombine = c.mode;
        CHECK(Sequence(steps, 0, input) == c.expected);
        // The history match and the test of the current state must agree for a single step without
        // hold range or slack.
        CHECK(CheckKeyState(input, steps[0]) == c.expected);
    }
    cEdKeyCond released = Step({});
    // The value 2 asks for a key that is not held. Right is up, so this passes; adding left, which
    // is held, makes the step fail.
    released.m_vKeys.At(KEY_RIGHT) = 2;
    std::vector<cEdKeyCond> steps = {released};
    CHECK(Sequence(steps, 0, input) == 1);
    released.m_vKeys.At(KEY_LEFT) = 2;
    // The vector holds a copy of the step, so a change to released counts only after this
    // assignment.
    steps = {released};
    CHECK(Sequence(steps, 0, input) == 0);
}

TEST_CASE("the mirror flag reads right as left for a character facing left")
{
    cInput input = FreshInput();
    Hold(input, kDirLeft, 0, 2);
    cEdKeyCond step = Step({KEY_RIGHT});
    std::vector<cEdKeyCond> steps = {step};
    // Mirroring needs both the step's own flag and a character facing left; each of the other two
    // checks lacks one of them.
    CHECK(Sequence(steps, 0, input, 1) == 0);  // no mirror flag
    steps[0].m_bMirror = 1;
    CHECK(Sequence(steps, 0, input, 1) == 1);
    CHECK(Sequence(steps, 0, input, 0) == 0);
}

TEST_CASE("the window moves back across runs and stops at the oldest one")
{
    cInput input = FreshInput();
    Hold(input, kDirLeft, 0, 4);
    Hold(input, 0, 0, 2);
    // Run 0 is the newest, and nFrames tells how far into that run the window stands. The left key
    // has been up for 2 frames after a press of 4.
    KeyHistoryWindow window = KeyWindowAtPresent(input);
    CHECK(window.nRun[KEY_LEFT] == 0);
    CHECK(window.nFrames[KEY_LEFT] == 2);
    ShiftKeyWindow(window, input, -2);  // exactly the run's length: the last frame of the older run
    CHECK(window.nRun[KEY_LEFT] == 1);
    CHECK(window.nFrames[KEY_LEFT] == 4);
    // Frame 4 is the last of the older run, so one step forward crosses into frame 1 of the newest
    // run.
    ShiftKeyWindow(window, input, 1);
    CHECK(window.nRun[KEY_LEFT] == 0);
    CHECK(window.nFrames[KEY_LEFT] == 1);
    // There is no run beyond the oldest, so the index stops there and the excess is left in the
    // frame count, which may be zero or negative.
    ShiftKeyWindow(window, input, -100000);
    CHECK(window.nRun[KEY_LEFT] == cInput::kHistoryRuns - 1);
    CHECK(window.nFrames[KEY_LEFT] <= 0);
}

TEST_CASE("first pressed direction: none 0, exact slots, left and right together 9")
{
    // A diagonal has a slot of its own and must match as a whole: left with up gives 5, neither 1
    // nor 3.
    const std::pair<uint16_t, int> cases[] = {
        {0, 0}, {kDirLeft, 1}, {kDirRight, 2}, {kDirUp, 3}, {kDirDown, 4}, {kDirLeft | kDirUp, 5},
        {kDirRight | kDirDown, 8}, {kDirLeft | kDirRight, 9},
    };
    for (const auto& c : cases) {
        CAPTURE(c.first);
        cInput input = FreshInput();
        Hold(input, c.first, 0, 1);
        CHECK(FirstPressedDirection(input.m_DirHistory) == c.second);
    }
}

TEST_CASE("hold-repeat: off fires once per press, on fires every pass; a held group stays blocked")
{
    cStageFixture stage({"......", ".P....", "######"});
    cHero& hero = stage.Hero();
    // The final argument 2 is the flow's switch group, the one looked up in m_SwitchOn below.
    cEdFlow flow = MakeFlow(TRIGGER_ALWAYS, {MakeCommand(1, 1)}, 0, 2);
    flow.m_vKeyConds.push_back(Step({KEY_BUTTON1}));
    GiveFlows(hero, {flow});
    // Input 0 is global, so its history is reset before the test and again at its end to keep the
    // presses out of other tests.
    cInput& input = g_Input.At(0);
    input.ResetHistory();
    cFlowInst& inst = hero.m_Flows[0];
    const int presses[] = {1, 1, 1, 0, 1};
    std::vector<int> fired;
    for (int pressed : presses) {
        Hold(input, 0, pressed ? kButton1 : 0, 1);
        // The check runs on every frame, also the one without a press, because the release between
        // two presses is what allows the second to fire.
        fired.push_back(hero.CheckKeyConditions(inst));
    }
    CHECK(fired == std::vector<int>{1, 0, 0, 0, 1});
    CHECK(hero.m_SwitchOn.At(2) == 1);
    CHECK(hero.m_bSwitchReleasePending == 1);

    // The same instance is used again, so the option takes effect through the record without
    // rebuilding the flow. The first pass fires although button 1 was never released and group 2
    // is still on.
    hero.m_Rec.m_vFlows[0].m_bHoldRepeat = 1;
    fired.clear();
    for (int pressed : presses) {
        Hold(input, 0, pressed ? kButton1 : 0, 1);
        fired.push_back(hero.CheckKeyConditions(inst));
    }
    CHECK(fired == std::vector<int>{1, 1, 1, 0, 1});
    input.ResetHistory();
}

TEST_CASE("a flow without key conditions passes")
{
    cStageFixture stage({"......", ".P....", "######"});
    cHero& hero = stage.Hero();
    GiveFlows(hero, {MakeFlow(TRIGGER_ALWAYS, {MakeCommand(1, 1)})});
    // No input has been recorded here: an empty list of conditions sets no limit, so the result is
    // 1.
    CHECK(hero.CheckKeyConditions(hero.m_Flows[0]) == 1);
}
