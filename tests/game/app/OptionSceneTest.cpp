// The option scene: the range and wrap-around of every value, the value texts, and the scene
// headless: a changed value kept or cancelled, Option.dat written on leaving and read back equal,
// and the music front end stopped or started with the switch. Faults it catches: a value running
// out of its range, a cancel that keeps the change, options lost on leaving, music left running.
#include "game/app/OptionScene.h"

#include "game/records/Option.h"
#include "tests/game/app/MenuSceneFixture.h"

#include <filesystem>

namespace {

// Enters the value of the item on `row` (every item enabled: its action).
void OpenItem(OptionScene& scene, int row)
{
    for (int k = 0; k < row; ++k) {
        Frame(scene, kDirDown);
        Frame(scene);
    }
    Press(scene, kButtonConfirm);
}

} // namespace

TEST_CASE("every option value wraps around its range")
{
    struct Case {
        int action;
        int32_t from;
        int step;
        int32_t to;
    };
    const Case cases[] = {
        {kOptionColour, 23, 1, 0}, {kOptionColour, 0, -1, 23}, {kOptionColour, 5, 1, 6},
        {kOptionMusic, 1, 1, 0},   {kOptionMusic, 0, -1, 1},
        {kOptionSound, 10, 1, 0},  {kOptionSound, 0, -1, 10}, {kOptionSound, 7, -1, 6},
        {kOptionRanking, 3, 1, 0}, {kOptionRanking, 0, -1, 3},
        {kOptionSound, 40, 1, 0},  {kOptionSound, -3, -1, 10},  // out of range from an older file
    };
    for (const Case& c : cases) {
        CAPTURE(c.action);
        CAPTURE(c.from);
        CHECK(StepOptionValue(c.from, c.step, OptionRangeOf(c.action)) == c.to);
    }
    cOption option;
    CHECK(OptionValue(option, kOptionSound) == &option.m_nSeVolume);
    CHECK(OptionValue(option, kOptionRankingName) == nullptr);
}

TEST_CASE("the value texts of the items")
{
    cOption option;
    option.m_nBrightness = 12;
    option.m_bBgm = 0;
    option.m_nRankingMode = 2;
    option.m_strRankingName = "%s%n";  // a name is shown as it is
    CHECK(OptionValueText(option, kOptionColour) == "12");
    CHECK(OptionValueText(option, kOptionMusic) == "OFF");
    CHECK(OptionValueText(option, kOptionSound) == "7");
    CHECK(OptionValueText(option, kOptionRanking) == "自動登録（登録名入力）");
    CHECK(OptionValueText(option, kOptionRankingName) == "%s%n");
    CHECK(OptionValueText(option, kOptionBack).empty());
}

TEST_CASE("a kept change is saved on leaving, a cancelled one goes back")
{
    MenuSceneFixture fixture;
    g_nGameMode = kGameOptions;
    g_Option.SetDefaults();
    g_Option.m_nSeVolume = 10;
    g_Option.m_bBgm = 0;
    OptionScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    CHECK(fixture.requests.Music() == std::vector<std::pair<int, int>>{{3, 0}});
    OpenItem(scene, kOptionSound);
    Frame(scene, kDirUp);
    CHECK(g_Option.m_nSeVolume == 0);
    Frame(scene);
    Press(scene, kButtonConfirm);

    OpenItem(scene, 1);  // from the volume up to the ranking mode
    Frame(scene, kDirDown);
    CHECK(g_Option.m_nRankingMode == 3);
    Frame(scene);
    Press(scene, kButtonCancel);
    CHECK(g_Option.m_nRankingMode == 0);

    Press(scene, kButtonCancel);
    CHECK(g_nNextScene == kSceneTitle);
    CHECK_FALSE(std::filesystem::exists("user_data/Option.dat"));
    g_nSceneRequest = kSceneOption;
    for (int frame = 0; frame < 200 && g_nSceneRequest == kSceneOption; ++frame)
        Frame(scene);
    CHECK(g_nSceneRequest == kSceneTitle);
    CHECK(g_nPrevScene == kSceneOption);

    cOption saved;
    saved.m_nSeVolume = 3;
    REQUIRE(LoadOptionFile(saved));
    CHECK(saved.m_nSeVolume == 0);
    CHECK(saved.m_nRankingMode == 0);
    CHECK(saved.m_bBgm == 0);
    CHECK(saved.m_strRankingName == g_Option.m_strRankingName);
    CHECK(fixture.boxes.Boxes().empty());
}

TEST_CASE("the music front end stops with the switch off and starts again with it on")
{
    MenuSceneFixture fixture;
    std::filesystem::copy_file(WindowsPath(KIT_VOX_DLL), "Vox.dll");
    g_Option.SetDefaults();
    g_Option.m_bBgm = 1;
    OptionScene::ApplyBgmSwitch();
    CHECK(g_Bgm.Enabled() == 1);
    g_Option.m_bBgm = 0;
    OptionScene::ApplyBgmSwitch();
    CHECK(g_Bgm.Enabled() == 0);
    g_Option.m_bBgm = 1;
    OptionScene::ApplyBgmSwitch();
    CHECK(g_Bgm.Enabled() == 1);
    g_Bgm.Release();
    g_Option.SetDefaults();
}
