// The colour routines on a display: no palette work beyond 8-bit DirectDraw, the pulse of the
// invincibility tints under Direct3D, stepped by the stage's drawing too, and the tint an
// invincible character is drawn with.
#include "game/app/ColourAnimation.h"

#include "game/app/SceneManager.h"
#include "game/flow/CharaBase.h"
#include "game/flow/GraphicCells.h"
#include "game/records/GameGlobals.h"
#include "game/stage/SceneValues.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cstring>
#include <memory>

// First in this file: nothing has animated the colours in this process yet, as in a test play
// that starts straight into a stage without the title scene.
TEST_CASE("a stage drawn before any other scene animates the colours: its tint table is valid from the first frame")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    const int speed = g_System.m_nEffectSpeed;
    g_System.m_nEffectSpeed = 10;
    void (*animate)() = nullptr;
    {
        std::unique_ptr<Scene> made(GameSceneTable()[kSceneStage].pfnCreate());
        animate = static_cast<StageScene&>(*made).m_pfnAnimateColours;
    }
    cStageFixture stage({"...", ".P.", "###"});
    stage.Scene().m_pfnAnimateColours = animate;
    REQUIRE(g_InvincibleTints[1].nColorOp == 0);
    cDrawLog log;
    stage.Scene().Draw(1, 0, 0, 0);
    const int ops[] = {0, D3DTOP_ADD, D3DTOP_SUBTRACT, D3DTOP_ADD, D3DTOP_ADD, D3DTOP_ADD,
                       D3DTOP_ADD, D3DTOP_ADD, D3DTOP_ADD, D3DTOP_ADD};
    for (int i = 1; i < kInvincibleTintCount; ++i) {
        CAPTURE(i);
        CHECK(g_InvincibleTints[i].nColorOp == ops[i]);
        CHECK((g_InvincibleTints[i].dwColor & 0xFF000000) == 0xFF000000);
    }
    // Each drawn frame steps the pulse once, frozen frames (pause) as well.
    const uint32_t first = g_InvincibleTints[1].dwColor;
    stage.Scene().Draw(0, 1, 0, 0);
    CHECK(g_InvincibleTints[1].dwColor - first == 0x0A0A0A);
    g_System.m_nEffectSpeed = speed;
}

TEST_CASE("Direct3D: the tints pulse once per drawn frame and tint an invincible character")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    CHECK(LoadHbtPalette(3));  // nothing to load: no blend table exists here
    const int speed = g_System.m_nEffectSpeed, effect = g_System.m_bInvincibleEffect;
    g_System.m_nEffectSpeed = 10;
    AnimateColours();
    const uint32_t first = g_InvincibleTints[1].dwColor;
    AnimateColours();
    CHECK(g_InvincibleTints[1].dwColor - first == 0x0A0A0A);
    CHECK(g_InvincibleTints[1].nColorOp == D3DTOP_ADD);
    CHECK(g_InvincibleTints[2].nColorOp == D3DTOP_SUBTRACT);
    CHECK((g_InvincibleTints[3].dwColor & 0xFF00FFFF) == 0xFF000000);  // red only

    const std::vector<std::string> map = {"...", ".P.", "###"};
    cStageFixture stage(map);
    cDatabaseFixture data;
    cHero& hero = stage.Hero();
    hero.m_Rec.m_sAnimeSet = 0;
    hero.m_Rec.m_cInvincible = 1;
    hero.m_Rec.m_cInvincibleEffect = 3;
    cDrawFrame frame;
    g_System.m_bInvincibleEffect = 1;
    hero.CharaGraphicNumber(frame);
    CHECK(frame.m_bTint == 1);
    CHECK(frame.m_nTintColour == g_InvincibleTints[3].dwColor);
    CHECK(frame.m_nTintOp == static_cast<uint32_t>(D3DTOP_ADD));
    g_System.m_bInvincibleEffect = 0;  // the System option off: no tint
    hero.CharaGraphicNumber(frame);
    CHECK(frame.m_bTint == 0);
    hero.m_Rec.m_cInvincibleEffect = 0;
    g_System.m_bInvincibleEffect = 1;
    hero.CharaGraphicNumber(frame);
    CHECK(frame.m_bTint == 0);
    g_System.m_nEffectSpeed = speed;
    g_System.m_bInvincibleEffect = effect;
}

TEST_CASE("DirectDraw above 8 bits: no blend table is read and the palette never turns")
{
    DisplayTest t;
    REQUIRE(t.Init(0));
    CHECK(LoadHbtPalette(0));
    const int animation = g_System.m_bColourAnimation;
    g_System.m_bColourAnimation = 1;
    PALENTRY before[256];
    std::memcpy(before, g_DD.palDisplay, sizeof before);
    for (int i = 0; i < 12; ++i)
        AnimateColours();
    CHECK(std::memcmp(before, g_DD.palDisplay, sizeof before) == 0);
    g_System.m_bColourAnimation = animation;
}
