// The game's threaded stage read on real threads: packed layers and the first hero, the missing
// hero, the damage test by version, numbered files, over-long paths, and a quit request.
#include "game/records/StageLoad.h"

#include "base/ReportLog.h"
#include "common/WndClass.h"
#include "game/records/GameGlobals.h"
#include "game/records/GameRecordForm.h"
#include "records/DataFile.h"
#include "records/EdStage.h"
#include "records/RecordForm.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Stages are written to disk in the editor's record form, read back through LoadStageThreaded, and
// judged by the return value, g_StageLoadBuffer, the boxes shown and the messages left in the
// queue. SaveStage switches the global record form and data version to write a file and sets the
// game's form again before the load. The fixture supplies the main window and puts these globals
// back afterwards. Because the message queue belongs to the thread and outlives a test, it is
// emptied on both sides of each one.
const char* const kStagePath = "data\\stg4\\Stage1.stg4_668";

void DrainQueue()
{
    // The null window takes in thread messages as well, WM_QUIT among them; one left over would
    // end the next test's load early.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ;
}

struct GameLoadFixture {
    // Declared first, so it is destroyed last and outlives the destructor body.
    TempDir dir;
    // Answers the loader's boxes so that no test waits for a user, and keeps their texts for
    // OnlyBox.
    MessageBoxAnswerer answerer{IDOK};
    HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);

    GameLoadFixture()
    {
        ReportLogInit("report.txt");
        std::filesystem::create_directories("data/stg4");
        DrainQueue();
        SetMainWindow(window);
        EnterGameRecordForm();
    }
    ~GameLoadFixture()
    {
        SetRecordForm(RecordForm::Editor);
        SetDataVersion(kDataVersion, 0);
        // The global handle is cleared before its window goes, so it does not refer to a destroyed
        // window.
        SetMainWindow(nullptr);
        DestroyWindow(window);
        DrainQueue();
        ReportLogInit(nullptr);
    }

    bool CloseRequested()
    {
        // A WM_CLOSE that is found is also removed, so a second call reports only a newer request.
        MSG msg;
        return PeekMessageA(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }
    std::string OnlyBox()
    {
        // REQUIRE stops the test here when there is no box, before element 0 is read; a second box
        // fails too.
        REQUIRE(answerer.Boxes().size() == 1);
        return answerer.Boxes()[0].text;
    }
};

void Place(cEdStage& stage, int x, int y, int16_t graphic, uint8_t operation)
{
    // SetSize must have run first, with (x, y) inside that size, since the cell is addressed
    // directly in the layer.
    cEdChara& chara = stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(x, y))];
    chara.m_sGraphic = graphic;
    chara.m_cOperation = operation;
}

// An editor stage of 4 × 3 cells named `name`, written at `version`: heroes at (2, 1) and
// (1, 2) unless heroes is 0, a computer character at (0, 0). The last word of the file (the end
// marker from version 173) is replaced by `lastWord` when it is non-zero.
void SaveStage(const char* path, const char* name, int heroes = 1, uint32_t version = 668, uint32_t lastWord = 0)
{
    SetRecordForm(RecordForm::Editor);
    SetDataVersion(version, 0);
    {
        // The inner scope destroys the stage while the record form is still the editor's.
        cEdStage stage;
        stage.m_strName = name;
        REQUIRE(stage.SetSize(4, 3, 0, 0));
        // Row by row the characters are (0, 0), (2, 1) and (1, 2), so the first hero comes second
        // once the empty cells are dropped. Operation 0 marks a hero, 1 a computer character.
        Place(stage, 0, 0, 5, 1);
        // A switch, not a count: 1 already places both heroes.
        if (heroes) {
            Place(stage, 2, 1, 6, 0);
            Place(stage, 1, 2, 7, 0);
        }
        REQUIRE(stage.Save(path));
    }
    SetDataVersion(kDataVersion, 1);
    SetRecordForm(RecordForm::Game);
    if (lastWord) {
        Bytes bytes = ReadFileBytes(path);
        // Overwritten in place, so the file keeps its length and only the content of the last word
        // is wrong.
        std::memcpy(bytes.data() + bytes.size() - 4, &lastWord, 4);
        WriteFileBytes(path, bytes);
    }
}

} // namespace

TEST_CASE_FIXTURE(GameLoadFixture, "a stage is read packed, the first hero found, the settings copied")
{
    SaveStage(kStagePath, "two heroes");
    cEdStage out;
    REQUIRE(LoadStageThreaded(kStagePath, 0, &out) == 1);
    CHECK(answerer.Boxes().empty());
    // Of the 4 × 3 = 12 cells only the three occupied ones remain.
    CHECK(g_StageLoadBuffer.m_vCharaLayer.size() == 3);
    CHECK(g_StageLoadBuffer.FindHero() == 1);
    // An index into the packed layer no longer gives the cell, so the position is taken from the
    // record: x = 2 for the hero at (2, 1).
    CHECK(g_StageLoadBuffer.m_vCharaLayer[1].m_sPosX == 2);
    CHECK(g_StageLoadBuffer.m_strPath == kStagePath);
    CHECK(g_StageLoadBuffer.m_bLoadDone == 1);
    CHECK(out.m_strName == "two heroes");
    // The caller's stage receives the settings only; the layers stay in the load buffer.
    CHECK(out.m_vCharaLayer.empty());
    CHECK(out.m_vCharaPalette.empty());
    CHECK_FALSE(thLoader.HasThread());

    // With a null target the load fills the buffer alone and must not fall back to g_Stage.
    g_Stage.m_strName = "kept";
    CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 1);
    CHECK(g_Stage.m_strName == "kept");
}

