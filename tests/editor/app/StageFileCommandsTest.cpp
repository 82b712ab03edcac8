// The stage file commands: saving over the file through a copy in the backup folder, failed
// saves that lose nothing, the old-version policy, opening a stage and loading a stage palette
// without losing the open one, and the warning for a stage file that has gone.
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "editor/app/FileAsk.h"
#include "editor/app/StageFileSave.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/support/FileSystemDouble.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

// The file dialogs answered from a list (an empty answer cancels); each request is kept.
std::deque<std::string> s_answers;
// Cleared by each new FileAnswers, so the count a test reads covers only the dialogs opened since
// that object was made.
std::vector<FileRequest> s_requests;

// The request is stored before the answer is looked at, so a cancelled dialog counts too. Once the
// list has run out every further dialog is cancelled, which lets a test go on and find the
// unexpected request in s_requests.
bool AnswerFromList(HWND, const FileRequest& request, std::string& chosen)
{
    s_requests.push_back(request);
    // The size is tested first because front() on an empty deque is undefined. An empty string is
    // used up by its cancel: with {"", "a"} the first dialog is cancelled and the second gets "a".
    if (s_answers.empty() || s_answers.front().empty()) {
        if (!s_answers.empty())
            s_answers.pop_front();
        return false;
    }
    chosen = s_answers.front();
    s_answers.pop_front();
    return true;
}

// Keep only one alive at a time: the lists are shared by the whole file, and the destructor takes
// the asker away whichever object installed it.
struct FileAnswers {
    explicit FileAnswers(std::deque<std::string> answers)
    {
        s_answers = std::move(answers);
        s_requests.clear();
        SetFileAsker(AnswerFromList);
    }
    ~FileAnswers() { SetFileAsker(nullptr); }
};

// The save question by caption, every other box OK.
struct SaveQuestion {
    MessageBoxAnswerer answerer;
    // The answer is captured by value because the handler is called long after the constructor has
    // returned. Captions are compared as bytes and cut to 63 characters, so the literal must match
    // the window text in encoding as well as in wording.
    explicit SaveQuestion(int answer)
    {
        answerer.SetDialogHandler([answer](HWND dialog) {
            char caption[64] = "";
            GetWindowTextA(dialog, caption, sizeof caption);
            return std::string(caption) == "保存確認" ? answer : IDOK;
        });
    }
    // Boxes without text are left out, so the sizes the tests compare count only boxes that
    // carried a message.
    std::vector<AnsweredBox> Boxes() const
    {
        std::vector<AnsweredBox> boxes;
        for (const AnsweredBox& box : MessageBoxesOf(answerer))
            if (!box.text.empty())
                boxes.push_back(box);
        return boxes;
    }
};

// A non-zero graphic together with operation 0 is what the tests count as a player. Placing one
// keeps the no-player warning out of tests that expect an exact number of boxes.
void PlacePlayer(cEdStage& stage)
{
    cEdChara hero;
    hero.m_sGraphic = 1;
    hero.m_cOperation = 0;
    stage.PlaceChara(1, 1, hero);
    REQUIRE(stage.HasPlayer());
}

// A whole stage file of the given size written in the given data version.
void WriteStage(const char* path, int width, int height, uint32_t version = kDataVersion)
{
    const uint32_t current = g_nDataVersion;
    // The version is a global that the save reads, so it is switched only around this one stage.
    g_nDataVersion = version;
    cEdStage stage;
    stage.SetSize(width, height, 0, 0);
    PlacePlayer(stage);
    const int saved = stage.Save(path);
    // Restored before the REQUIRE below: a failed REQUIRE leaves the function at once, and later
    // tests would then go on writing in the old version.
    g_nDataVersion = current;
    REQUIRE(saved);
}

// The listing is narrowed to plain files, so a subfolder does not make a folder count as
// non-empty.
std::vector<std::string> FilesIn(const char* folder)
{
    std::vector<std::string> listed, files;
    ListFiles(listed, folder, "*");
    for (const std::string& path : listed)
        if (FileSystem().Kind(path.c_str()) == PathKind::File)
            files.push_back(path);
    return files;
}

