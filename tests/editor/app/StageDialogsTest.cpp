// The new-stage dialog (templates in their newest version, the four palette sources, failures
// that leave the open stage) and the stage options dialog (the memory check of a raised undo
// count).
#include "editor/app/NewStageDlg.h"
#include "editor/app/StageOptionDlg.h"

#include "tests/editor/app/AvailMemoryScope.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// The save runs with the global data version switched to `version`, so the templates of the tests
// below can be files of an older version. The stage gets height 12 and four block palette entries,
// values a default new stage (20 by 15) does not have, so a test can tell that a template was
// really read.
void WriteStage(const char* path, int width, uint32_t version)
{
    // The global is put back before REQUIRE looks at the result: a failed REQUIRE leaves the
    // function by an exception, and the changed version would then carry over into later tests.
    const uint32_t current = g_nDataVersion;
    g_nDataVersion = version;
    cEdStage stage;
    stage.SetSize(width, 12, 0, 0);
    stage.m_vBlockPalette.resize(4);
    const int saved = stage.Save(path);
    g_nDataVersion = current;
    REQUIRE(saved);
}

// Dialogs by caption: the new-stage dialog gets OK when it first shows (later activations,
// and the busy popup of the same caption, get nothing), its question `answer`, other boxes OK.
struct NewStageAnswers {
    // The handler set in the constructor keeps a pointer to this object, so an instance has to
    // stay where it was built and outlive the dialogs it answers.
    MessageBoxAnswerer answerer;
    bool okSent = false;
    explicit NewStageAnswers(int answer)
    {
        answerer.SetDialogHandler([this, answer](HWND dialog) {
            char caption[64] = "";
            GetWindowTextA(dialog, caption, sizeof caption);
            const std::string text = caption;
            if (text == "ステージの新規作成") {
                // The handler may be called again for the same caption, so the first call is
                // remembered in `okSent`: it returns 1000, the dialog's OK, and later calls return
                // 0, which presses nothing.
                const bool first = !okSent;
                okSent = true;
                return first ? 1000 : 0;
            }
            return text == "新規作成の確認" ? answer : IDOK;
        });
    }
    // Boxes without text are dropped, so a test can count the remaining ones and index them as
    // real messages.
    std::vector<AnsweredBox> Boxes() const
    {
        std::vector<AnsweredBox> boxes;
        for (const AnsweredBox& box : MessageBoxesOf(answerer))
            if (!box.text.empty())
                boxes.push_back(box);
        return boxes;
    }
};

} // namespace

TEST_CASE("a new stage: the defaults, or the newest version of its template")
{
    RunningEditor editor(false);
    // The width tells which file was loaded: 30 for the 520 files, 33 for the newer one. "Both"
    // exists in the two versions, so asking for its 520 path must still give width 33, while
    // "Only" has nothing newer and gives 30.
    WriteStage("data\\stg4\\Only.stg4_520", 30, 520);
    WriteStage("data\\stg4\\Both.stg4_520", 30, 520);
    WriteStage("data\\stg4\\Both.stg4_668", 33, kDataVersion);
    struct Case {
        const char* templatePath;
        int width, height;
    } cases[] = {
        {"", 20, 15},
        {"data\\stg4\\Only.stg4_520", 30, 12},
        {"data\\stg4\\Both.stg4_520", 33, 12},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.templatePath));
        cEdStage stage;
        // A size that no case expects, so the checks below cannot pass on a stage that was left
        // untouched.
        stage.SetSize(3, 3, 0, 0);
        MessageBoxAnswerer answerer;
        CHECK(MakeNewStage(stage, c.templatePath, kNewPaletteKeep, "") == 1);
        // A box may come up while the stage is made, but one with a text would be a message to the
        // user, and success has none.
        for (const AnsweredBox& box : answerer.Boxes())
            CHECK(box.text == "");
        CHECK(stage.m_nWidth == c.width);
        CHECK(stage.m_nHeight == c.height);
        // With kNewPaletteKeep the palette of the template survives, here the four entries from
        // WriteStage.
        if (*c.templatePath)
            CHECK(stage.m_vBlockPalette.size() == 4);
    }
}

