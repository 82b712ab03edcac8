// Animation stepping: frame timing, hold, loop, jump and locked steps.
#include "common/AnimeSeq.h"

#include <doctest/doctest.h>

#include <vector>

namespace {
// The fields of a step are its value, its ticks and its lock flag. In a {kAnimeJump, 2} step the
// second field is the target pattern instead.
AnimePattern Pattern(std::vector<AnimeStep> steps)
{
    AnimePattern p;
    for (const AnimeStep& s : steps)
        p.push_back(s);
    return p;
}

// Step moves time on before it reports, so the first entry is the state after one tick: {1, 1},
// {2, 2}, hold gives 2 at once and the 1 is never seen.
std::vector<int> Run(cAnimeSeq& seq, int ticks)
{
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i)
        frames.push_back(seq.Step());
    return frames;
}
}

TEST_CASE("Step sequences of hold, loop and jump patterns")
{
    struct Case {
        const char* name;
        AnimePatternSet patterns;
        std::vector<int> expected;
    };
    // In the loop row 5 lasts 2 ticks: call 1 brings the tick to 1 and gives 5, call 2 reaches 2
    // and gives 6, call 3 ends the 6 and wraps to a fresh 5. That 5 then shows twice, on calls 3
    // and 4.
    std::vector<Case> cases = {
        {"loop", {Pattern({{5, 2}, {6, 1}, {kAnimeLoop}})}, {5, 6, 5, 5, 6, 5}},
        {"hold", {Pattern({{5, 1}, {kAnimeHold}})}, {5, 5, 5, 5}},
        {"hold after two frames", {Pattern({{1, 1}, {2, 2}, {kAnimeHold}})}, {2, 2, 2, 2, 2}},
        {"jump", {Pattern({{1, 1}, {kAnimeJump, 2}}), Pattern({{7, 1}, {kAnimeHold}}),
                  Pattern({{9, 2}, {8, 1}, {kAnimeLoop}})}, {9, 9, 8, 9, 9}},
        // An end mark, or a last step without a code, is never run past.
        {"end mark -4", {Pattern({{5, 1}, {-4, 0, 0}})}, {-4, -4, -4, -4}},
        {"no closing code", {Pattern({{5, 1}, {6, 1}})}, {6, 6, 6}},
    };
    for (Case& c : cases) {
        CAPTURE(c.name);
        cAnimeSeq seq;
        seq.Assign(c.patterns);
        CHECK(Run(seq, int(c.expected.size())) == c.expected);
    }
}

TEST_CASE("a jump lands on step 0 of the target pattern")
{
    cAnimeSeq seq;
    seq.Assign({Pattern({{1, 1}, {kAnimeJump, 2}}), Pattern({{7, 1}, {kAnimeHold}}),
                Pattern({{9, 3}, {kAnimeHold}})});
    CHECK(seq.Step() == 9);
    CHECK(seq.GetPattern() == 2);
    CHECK(seq.GetStepIndex() == 0);
    CHECK(seq.GetTick() == 0);
}

TEST_CASE("ticks added to the current step shorten it")
{
    cAnimeSeq seq;
    seq.Assign({Pattern({{1, 5}, {2, 5}, {kAnimeLoop}})});
    // With 3 ticks added, the first Step makes 4 of 5 and still gives 1; the second makes 5 and
    // moves on to 2.
    seq.AddTicks(3);
    CHECK(Run(seq, 4) == std::vector<int>{1, 2, 2, 2});
}

TEST_CASE("no patterns give 0")
{
    cAnimeSeq seq;
    CHECK(seq.Step() == 0);
    CHECK(seq.GetValue() == 0);
}

TEST_CASE("locked steps refuse unforced changes; ChangePattern keeps the running pattern")
{
    cAnimeSeq seq;
    seq.Assign({Pattern({{1, 2, 1}, {kAnimeHold}}), Pattern({{2, 1}, {kAnimeHold}}),
                Pattern({{3, 1}, {kAnimeHold}}), Pattern({{4, 1}, {kAnimeHold}})});
    // Step 0 of pattern 0 is locked by its third field, so the change needs force, and a refusal
    // leaves the pattern as it was.
    CHECK_FALSE(seq.SetPattern(3, 0));
    CHECK(seq.GetPattern() == 0);
    CHECK(seq.SetPattern(3, 1));
    CHECK(seq.Step() == 4);

    seq.SetPattern(0, 1);
    seq.Step();
    CHECK(seq.GetTick() == 1);
    // Asking for the running pattern succeeds even on a locked step, and the tick stays at 1
    // instead of restarting.
    CHECK(seq.ChangePattern(0, 0));
    CHECK(seq.GetTick() == 1);
    CHECK_FALSE(seq.ChangePattern(1, 0));
    CHECK(seq.ChangePattern(1, 1));
    CHECK(seq.GetValue() == 2);
}

TEST_CASE("AssignTable copies patterns up to and including the code step")
{
    static const int32_t walk[] = {10, 2, 0, 11, 2, 0x101, kAnimeLoop, 0, 0};
    static const int32_t stand[] = {20, 1, 0, kAnimeHold, 0, 0};
    static const int32_t* const table[] = {walk, stand, nullptr};
    cAnimeSeq seq;
    // An older pattern is already running here, to show that AssignTable replaces it and starts at
    // pattern 0, step 0.
    seq.Assign({Pattern({{99, 1}, {kAnimeHold}})});
    seq.Step();
    seq.AssignTable(table);
    CHECK(seq.GetPattern() == 0);
    CHECK(seq.Step() == 10);
    CHECK(seq.Step() == 11);
    CHECK(seq.Step() == 11);
    // The lock flag is the low byte of the third word: 0x101 locks.
    CHECK_FALSE(seq.SetPattern(1, 0));

    seq.AssignTable(nullptr);  // changes nothing
    CHECK(seq.GetValue() == 11);
}