// A stage being edited with a change, a player and one undo step.
void ChangeStage(RunningEditor& editor)
{
    PlacePlayer(g_Stage);
    // The undo step is taken before the block changes, so it holds the state without the 9. Tests
    // later look for that 9 at cell (6, 6) and for an undo count of 1.
    editor.window->SaveUndo(kUndoBlocks);
    g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(6, 6)).m_sGraphic = 9;
    // The block was written straight into the layer, so the modified flag is raised by hand.
    g_EditState.g_bStageModified = 1;
}

} // namespace

TEST_CASE("save and save as both save the common palette first")
{
    // The same checks run for both commands. Since the file dialog is cancelled, a palette found
    // on disk shows that it is written whether or not the stage itself gets saved.
    for (WORD command : {WORD(40077), WORD(40076)}) {
        CAPTURE(command);
        RunningEditor editor(true);
        // Entry 1 is renamed below, so the palette needs at least two entries.
        if (g_CommonPalette.m_vBlockPalette.size() < 2)
            g_CommonPalette.m_vBlockPalette.resize(2);
        g_CommonPalette.m_vBlockPalette.At(1).m_strName = "新しい名前";
        g_EditState.g_bCommonPaletteModified = 1;
        // With the old file gone, only a file written by the command can satisfy the load below.
        DeleteFileA("data\\CommonPalette.cplt4");
        FileAnswers answers({""});  // save as: the file dialog cancelled
        SaveQuestion boxes(IDOK);
        editor.Command(command);
        CHECK(g_EditState.g_bCommonPaletteModified == 0);
        cEdPalette saved;
        // Reads into a fresh palette, so the name compared comes from the disk and not from
        // g_CommonPalette.
        REQUIRE(static_cast<cSerialRecord&>(saved).Load("data\\CommonPalette.cplt4"));
        CHECK(saved.m_vBlockPalette.At(1).m_strName == "新しい名前");
    }
}

