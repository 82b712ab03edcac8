// State stack push and pop modes, line stepping and mouse-button edges.
#include "common/MouseState.h"
#include "common/StateStack.h"

#include <doctest/doctest.h>

#include <vector>

namespace {
void SetState(StateEntry* s, int a, int b, int c, int d)
{
    s->m_nValue[0] = a;
    s->m_nValue[1] = b;
    s->m_nValue[2] = c;
    s->m_nValue[3] = d;
}
bool Is(const StateEntry* s, int a, int b, int c, int d)
{
    return s->m_nValue[0] == a && s->m_nValue[1] == b && s->m_nValue[2] == c && s->m_nValue[3] == d;
}
}

TEST_CASE("Push: zeroed top, or a copy of the state below")
{
    cStateStack stack;
    stack.Push(kPushCopy);  // nothing below to copy
    CHECK(stack.Depth() == 1);
    CHECK(Is(stack.Current(), 0, 0, 0, 0));
    CHECK(stack.Below() == nullptr);
    SetState(stack.Current(), 1, 2, 3, 4);
    stack.Push(kPushCopy);
    CHECK(Is(stack.Current(), 1, 2, 3, 4));
    CHECK(Is(stack.Below(), 1, 2, 3, 4));
    stack.Push(kPushClear);
    CHECK(Is(stack.Current(), 0, 0, 0, 0));
    CHECK(stack.Depth() == 3);
}

TEST_CASE("Reset: one zeroed state with none below, from a deep stack and from an empty one")
{
    cStateStack stack;
    stack.Reset();
    CHECK(stack.Depth() == 1);
    CHECK(Is(stack.Current(), 0, 0, 0, 0));
    CHECK(stack.Below() == nullptr);
    SetState(stack.Current(), 9, 9, 9, 9);
    for (int i = 0; i < 4; ++i) {
        stack.Push(kPushCopy);
        SetState(stack.Current(), i, i, i, i);
    }
    REQUIRE(stack.Depth() == 5);
    stack.Reset();
    CHECK(stack.Depth() == 1);
    CHECK(Is(stack.Current(), 0, 0, 0, 0));
    CHECK(stack.Below() == nullptr);
}

TEST_CASE("Pop modes: clear, keep or carry into the uncovered state")
{
    struct Case {
        int mode;
        int expected[4];
    } cases[] = {{kPopClear, {0, 0, 0, 0}}, {kPopKeep, {1, 2, 3, 4}}, {kPopCarry, {5, 6, 7, 8}}};
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        cStateStack stack;
        stack.Push(kPushClear);
        SetState(stack.Current(), 1, 2, 3, 4);
        stack.Push(kPushClear);
        SetState(stack.Current(), 5, 6, 7, 8);  // the sub-menu's cursor moved
        stack.Pop(c.mode);
        CHECK(stack.Depth() == 1);
        CHECK(stack.Below() == nullptr);
        CHECK(Is(stack.Current(), c.expected[0], c.expected[1], c.expected[2], c.expected[3]));
    }
}

TEST_CASE("Pop leaves the last state alone; copies keep their own pointers")
{
    cStateStack stack;
    stack.Pop(kPopClear);  // empty: nothing happens
    CHECK(stack.Current() == nullptr);
    stack.Push(kPushClear);
    SetState(stack.Current(), 9, 9, 9, 9);
    stack.Pop(kPopClear);
    CHECK(stack.Depth() == 1);
    CHECK(Is(stack.Current(), 9, 9, 9, 9));

    // Growing the vector moves the states: the pointers must follow.
    for (int i = 0; i < 40; ++i)
        stack.Push(kPushCopy);
    CHECK(Is(stack.Current(), 9, 9, 9, 9));
    cStateStack copy = stack;
    SetState(copy.Current(), 1, 1, 1, 1);
    CHECK(Is(stack.Current(), 9, 9, 9, 9));
    CHECK(copy.Depth() == 41);
}

