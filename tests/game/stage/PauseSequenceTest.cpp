// PauseSequence: the key delay of a message and the frames of a timed or key-ended sequence.
#include "game/stage/PauseSequence.h"
#include "tests/support/GameTestHooks.h"

#include <doctest/doctest.h>

TEST_CASE("a message that waits for the key ignores it for 10 frames unless it chains")
{
    PauseSequence sequence;
    sequence.Set(PAUSE_MESSAGE, 1, 0, 0);
    CHECK(sequence.m_nDelay == 10);
    std::vector<int> advance(20, 0);
    advance[4] = 1;   // inside the delay: ignored
    advance[12] = 1;
    CHECK(RunPauseSequence(sequence, advance, 100) == 13);

    sequence.Set(PAUSE_MESSAGE, 1, 0, 1);
    CHECK(sequence.m_nDelay == 0);
    CHECK(RunPauseSequence(sequence, {0, 1}, 100) == 2);
}

TEST_CASE("a timed sequence runs its frames and ends when they fall below 0; modes keep their numbers")
{
    PauseSequence sequence;
    sequence.Set(PAUSE_GAME_WAIT, 0, 3, 0);
    CHECK(sequence.m_nDelay == 0);
    CHECK(RunPauseSequence(sequence, {1, 1, 1, 1}, 100) == 4);  // keys do not end it

    sequence.Set(PAUSE_EXTRA_LIFE, 0, 30, 0);
    CHECK(RunPauseSequence(sequence, {}, 100) == 31);
    CHECK(PAUSE_EFFECT == 2);
    CHECK(PAUSE_PICTURE == 3);

    sequence.Set(PAUSE_EFFECT, 1, 0, 0);  // only a message has the delay
    CHECK(sequence.m_nDelay == 0);
}