TEST_CASE("saving an unchanged stage writes nothing")
{
    RunningEditor editor(true);
    MessageBoxAnswerer answerer;
    PlacePlayer(g_Stage);
    HANDLE file = CreateFileA(kFixtureStagePath, FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    // A fixed time in the year 2000, given low half first. Any rewrite by the command would stamp
    // the file with the present time and show up in the comparison.
    const FILETIME old = {0x12345678, 0x01C00000};
    SetFileTime(file, nullptr, nullptr, &old);
    // The handle was opened with share mode 0. Left open, it would block a write by the command,
    // and the unchanged time would prove nothing.
    CloseHandle(file);
    editor.Command(40077);
    const FILETIME after = fixture::WriteTime(kFixtureStagePath);
    CHECK(after.dwLowDateTime == old.dwLowDateTime);
    CHECK(after.dwHighDateTime == old.dwHighDateTime);
}

TEST_CASE("an overwrite replaces a stale backup, writes the stage and leaves nothing in the backup folder")
{
    RunningEditor editor(true);
    ChangeStage(editor);
    // Three bytes that cannot pass for a stage. They occupy the very name the new backup needs, so
    // the save has to get past them.
    WriteFileBytes("data\\work\\Stage1.stg4_668", Bytes{1, 2, 3});
    MessageBoxAnswerer answerer;
    // Created after the setup, so its log starts with the steps of the save.
    cFileSystemDouble files;
    CHECK(editor.window->SaveStage(1) == 1);
    CHECK(g_EditState.g_bStageModified == 0);
    CHECK(FilesIn("data\\work").empty());
    cEdStage saved;
    REQUIRE(saved.Load(kFixtureStagePath));
    CHECK(saved.m_vBlockLayer.At(saved.CellIndex(6, 6)).m_sGraphic == 9);
    // The copy was made before the stage file was touched.
    const std::vector<std::string>& log = files.Log();
    // rfind with position 0 tests for a prefix. This finds the first move that names the backup
    // path, at either end of the move.
    const auto backup = std::find_if(log.begin(), log.end(), [](const std::string& step) {
        return step.rfind("move ", 0) == 0 && step.find("data\\work\\Stage1.stg4_668") != std::string::npos;
    });
    // The "> " in front of the path restricts the match to moves that end at the stage file.
    const auto stage = std::find_if(log.begin(), log.end(), [](const std::string& step) {
        return step.rfind("move ", 0) == 0 && step.find("> data\\stg4\\Stage1.stg4_668") != std::string::npos;
    });
    CHECK(backup < stage);
    // Needed beside the order check: if no move reached the stage file, this iterator would be
    // end(), and any backup move would still come before it.
    CHECK(stage != log.end());
}

TEST_CASE("a save that cannot be written keeps the old file byte for byte, the stage modified, and says so")
{
    enum Fault { kReadOnly, kDiskFull, kNoBackup };
    for (Fault fault : {kReadOnly, kDiskFull, kNoBackup}) {
        CAPTURE(fault);
        RunningEditor editor(true);
        ChangeStage(editor);
        // ChangeStage alters only the stage in memory, so these are the bytes of the last good
        // save.
        const Bytes before = ReadFileBytes(kFixtureStagePath);
        cFileSystemDouble files;
        files.UseWindowsRules();
        if (fault == kReadOnly)
            SetFileAttributesA(kFixtureStagePath, FILE_ATTRIBUTE_READONLY);
        if (fault == kDiskFull)
            files.LimitBytes(before.size() + 16);  // room for the backup, not for the stage
        if (fault == kNoBackup)
            files.LockFolder("data\\work");
        SaveQuestion answers(IDOK);
        CHECK(editor.window->SaveStage(1) == 0);
        // Windows refuses to delete or overwrite a read-only file, so the attribute is cleared
        // before the next round. It stands ahead of the REQUIRE below, which could end the test
        // early.
        SetFileAttributesA(kFixtureStagePath, FILE_ATTRIBUTE_NORMAL);
        CHECK(ReadFileBytes(kFixtureStagePath) == before);
        CHECK(g_EditState.g_bStageModified == 1);
        CHECK(FilesIn("data\\work").empty());
        const std::vector<AnsweredBox> boxes = answers.Boxes();
        // Exactly one box, so a failure is not reported twice; the REQUIRE also guards the index
        // below.
        REQUIRE(boxes.size() == 1);
        CHECK(boxes[0].caption == "エラー");
    }
}

TEST_CASE("a stage saved without a player is saved after the warning, with one player at most")
{
    RunningEditor editor(true);
    g_EditState.g_bStageModified = 1;
    SaveQuestion answers(IDOK);
    CHECK(editor.window->SaveStage(1) == 1);
    std::vector<AnsweredBox> boxes = answers.Boxes();
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "警告");
    CHECK(boxes[0].text == "まだプレイヤーが配置されていないので遊ぶことはできません！");

    // Two characters that both qualify as players are placed, at (1, 1) and (5, 5), yet the file
    // may hold only one.
    PlacePlayer(g_Stage);
    cEdChara second;
    second.m_sGraphic = 2;
    second.m_cOperation = 0;
    g_Stage.PlaceChara(5, 5, second);
    // The first save cleared the flag, so it is raised again for the second.
    g_EditState.g_bStageModified = 1;
    CHECK(editor.window->SaveStage(1) == 1);
    cEdStage saved;
    REQUIRE(saved.Load(kFixtureStagePath));
    int players = 0;
    // Each cell adds 1 or 0. The graphic is tested as well because operation 0 alone does not make
    // a cell a player.
    for (const cEdChara& chara : saved.m_vCharaLayer)
        players += chara.m_sGraphic != 0 && chara.m_cOperation == 0;
    CHECK(players == 1);
}

