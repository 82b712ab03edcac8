// The screen's splits and blink through every run the effect-run tests play (EffectRunsScreen.h):
// each kind from its start value to its end, with its default parameters and each parameter at
// either end of its range, each frame drawn under Direct3D with the memory display's dots, its
// device draws and the bytes it asks bounded.
#include "tests/game/app/EffectRunsScreen.h"

namespace effect_runs {

TEST_CASE("screen effect runs: horizontal split")
{
    PlayScreenKind(4);
}

TEST_CASE("screen effect runs: vertical split")
{
    PlayScreenKind(5);
}

TEST_CASE("screen effect runs: blink")
{
    PlayScreenKind(8);
}

} // namespace effect_runs
