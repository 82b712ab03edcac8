// The characters' circle, zoom and lens through every run the effect-run tests play
// (EffectRunsChara.h) on a plain, a tinted and a giant character: each kind from its start value to
// its end, with its default parameters and each parameter at either end of its range, each frame
// drawn under Direct3D with the memory display's dots, its device draws and the bytes it asks
// bounded.
#include "tests/game/app/EffectRunsChara.h"

namespace effect_runs {

TEST_CASE("character effect runs: circle")
{
    PlayCharaKind(10);
}

TEST_CASE("character effect runs: zoom")
{
    PlayCharaKind(11);
}

TEST_CASE("character effect runs: lens")
{
    PlayCharaKind(12);
}

} // namespace effect_runs