TEST_CASE("a stage of an older version saved under the current extension: the old file is moved, kept or deleted")
{
    const char* const oldPath = "data\\stg4\\Old.stg4_520";
    const char* const newPath = "data\\stg4\\Old.stg4_668";
    const char* const asidePath = "data\\stg4\\old_ver\\Old.stg4_520";
    // mode is the argument of SaveStage: 1 is the plain save, which offers a name and applies the
    // policy, and 0 is save as. The last two members are the expected state of the disk
    // afterwards.
    struct Case {
        const char* name;
        int policy;
        int mode;
        const char* chosen;   // "" keeps the name offered
        bool writeFails;
        bool oldLeft, asideMade;
    } cases[] = {
        {"policy 0 moves it aside", 0, 1, "", false, false, true},
        {"policy 1 leaves it", 1, 1, "", false, true, false},
        {"policy 2 deletes it", 2, 1, "", false, false, false},
        {"another name leaves it", 2, 1, "data\\stg4\\Other.stg4_668", false, true, false},
        {"save as never applies the policy", 2, 0, newPath, false, true, false},
        {"a failed save moves nothing", 0, 1, "", true, true, false},
        {"a failed save deletes nothing", 2, 1, "", true, true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        RunningEditor editor(true);
        WriteStage(oldPath, 30, 16, 520);
        const Bytes old = ReadFileBytes(oldPath);
        REQUIRE(g_Stage.Load(oldPath));
        PlacePlayer(g_Stage);
        g_EditState.m_strStagePath = oldPath;
        g_EditState.g_bStageModified = 1;
        g_PrjOption.m_nOldStagePolicy = c.policy;
        // A folder already bearing the target name makes the write fail, since no file can be
        // created there.
        if (c.writeFails)
            CreateDirectoryA(newPath, nullptr);
        // With no chooser set the request goes to the file asker, where s_requests records it.
        SetStageFileChooser(nullptr);
        // An empty answer would cancel the dialog, so "" in the table is turned into the offered
        // name here.
        FileAnswers answers({*c.chosen ? c.chosen : newPath});
        SaveQuestion boxes(IDOK);
        CHECK(editor.window->SaveStage(c.mode) == (c.writeFails ? 0 : 1));
        REQUIRE(s_requests.size() == 1);
        CHECK(s_requests[0].m_bSave);
        CHECK(s_requests[0].m_strExtension == "stg4_668");
        // A plain save offers the old name with the current extension, Old.stg4_520 becoming
        // Old.stg4_668. Save as offers nothing.
        CHECK(s_requests[0].m_strProposed == (c.mode == 1 ? newPath : ""));
        // This and the check of asidePath together tell the outcomes apart: left and no copy means
        // kept, gone with a copy means moved, gone without one means deleted.
        CHECK(FileExists(oldPath) == c.oldLeft);
        if (c.oldLeft)
            CHECK(ReadFileBytes(oldPath) == old);
        CHECK(FileExists(asidePath) == c.asideMade);
        if (c.asideMade)
            CHECK(ReadFileBytes(asidePath) == old);
        CHECK(g_EditState.g_bStageModified == (c.writeFails ? 1 : 0));
        // The path follows the save only on success; after a failure the editor must still point
        // at the old file, whose contents are intact.
        CHECK(g_EditState.m_strStagePath == (c.writeFails ? oldPath : (*c.chosen ? c.chosen : newPath)));
    }
}

TEST_CASE("opening a stage asks about a changed one first, and a stage that fails to load leaves the open one")
{
    RunningEditor editor(true);
    ChangeStage(editor);
    // The size of 25 by 10 differs from the fixture's stage, so the width alone shows which stage
    // is open.
    WriteStage("data\\stg4\\Two.stg4_668", 25, 10);
    // The file ends after six bytes, so the load fails partway instead of failing to find a file.
    WriteFileBytes("data\\stg4\\Bad.stg4_668", Bytes{0x9C, 2, 0, 0, 0xFF, 0xFF});

    // doctest runs the whole test case again for each subcase, so every one starts with a freshly
    // changed stage.
    SUBCASE("Cancel to the save question asks for no file")
    {
        // An answer is ready although none should be needed: a dialog opened by mistake would
        // leave a request and replace the stage.
        FileAnswers answers({"data\\stg4\\Two.stg4_668"});
        SaveQuestion boxes(IDCANCEL);
        CHECK(editor.window->OpenStage() == 0);
        CHECK(s_requests.empty());
        CHECK(g_Stage.m_nWidth == kFixtureStageWidth);
    }
    SUBCASE("a damaged file is reported and changes nothing")
    {
        FileAnswers answers({"data\\stg4\\Bad.stg4_668"});
        SaveQuestion boxes(IDNO);
        editor.Command(40074);
        fixture::Pump();
        REQUIRE(s_requests.size() == 1);
        // Label and pattern each end in a NUL, and one more NUL closes the list. It is built from
        // pieces because a std::string made from a single literal would stop at the first NUL.
        CHECK(s_requests[0].m_strFilter ==
              std::string("StageFile ( *.stg4_* )") + '\0' + "*.stg4_*" + '\0' + '\0');
        const std::vector<AnsweredBox> shown = boxes.Boxes();
        // Only the first and last boxes are pinned down: the question comes before the load, the
        // error after it.
        REQUIRE(shown.size() >= 2);
        CHECK(shown[0].caption == "保存確認");
        CHECK(shown.back().caption == "エラー");
        CHECK(IsWindow(g_hMainWnd));
        CHECK(g_Stage.m_nWidth == kFixtureStageWidth);
        CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(6, 6)).m_sGraphic == 9);
        CHECK(g_EditState.m_strStagePath == kFixtureStagePath);
        CHECK(g_EditState.g_bStageModified == 1);
        // The undo step from ChangeStage survives along with the stage it belongs to.
        CHECK(g_EditState.m_nUndoCount == 1);
    }
    SUBCASE("a good file replaces the stage and its history")
    {
        FileAnswers answers({"data\\stg4\\Two.stg4_668"});
        SaveQuestion boxes(IDNO);
        editor.Command(40074);
        fixture::Pump();
        CHECK(g_Stage.m_nWidth == 25);
        CHECK(g_Stage.m_nHeight == 10);
        CHECK(g_EditState.m_strStagePath == "data\\stg4\\Two.stg4_668");
        CHECK(g_EditState.g_bStageOpen == 1);
        CHECK(g_EditState.g_bStageModified == 0);
        // Undo steps taken from the former stage must not be applied to the new one.
        CHECK(g_EditState.m_nUndoCount == 0);
        REQUIRE(g_pStageEditWindow);
        CHECK(IsWindow(g_pStageEditWindow->m_hWnd));
    }
}

