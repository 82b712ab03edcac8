// What the menu-scene tests share: a temporary project folder with the shipped pictures, the
// memory display, recorded requests and answered boxes, a new project's System data, and frames
// run with given input.
#pragma once

#include "game/app/MenuScene.h"
#include "game/platform/Display.h"
#include "game/platform/Input.h"
#include "game/records/GameGlobals.h"
#include "game/stage/SceneValues.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

struct MenuSceneFixture {
    TempDir dir;
    cRequestRecorder requests;
    MessageBoxAnswerer boxes;

    MenuSceneFixture()
    {
        std::filesystem::copy(ShippedProjectFolder() / "bmp", "bmp", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories("user_data/story");
        std::filesystem::create_directories("data/stg4");
        g_System.SetDefaults();
        g_nFadeFrames = kGameFadeStep;
        g_nGameMode = 0;
        g_nRuleMode = 0;
        g_bRankingOn = 0;
        g_nPrevScene = kSceneTitle;
        g_Input[0] = cInput();
        g_PlayState.Reset();
        REQUIRE(DDInitMemory(640, 480, 32, g_Surfaces, ImageTable, kImageCount));
    }
    ~MenuSceneFixture()
    {
        DDRelease();
        g_System.SetDefaults();
        g_PlayState.Reset();
    }
};

// One frame with this input (direction and button bits).
inline void Frame(Scene& scene, uint16_t directions = 0, uint16_t buttons = 0)
{
    SetPlayerInput(0, directions, buttons);
    scene.Run();
}

// A button pressed anew: a frame with nothing pressed first, as a held button counts once.
inline void Press(Scene& scene, uint16_t buttons)
{
    Frame(scene);
    Frame(scene, 0, buttons);
}

// Frames with nothing pressed until the scene's state is `state`; the number of frames, at most 200.
inline int RunUntilState(Scene& scene, int state)
{
    int frames = 0;
    while (scene.m_nState != state && frames < 200) {
        Frame(scene);
        ++frames;
    }
    return frames;
}

// The cursor of the menu on screen.
inline MenuCursor TopCursor()
{
    const StateEntry* entry = g_StateStack.Current();
    return MenuCursor{entry->m_nValue[0], entry->m_nValue[1], entry->m_nValue[2], entry->m_nValue[3]};
}