TEST_CASE("a new stage's palettes: emptied, copied from the common palette with inheritance, or read from a file")
{
    // doctest runs the test case from the top for each SUBCASE, so the files and the common
    // palette are set up afresh every time. The block counts differ by source (template 4, file 6,
    // common palette 5), so a count alone shows where a palette came from.
    RunningEditor editor(false);
    WriteStage("data\\stg4\\Tpl.stg4_668", 30, kDataVersion);
    CreateDirectoryA("data\\plt4", nullptr);
    cEdStage source;
    source.m_vBlockPalette.resize(6);
    source.m_vCharaPalette.resize(3);
    REQUIRE(source.SavePalette("data\\plt4\\Six.plt4"));
    g_CommonPalette.m_vBlockPalette.resize(5);
    for (size_t i = 0; i < 5; ++i)
        g_CommonPalette.m_vBlockPalette[i].m_strName = "common " + std::to_string(i);
    g_PrjOption.m_nDefInheritSource[SCOPE_STAGE_PALETTE][KIND_BLOCK] = INHERIT_COMMON;

    SUBCASE("1: one new entry each, grown to the two every stage palette has")
    {
        cEdStage stage;
        REQUIRE(MakeNewStage(stage, "data\\stg4\\Tpl.stg4_668", kNewPaletteEmpty, "") == 1);
        CHECK(stage.m_vBlockPalette.size() == 2);
        CHECK(stage.m_vCharaPalette.size() == 2);
        CHECK(stage.m_vItemPalette.size() == 2);
        // The template's four block entries are gone, but its width is still taken: the palette
        // source does not affect the size.
        CHECK(stage.m_nWidth == 30);
    }
    SUBCASE("2: a copy of the common palette, entry 0 plain, the others inheriting from their counterparts")
    {
        cEdStage stage;
        REQUIRE(MakeNewStage(stage, "", kNewPaletteCommon, "") == 1);
        REQUIRE(stage.m_vBlockPalette.size() == 5);
        // Entry 0 must not carry the common entry's name, whereas entries 1 to 4 point to the
        // common entry of their own number.
        CHECK(stage.m_vBlockPalette[0].m_strName != "common 0");
        CHECK(stage.m_vBlockPalette[0].m_cInheritSource == INHERIT_NONE);
        for (int i = 1; i < 5; ++i) {
            CAPTURE(i);
            CHECK(stage.m_vBlockPalette[i].m_cInheritSource == INHERIT_COMMON);
            CHECK(stage.m_vBlockPalette[i].m_sInheritIndex == i);
        }
    }
    SUBCASE("3: the palettes of the file")
    {
        cEdStage stage;
        REQUIRE(MakeNewStage(stage, "", kNewPaletteFile, "data\\plt4\\Six.plt4") == 1);
        CHECK(stage.m_vBlockPalette.size() == 6);
        CHECK(stage.m_vCharaPalette.size() == 3);
        // No template is named, so the size is the default one and just the palettes come from the
        // file.
        CHECK(stage.m_nWidth == 20);
    }
}