TEST_CASE("a stage palette that fails to load changes nothing; a good one replaces the palettes")
{
    RunningEditor editor(true);
    CreateDirectoryA("data\\plt4", nullptr);
    cEdStage source;
    source.m_vBlockPalette.resize(3);
    REQUIRE(source.SavePalette("data\\plt4\\Three.plt4"));
    WriteFileBytes("data\\plt4\\Bad.plt4", Bytes{0x9C, 2, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
    const size_t blocks = g_Stage.m_vBlockPalette.size();
    // If the open palette already had three blocks, its size could not show whether a load had
    // happened.
    REQUIRE(blocks != 3);

    // A damaged file and an absent one must end alike: one error box, palette and flag as before.
    for (const char* bad : {"data\\plt4\\Bad.plt4", "data\\plt4\\Missing.plt4"}) {
        CAPTURE(bad);
        FileAnswers answers({bad});
        SaveQuestion boxes(IDOK);
        editor.Command(40083);
        fixture::Pump();
        const std::vector<AnsweredBox> shown = boxes.Boxes();
        REQUIRE(shown.size() == 1);
        CHECK(shown[0].caption == "エラー");
        CHECK(IsWindow(g_hMainWnd));
        CHECK(g_Stage.m_vBlockPalette.size() == blocks);
        CHECK(g_EditState.g_bStageModified == 0);
    }

    // The objects made in the loop are gone by now, so this one's asker stays installed. The first
    // answer serves the load, the second the save.
    FileAnswers answers({"data\\plt4\\Three.plt4", "data\\plt4\\Saved.plt4"});
    editor.Command(40083);
    fixture::Pump();
    CHECK(g_Stage.m_vBlockPalette.size() == 3);
    // The palette belongs to the stage, so replacing it counts as an unsaved change.
    CHECK(g_EditState.g_bStageModified == 1);
    editor.Command(40084);
    REQUIRE(s_requests.size() == 2);
    CHECK(s_requests[1].m_bSave);
    CHECK(s_requests[1].m_strExtension == "plt4");
    cEdStage reread;
    REQUIRE(reread.LoadPalette("data\\plt4\\Saved.plt4", 0));
    CHECK(reread.m_vBlockPalette.size() == 3);
}

TEST_CASE("a cancelled stage dialog warns only when the open stage's file has gone")
{
    for (bool gone : {false, true}) {
        CAPTURE(gone);
        RunningEditor editor(true);
        // Removed only after the editor has started with it open, which is the situation the
        // warning is about.
        if (gone)
            DeleteFileA(kFixtureStagePath);
        FileAnswers answers({""});
        SaveQuestion boxes(IDOK);
        editor.Command(40074);
        const std::vector<AnsweredBox> shown = boxes.Boxes();
        REQUIRE(shown.size() == (gone ? 1u : 0u));
        // Without a box there is nothing to index below.
        if (!gone)
            continue;
        CHECK(shown[0].caption == "警告");
        CHECK(shown[0].text == "現在編集中のステージのファイル名が変更された可能性があります。\n"
                               "ステージファイルを開き直さないとデータの上書き保存やテストプレイに失敗する可能性があります。");
    }
}