TEST_CASE_FIXTURE(GameLoadFixture, "a stage without a hero is refused and closes the game")
{
    SaveStage(kStagePath, "no hero", 0);
    g_Stage.m_strName = "unchanged";
    CHECK(LoadStageThreaded(kStagePath, 0, &g_Stage) == 0);
    CHECK(OnlyBox() == "主人公が配置されていないのでプレイできません！");
    CHECK(CloseRequested());
    CHECK(g_Stage.m_strName == "unchanged");
    // The hero is looked for after the read: the buffer already holds the refused stage, while the
    // caller's stage was not touched.
    CHECK(g_StageLoadBuffer.m_strName == "no hero");
}

TEST_CASE_FIXTURE(GameLoadFixture, "the end marker is tested from version 174 on")
{
    SUBCASE("version 173 with another last word loads")
    {
        // The 42 replaces a marker that version 173 does write but the load does not test.
        SaveStage("data\\stg4\\Old.stg4_173", "old", 1, 173, 42);
        CHECK(LoadStageThreaded("data\\stg4\\Old.stg4_173", 0, nullptr) == 1);
        CHECK(answerer.Boxes().empty());
        CHECK_FALSE(CloseRequested());
    }
    SUBCASE("version 174 without the marker is damaged")
    {
        SaveStage("data\\stg4\\Old.stg4_174", "old", 1, 174, 42);
        // Kept to show that refusing a damaged file leaves its bytes alone.
        const Bytes before = ReadFileBytes("data\\stg4\\Old.stg4_174");
        CHECK(LoadStageThreaded("data\\stg4\\Old.stg4_174", 0, nullptr) == 0);
        CHECK(OnlyBox() == "ステージファイル data\\stg4\\Old.stg4_174 が破損しています！");
        CHECK(CloseRequested());
        CHECK(ReadFileBytes("data\\stg4\\Old.stg4_174") == before);
    }
    SUBCASE("a cut file of version 173 fails in the read")
    {
        SaveStage("data\\stg4\\Old.stg4_173", "old", 1, 173);
        Bytes bytes = ReadFileBytes("data\\stg4\\Old.stg4_173");
        // Without its last four bytes the file ends too early. That is a read failure with its own
        // text, not the damage message, and it occurs even though this version's marker is not
        // tested.
        bytes.resize(bytes.size() - 4);
        WriteFileBytes("data\\stg4\\Old.stg4_173", bytes);
        CHECK(LoadStageThreaded("data\\stg4\\Old.stg4_173", 0, nullptr) == 0);
        CHECK(OnlyBox() == "ステージファイル data\\stg4\\Old.stg4_173 の読み込みに失敗しました！");
    }
}

TEST_CASE_FIXTURE(GameLoadFixture, "a missing file, numbered files and over-long paths")
{
    SUBCASE("a missing file fails in the read")
    {
        CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 0);
        CHECK(OnlyBox() == "ステージファイル data\\stg4\\Stage1.stg4_668 の読み込みに失敗しました！");
        // The path is stored even though the file could not be read.
        CHECK(g_StageLoadBuffer.m_strPath == kStagePath);
    }
    SUBCASE("the newest numbered file is read")
    {
        SaveStage("data\\stg4\\Name.stg4_001", "first");
        SaveStage("data\\stg4\\Name.stg4_012", "twelfth");
        // The name is given without a number; 012 wins over 001, and the buffer keeps the full
        // name that was chosen.
        CHECK(LoadStageThreaded("data\\stg4\\Name.stg4", 1, nullptr) == 1);
        CHECK(g_StageLoadBuffer.m_strName == "twelfth");
        CHECK(g_StageLoadBuffer.m_bNumbered == 1);
        CHECK(g_StageLoadBuffer.m_strPath == "data\\stg4\\Name.stg4_012");
    }
    SUBCASE("no numbered file: 0 without a box")
    {
        // A sentinel: it survives only if the load gives up before storing a path.
        g_StageLoadBuffer.m_strPath = "before";
        CHECK(LoadStageThreaded("data\\stg4\\None.stg4", 1, nullptr) == 0);
        CHECK(answerer.Boxes().empty());
        CHECK(g_StageLoadBuffer.m_bNumbered == 1);
        CHECK(g_StageLoadBuffer.m_strPath == "before");
    }
    SUBCASE("a path of 260 characters is refused before anything is read")
    {
        // The folder part has 10 characters, so the total is 10 + 250 = 260, which is MAX_PATH and
        // leaves no room for the terminating zero.
        const std::string path = "data\\stg4\\" + std::string(250, 'a');
        g_StageLoadBuffer.m_strPath = "before";
        CHECK(LoadStageThreaded(path.c_str(), 0, nullptr) == 0);
        CHECK(OnlyBox().find("の読み込みに失敗しました！") != std::string::npos);
        CHECK(g_StageLoadBuffer.m_strPath == "before");
    }
}

TEST_CASE_FIXTURE(GameLoadFixture, "a quit request during the read gives 0 and is posted again")
{
    SaveStage(kStagePath, "quit");
    // Posted to this thread before the load starts, so the request is already waiting when the
    // load looks at its messages.
    PostQuitMessage(3);
    CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 0);
    CHECK(answerer.Boxes().empty());
    CHECK(g_StageLoadBuffer.m_bLoadDone == 0);
    MSG msg;
    // Required, because msg is not initialised unless a message is found. Taking it out also keeps
    // the quit from the next test.
    REQUIRE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code must survive being taken out and posted again.
    CHECK(msg.wParam == 3);
    CHECK_FALSE(thLoader.HasThread());
}