TEST_CASE("the new-stage dialog replaces the open stage; a missing file leaves the stage, its history and its flags")
{
    struct Case {
        const char* name;
        const char* templatePath;
        int source;
        const char* palettePath;
        int answer;
        const char* box;   // "" for none
    } cases[] = {
        {"the defaults", "", kNewPaletteEmpty, "", IDYES, ""},
        {"No to the question", "", kNewPaletteEmpty, "", IDNO, ""},
        {"a template that is not there", "data\\stg4\\Missing.stg4", kNewPaletteKeep, "", IDYES,
         "ステージファイル data\\stg4\\Missing.stg4 が見つかりません！"},
        {"no palette file named", "", kNewPaletteFile, "", IDYES, "ステージパレットファイル  が見つかりません！"},
        {"a palette file that cannot be read", "", kNewPaletteFile, "data\\plt4\\Bad.plt4", IDYES,
         "ステージパレットファイル data\\plt4\\Bad.plt4 の読み込みに失敗しました！"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // A new editor for each case, because a case that succeeds replaces the global stage and
        // clears its history.
        RunningEditor editor(true);
        CreateDirectoryA("data\\plt4", nullptr);
        WriteFileBytes("data\\plt4\\Bad.plt4", Bytes{0x9C, 2, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
        // One undo step and a set modified flag are laid down first: a stage that is made must
        // bring both to 0, and a refusal or failure must leave both at 1.
        editor.window->SaveUndo(kUndoBlocks);
        g_EditState.g_bStageModified = 1;
        g_EditConfig.m_strNewStageTemplate = c.templatePath;
        g_EditConfig.m_nNewStagePalette = c.source;
        g_EditConfig.m_strNewStagePaletteFile = c.palettePath;
        // True just for the first case: the question was answered with Yes and no error box is
        // expected.
        const bool made = c.answer == IDYES && !*c.box;
        // The answers have to be in place before the command runs, since the dialog and its
        // question come up in the course of it.
        NewStageAnswers answers(c.answer);
        editor.Command(40079);
        fixture::Pump();
        const std::vector<AnsweredBox> boxes = answers.Boxes();
        // The question comes first in every case, and a failure adds one box after it. REQUIRE
        // stops the test here because `boxes[1]` is read below.
        REQUIRE(boxes.size() == (*c.box ? 2u : 1u));
        CHECK(boxes[0].caption == "新規作成の確認");
        if (*c.box)
            CHECK(boxes[1].text == c.box);
        CHECK(g_EditState.g_bStageOpen == 1);
        if (made) {
            CHECK(g_Stage.m_nWidth == 20);
            CHECK(g_Stage.m_nHeight == 15);
            CHECK(g_EditState.m_strStagePath.empty());
            CHECK(g_EditState.g_bStageModified == 0);
            CHECK(g_EditState.m_nUndoCount == 0);
            // The settings are read back from disk into a separate object, which shows that the
            // chosen palette source was saved and not merely kept in memory.
            cEditConfig saved;
            REQUIRE(saved.Load("e_data\\EditConfig.dat"));
            CHECK(saved.m_nNewStagePalette == c.source);
            continue;
        }
        // The open stage is still the fixture's, checked by its width, one known block cell and
        // its path.
        CHECK(g_Stage.m_nWidth == kFixtureStageWidth);
        CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3)).m_sGraphic == 5);
        CHECK(g_EditState.m_strStagePath == kFixtureStagePath);
        CHECK(g_EditState.g_bStageModified == 1);
        CHECK(g_EditState.m_nUndoCount == 1);
    }
}

TEST_CASE("the palette file's path and its button are enabled only for the palette-file source")
{
    RunningEditor editor(false);
    // The dialog starts on a source other than the file, with a path already stored, so the edit
    // must begin disabled. Choosing the file source enables the edit and the button, and choosing
    // another disables both again without clearing the path.
    g_EditConfig.m_nNewStagePalette = kNewPaletteEmpty;
    g_EditConfig.m_strNewStagePaletteFile = "data\\plt4\\Kept.plt4";
    cNewStageDlg dialog(kNewStageDialogId, editor.window, 1, &g_WndManager);
    BoundIds ids;
    ids.Add(dialog.m_vEdits, "edit").Add(dialog.m_vCombos, "combo").Add(dialog.m_vButtons, "button");
    CheckBoundIds(kNewStageDialogId, ids);
    RunModal(dialog, [](DialogDriver& driver) {
        CHECK(driver.Items(kNewStagePaletteCombo).size() == 4);
        CHECK_FALSE(driver.Enabled(kNewStagePaletteEdit));
        driver.Select(kNewStagePaletteCombo, kNewPaletteFile);
        CHECK(driver.Enabled(kNewStagePaletteEdit));
        CHECK(driver.Enabled(kNewStagePaletteBrowse));
        driver.Select(kNewStagePaletteCombo, kNewPaletteCommon);
        CHECK_FALSE(driver.Enabled(kNewStagePaletteEdit));
        CHECK_FALSE(driver.Enabled(kNewStagePaletteBrowse));
        CHECK(driver.Text(kNewStagePaletteEdit) == "data\\plt4\\Kept.plt4");
        driver.Screenshot("new_stage_dialog");
        driver.Click(1001);
    });
}

