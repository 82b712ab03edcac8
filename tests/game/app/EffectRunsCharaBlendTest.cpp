// The characters' colour wash, translucency, mosaic and blur through every run the effect-run tests
// play (EffectRunsChara.h) on a plain, a tinted and a giant character: each kind from its start
// value to its end, with its default parameters and each parameter at either end of its range, each
// frame drawn under Direct3D with the memory display's dots, its device draws and the bytes it asks
// bounded.
#include "tests/game/app/EffectRunsChara.h"

namespace effect_runs {

TEST_CASE("character effect runs: colour wash")
{
    PlayCharaKind(13);
}

TEST_CASE("character effect runs: translucency")
{
    PlayCharaKind(14);
}

TEST_CASE("character effect runs: mosaic")
{
    PlayCharaKind(15);
}

TEST_CASE("character effect runs: blur")
{
    PlayCharaKind(16);
}

} // namespace effect_runs
