// The characters' blink and turns through every run the effect-run tests play (EffectRunsChara.h)
// on a plain, a tinted and a giant character: each kind from its start value to its end, with its
// default parameters and each parameter at either end of its range, each frame drawn under Direct3D
// with the memory display's dots, its device draws and the bytes it asks bounded.
#include "tests/game/app/EffectRunsChara.h"

namespace effect_runs {

TEST_CASE("character effect runs: blink")
{
    PlayCharaKind(6);
}

TEST_CASE("character effect runs: rotation A")
{
    PlayCharaKind(7);
}

TEST_CASE("character effect runs: rotation B")
{
    PlayCharaKind(8);
}

TEST_CASE("character effect runs: turn in depth")
{
    PlayCharaKind(9);
}

} // namespace effect_runs