// The need is (to - from) * 2 * snapshot. From 1 to 9 that is 8 * 2 * 100 = 1600 bytes, so 1600
// fits and 1599 does not. 16 * 0x20000000 is 0x200000000, which would wrap to 0 in 32 bits and
// seem to fit. 18 * 0x2000000000000000 would wrap to 0x4000000000000000 in 64 bits and pass as
// well.
TEST_CASE("raising the undo count needs memory for two snapshots a step, counted without wrapping")
{
    struct Case {
        const char* name;
        uint64_t snapshot;
        int from, to;
        uint64_t available;
        bool fits;
    } cases[] = {
        {"1 to 9: exactly 16 snapshots", 100, 1, 9, 1600, true},
        {"1 to 9: one byte short", 100, 1, 9, 1599, false},
        {"beyond 32 bits", 0x20000000, 1, 9, 0xFFFFFFFF, false},
        {"beyond 32 bits, and there", 0x20000000, 1, 9, 0x200000000ull, true},
        {"beyond 64 bits", 0x2000000000000000ull, 0, 9, ~0ull, false},
        {"lowering needs nothing", 100, 5, 2, 0, true},
        {"keeping needs nothing", 100, 3, 3, 0, true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHECK(UndoCountFits(c.snapshot, c.from, c.to, c.available) == c.fits);
    }
}

TEST_CASE("the stage options: OK marks the stage modified; a higher undo count that memory cannot hold is refused")
{
    struct Case {
        const char* name;
        int from;
        const char* typed;
        uint64_t memory;
        int stored;
        bool refused;
        bool historyRebuilt;
    } cases[] = {
        {"no change", 3, "3", 0, 3, false, false},
        {"typing 12 stores 9", 1, "12", ~0ull >> 1, 9, false, true},
        {"lowering", 5, "2", ~0ull >> 1, 2, false, true},
        {"raising without the memory", 3, "9", 1000, 3, true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        RunningEditor editor(true);
        g_Stage.m_nUndoCount = c.from;
        // The history is sized for the starting count and given one step. Afterwards a count of 0
        // shows that it was rebuilt, and 1 that it was left alone.
        g_EditState.InitUndo(c.from, g_Stage.m_nPitch, g_Stage.m_nHeight);
        editor.window->SaveUndo(kUndoBlocks);
        // Cleared after the undo step is saved, so that a flag found set at the end comes from the
        // dialog's OK.
        g_EditState.g_bStageModified = 0;
        g_Stage.m_nWheelDirection = 0;
        // Stands in for the memory the program finds available, and must exist before OK is
        // pressed, when the count is checked.
        AvailMemoryScope memory(c.memory);
        cStageOptionDlg dialog(kStageOptionDialogId, editor.window, 1, &g_WndManager);
        BoundIds ids;
        ids.Add(dialog.m_vValues, "undo count").Add(dialog.m_vCombos, "wheel");
        CheckBoundIds(kStageOptionDialogId, ids);
        std::vector<AnsweredBox> boxes;
        const int result = RunModal(dialog, [&](DialogDriver& driver) {
            CHECK(driver.Text(kUndoCountEdit) == std::to_string(c.from));
            driver.SetText(kUndoCountEdit, c.typed);
            driver.Select(kWheelDirectionCombo, 1);
            // This answerer lives only until the script returns, so its boxes are copied to the
            // outer vector for the checks after the dialog has closed.
            MessageBoxAnswerer answerer;
            driver.Click(1000);
            for (const AnsweredBox& box : answerer.Boxes())
                if (!box.text.empty())
                    boxes.push_back(box);
        });
        // A refused undo count does not hold back the rest: the dialog still ends with OK, the
        // wheel direction is stored and the stage is marked modified. The wheel choice goes from 0
        // to 1 in every case, so there is a change even where the count stays at 3.
        CHECK(result == IDOK);
        CHECK(g_Stage.m_nUndoCount == c.stored);
        CHECK(g_Stage.m_nWheelDirection == 1);
        CHECK(g_EditState.g_bStageModified == 1);
        CHECK(g_EditState.m_nUndoCount == (c.historyRebuilt ? 0 : 1));
        REQUIRE(boxes.size() == (c.refused ? 1u : 0u));
        if (c.refused)
            CHECK(boxes[0].text == "メモリ不足により、「元に戻せる回数」が変更できませんでした！");
    }
}
