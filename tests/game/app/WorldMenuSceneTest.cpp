// The world menu headless: saving to a slot through its confirmation, the auto-save switch with
// and without a slot, and the ways back to the map and to the title. Faults it catches: a save
// without confirmation, a slot that does not become the run's, a save reported as done when it
// failed, auto-save switched on with no slot, a play state changed by leaving.
#include "game/app/WorldMenuScene.h"

#include "records/PlayState.h"
#include "tests/game/app/MenuSceneFixture.h"

#include <filesystem>

namespace {

// Opens the entry of action `action` (every entry enabled: its row) from the menu.
void OpenEntry(WorldMenuScene& scene, int action)
{
    REQUIRE(RunUntilState(scene, 1) < 200);
    for (int row = 0; row < action; ++row) {
        Frame(scene, kDirDown);
        Frame(scene);
    }
    Press(scene, kButtonConfirm);
    REQUIRE(scene.m_nState == action + 2);
}

} // namespace

TEST_CASE("saving writes the chosen slot after its confirmation and makes it the run's slot")
{
    MenuSceneFixture fixture;
    g_PlayState.m_nMapX = 6;
    WorldMenuScene scene;
    OpenEntry(scene, kWorldSave);
    Frame(scene);
    // No slot yet: the cursor row -1 comes into the list as row 0 with the first update.
    CHECK(TopCursor().nIndex2 == 0);
    CHECK(TopCursor().nY == 160);
    Frame(scene, kDirDown);
    Press(scene, kButtonConfirm);
    CHECK(TopCursor().nIndex2 == 1);  // the confirmation starts on "やっぱりやめる"
    Press(scene, kButtonConfirm);
    CHECK_FALSE(std::filesystem::exists("user_data/story/Story02.dat"));
    CHECK(g_PlayState.m_nLastSlot == -1);

    Press(scene, kButtonConfirm);
    Frame(scene, kDirUp);
    Press(scene, kButtonConfirm);
    CHECK(std::filesystem::exists("user_data/story/Story02.dat"));
    CHECK(g_PlayState.m_nLastSlot == 1);
    CHECK(g_SaveSlots.At(1).m_bExists == 1);
    CHECK(fixture.requests.Sounds().back() == kSoundSave);
    cPlayState loaded;
    REQUIRE(LoadStorySlot(loaded, 1));
    CHECK(loaded.m_nMapX == 6);
    CHECK(loaded.m_nLastSlot == 1);

    // The list opens again with the run's slot at the top and the cursor on it.
    Press(scene, kButtonCancel);
    CHECK(scene.m_nState == 1);
    Frame(scene);
    Press(scene, kButtonConfirm);
    Frame(scene);
    CHECK(TopCursor().nIndex2 == 1);
    CHECK(scene.FirstSlot() == 1);

    // A slot that cannot be written answers with the error sound.
    std::filesystem::remove_all("user_data/story");
    Press(scene, kButtonConfirm);
    Frame(scene, kDirUp);
    Press(scene, kButtonConfirm);
    CHECK(fixture.requests.Sounds().back() == kSoundError);
}

TEST_CASE("auto-save: on saves the run's slot at once, off stops, no slot changes nothing")
{
    MenuSceneFixture fixture;
    {
        WorldMenuScene scene;
        OpenEntry(scene, kWorldAutoSave);
        Frame(scene);
        Press(scene, kButtonConfirm);  // the message that no slot is known
        CHECK(scene.m_nState == 1);
        CHECK(g_PlayState.m_bAutoSave == 0);
    }
    g_PlayState.m_nLastSlot = 2;
    WorldMenuScene scene;
    OpenEntry(scene, kWorldAutoSave);
    Frame(scene);
    CHECK(TopCursor().nIndex2 == 1);  // off: the cursor on "オートセーブＯＦＦ"
    Frame(scene, kDirUp);
    Press(scene, kButtonConfirm);
    CHECK(g_PlayState.m_bAutoSave == 1);
    CHECK(std::filesystem::exists("user_data/story/Story03.dat"));
    CHECK(scene.m_nState == 1);

    Press(scene, kButtonConfirm);
    Frame(scene);
    CHECK(TopCursor().nIndex2 == 0);
    Frame(scene, kDirDown);
    Press(scene, kButtonConfirm);
    CHECK(g_PlayState.m_bAutoSave == 0);
}

TEST_CASE("back goes to the map and to-title asks first; the play state stays")
{
    MenuSceneFixture fixture;
    g_PlayState.m_nMapX = 4;
    g_PlayState.m_nLastSlot = 7;
    {
        WorldMenuScene scene;
        REQUIRE(RunUntilState(scene, 1) < 200);
        Press(scene, kButtonCancel);
        Frame(scene);
        CHECK(g_nNextScene == kSceneWorldMap);
        RunUntilState(scene, -1);  // the exit hands over and starts the scene again
        CHECK(g_nSceneRequest == kSceneWorldMap);
        CHECK(g_nPrevScene == kSceneWorldMenu);
    }
    WorldMenuScene scene;
    OpenEntry(scene, kWorldToTitle);
    Frame(scene);
    CHECK(TopCursor().nIndex2 == 1);
    Press(scene, kButtonConfirm);  // "やっぱりやめる"
    CHECK(scene.m_nState == 1);
    Press(scene, kButtonConfirm);
    Frame(scene);
    Frame(scene, kDirUp);
    Press(scene, kButtonConfirm);
    CHECK(g_nNextScene == kSceneTitle);
    CHECK(g_PlayState.m_nMapX == 4);
    CHECK(g_PlayState.m_nLastSlot == 7);
    CHECK(fixture.boxes.Boxes().empty());
}