TEST_CASE("StepTowards moves a tenth of the speed per step along the major axis")
{
    struct Case {
        double x, y;
        int tx, ty;
        double speed;
        bool reached;
        double ex, ey;
    } cases[] = {
        // Ten additions of 0.1 fall short of 1.0 in double precision.
        {0.0, 0.0, 1, 0, 1.0, false, 0.9999999999999999, 0.0},
        {0.9999999999999999, 0.0, 1, 0, 1.0, true, 1.0999999999999999, 0.0},
        {5.0, 5.0, 0, 5, 10.0, true, 0.0, 5.0},        // whole dots to the left, stopping on arrival
        {0.0, 0.0, 0, 3, 10.0, true, 0.0, 3.0},       // y major, stops on arrival
        {0.0, 0.0, 2, 2, 10.0, true, 2.0, 2.0},       // diagonal: both move every step
        {0.0, 0.0, 4, 2, 10.0, true, 4.0, 2.0},       // minor axis every second step
        {3.0, 3.0, 3, 3, 1.0, true, 3.1, 3.1},        // already there: one diagonal step, then true
    };
    for (const Case& c : cases) {
        CAPTURE(c.tx);
        CAPTURE(c.ty);
        double x = c.x, y = c.y;
        CHECK(StepTowards(&x, &y, c.tx, c.ty, c.speed) == c.reached);
        CHECK(x == doctest::Approx(c.ex).epsilon(1e-12));
        CHECK(y == doctest::Approx(c.ey).epsilon(1e-12));
    }
}

TEST_CASE("mouse edges: pressed once, released once, latches shared by all states")
{
    cMouseState::ResetLatches();
    cMouseState a;
    // Left held for three frames, then let go.
    bool held[] = {true, true, true, false, false};
    int pressed[] = {1, 0, 0, 0, 0};
    int released[] = {0, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        CAPTURE(i);
        a.UpdateButtons(kMouseAll, held[i], false);
        CHECK(a.m_bLeft == int(held[i]));
        CHECK(a.m_bLeftPressed == pressed[i]);
        CHECK(a.m_bLeftReleased == released[i]);
        CHECK(a.m_bRightPressed == 0);
    }

    // A second window sees no press for the click that the first one already took.
    cMouseState b;
    a.UpdateButtons(kMouseAll, false, true);
    b.UpdateButtons(kMouseAll, false, true);
    CHECK(a.m_bRightPressed == 1);
    CHECK(b.m_bRightPressed == 0);
    // Both see their own release.
    a.UpdateButtons(kMouseAll, false, false);
    b.UpdateButtons(kMouseAll, false, false);
    CHECK(a.m_bRightReleased == 1);
    CHECK(b.m_bRightReleased == 1);

    // Updating only the edges leaves the held flags as they were.
    a.UpdateButtons(kMousePressed | kMouseReleased, true, false);
    CHECK(a.m_bLeft == 0);
    CHECK(a.m_bLeftPressed == 1);
}

TEST_CASE("a right release waits for its taker through the updates that come between")
{
    // Each update gives the buttons (left, right) as one sample sees them; take: whether the code
    // that waits for a right click looks at that point, and what it must find.
    struct Step {
        bool left, right;
        bool take;
        bool released;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"taken at the release", {{false, true, false, false}, {false, false, true, true}}},
        {"taken after samples that saw nothing new",
         {{false, true, false, false}, {false, false, false, false}, {false, false, false, false},
          {false, false, true, true}}},
        {"taken once", {{false, true, false, false}, {false, false, true, true}, {false, false, true, false}}},
        {"a new press makes an untaken release stale",
         {{false, true, false, false}, {false, false, false, false}, {false, true, true, false}}},
        {"the release of the new press is taken",
         {{false, true, false, false}, {false, false, false, false}, {false, true, false, false},
          {false, false, true, true}}},
        {"a release never seen held is none", {{false, false, true, false}}},
        {"the left button leaves it alone",
         {{false, true, false, false}, {false, false, false, false}, {true, false, false, false},
          {false, false, true, true}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cMouseState::ResetLatches();
        cMouseState state;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            CAPTURE(i);
            const Step& step = c.steps[i];
            state.UpdateButtons(kMouseAll, step.left, step.right);
            if (step.take)
                CHECK(state.TakeRightRelease() == step.released);
        }
    }
}
