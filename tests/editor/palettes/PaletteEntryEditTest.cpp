// A palette window's entry editing in the running editor: the items popup 179 offers, paste with
// its inheritance rules, a cut moved within and between palettes, deletion with the clipboard and
// the selection following, the number of entries, the limit of a list, the question before
// references shift, and the data-move dialog.
#include "editor/palettes/PaletteEntryEdit.h"

#include "editor/palettes/DataMoveDlg.h"
#include "editor/palettes/PaletteWindow.h"
#include "records/EdPrjOption.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/editor/palettes/ToolWindowsFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// The editor with eight blocks in each palette and no placed block naming one. Its answerer
// gives `confirm` to the question about shifted references, OK to errors and `typed` to the
// number input; the editor's own dialogs are left alone.
struct PaletteEditor : ToolWindowsInstalled, RunningEditor {
    PaletteEditor()
    {
        g_EditState.SetLayer(kLayerBlock);
        for (int scope = 0; scope < SCOPE_COUNT; ++scope)
            g_PrjOption.m_nDefInheritSource[scope][KIND_BLOCK] = 0;
        Fill(g_CommonPalette.m_vBlockPalette, "c", 8);
        Fill(g_Stage.m_vBlockPalette, "s", 8);
        for (cEdBlock& placed : g_Stage.m_vBlockLayer)
            placed.m_cInheritSource = 0;
        g_pStageEditWindow->CreateToolWindows();
        fixture::Pump();
        g_EditState.g_bStageModified = 0;
        g_EditState.g_bCommonPaletteModified = 0;
        boxes.SetDialogHandler([this](HWND dialog) {
            char text[64] = "";
            GetWindowTextA(dialog, text, sizeof text);
            const std::string caption = text;
            if (caption == "データ数") {
                SetDlgItemTextA(dialog, 1003, typed.c_str());
                return 1000;
            }
            return caption == "確認" ? confirm : caption == "エラー" ? IDOK : 0;
        });
    }
    // Entries named prefix + n, each with a picture.
    static void Fill(cCheckedVector<cEdBlock>& list, const char* prefix, int count)
    {
        list.assign(size_t(count), cEdBlock());
        for (int n = 0; n < count; ++n) {
            list.At(n).m_strName = prefix + std::to_string(n);
            list.At(n).m_sGraphic = 1;
        }
    }
    // The boxes asked, without the editor's own dialogs.
    std::vector<AnsweredBox> Asked() const
    {
        std::vector<AnsweredBox> asked;
        for (const AnsweredBox& box : boxes.Boxes())
            if (box.caption == "確認" || box.caption == "エラー")
                asked.push_back(box);
        return asked;
    }

    MessageBoxAnswerer boxes;
    int confirm = IDYES;
    std::string typed;
};

cPaletteWindow& Palette(int scope)
{
    auto* window = static_cast<cPaletteWindow*>(g_pStageEditWindow->ToolWindowAt(2 * kPaletteBlock + scope));
    REQUIRE(window);
    REQUIRE(window->m_hWnd);
    return *window;
}

cCheckedVector<cEdBlock>& List(int scope) { return scope ? g_Stage.m_vBlockPalette : g_CommonPalette.m_vBlockPalette; }

std::vector<std::string> Names(int scope)
{
    std::vector<std::string> names;
    for (const cEdBlock& block : List(scope))
        names.push_back(block.m_strName);
    return names;
}

// Selects entry n of a palette as a click does, then gives it a command.
void Command(int scope, int n, WORD id)
{
    cPaletteWindow& window = Palette(scope);
    window.m_Mouse.m_nX = (n % 8) * 32 + 5;
    window.m_Mouse.m_nY = (n / 8) * 32 + 5;
    window.OnLButtonDown(0, 0);
    SendMessageA(window.m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// The popup's items that are not greyed when it opens over entry n.
std::vector<WORD> Offered(cPaletteWindow& window, int n)
{
    HMENU popup = GetSubMenu(window.m_hPopupMenu, 0);
    REQUIRE(popup);
    window.PreparePopup(popup, n);
    std::vector<WORD> offered;
    for (WORD id : {40141, 40142, 40143, 40144, 40147, 40146, 40145, 40151, 40152})
        if (!(GetMenuState(popup, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)))
            offered.push_back(id);
    return offered;
}

} // namespace

TEST_CASE("popup 179 offers by the entry under the cursor and the clipboard")
{
    PaletteEditor editor;
    // Its items in order, 0 for a separator: the clipboard's three, then the insertions and deletion.
    HMENU popup = GetSubMenu(Palette(kPaletteStage).m_hPopupMenu, 0);
    REQUIRE(popup);
    std::vector<UINT> order;
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
        order.push_back(GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_SEPARATOR ? 0u : GetMenuItemID(popup, i));
    CHECK(order == std::vector<UINT>{40141, 0, 40142, 40143, 40144, 0, 40147, 40146, 40145, 40151, 40152});

    const std::vector<WORD> all = {40141, 40142, 40143, 40144, 40147, 40146, 40145, 40151, 40152};
    const struct {
        const char* name;
        WORD clipCommand;  // 0: the clipboard stays empty
        int n;
        std::vector<WORD> offered;
    } cases[] = {
        {"entry 0 with an empty clipboard", 0, 0, {40152}},
        {"entry 0 with a copy", 40143, 0, {40151, 40152}},
        {"entry 4 with an empty clipboard", 0, 4, {40141, 40142, 40143, 40146, 40145, 40152}},
        {"entry 4 with a copy", 40143, 4, all},
        {"entry 4 after a cut: no paste", 40142, 4, {40141, 40142, 40143, 40147, 40146, 40145, 40151, 40152}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        g_EditState.ResetPattern();
        if (c.clipCommand)
            Command(kPaletteStage, 2, c.clipCommand);
        CHECK(Offered(Palette(kPaletteStage), c.n) == c.offered);
    }
}

TEST_CASE("a pasted entry takes no inheritance from its new palette by a number meant for another")
{
    PaletteEditor editor;
    List(kPaletteStage).At(2).m_cInheritSource = 2;
    List(kPaletteStage).At(2).m_sInheritIndex = 1;
    List(kPaletteStage).At(3).m_cInheritSource = 1;
    List(kPaletteStage).At(3).m_sInheritIndex = 1;
    const struct {
        const char* name;
        int fromScope, from, toScope, to;
        int wantSource;
    } cases[] = {
        {"common 3 over stage 5", kPaletteCommon, 3, kPaletteStage, 5, 0},
        {"stage 2 (from the stage) over stage 5", kPaletteStage, 2, kPaletteStage, 5, 0},
        {"stage 3 (from the common palette) over stage 5", kPaletteStage, 3, kPaletteStage, 5, 1},
        {"stage 3 (from the common palette) over common 4", kPaletteStage, 3, kPaletteCommon, 4, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        const std::string name = List(c.fromScope).At(c.from).m_strName;
        Command(c.fromScope, c.from, 40143);
        Command(c.toScope, c.to, 40144);
        const cEdBlock& pasted = List(c.toScope).At(c.to);
        CHECK(pasted.m_strName == name);
        CHECK(int(pasted.m_cInheritSource) == c.wantSource);
        CHECK(List(c.fromScope).At(c.from).m_strName == name);
        CHECK(g_EditState.m_nPickState[0] == 1);
    }
}

TEST_CASE("a cut entry moves when its copy is inserted, within a palette or into the other one")
{
    PaletteEditor editor;
    SUBCASE("cut stage 2, insert at stage 1")
    {
        Command(kPaletteStage, 2, 40142);
        CHECK(Offered(Palette(kPaletteStage), 1) == std::vector<WORD>{40141, 40142, 40143, 40147, 40146, 40145, 40151, 40152});
        Command(kPaletteStage, 1, 40147);
        CHECK(Names(kPaletteStage) == std::vector<std::string>{"s0", "s2", "s1", "s3", "s4", "s5", "s6", "s7"});
        CHECK(g_EditState.m_nPickState[0] == 0);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "s2");
        CHECK(g_EditState.g_bStageModified == 1);
    }
    SUBCASE("cut common 2, append to the stage palette: both palettes are marked as changed")
    {
        Command(kPaletteCommon, 2, 40142);
        Command(kPaletteStage, 4, 40151);
        CHECK(Names(kPaletteCommon) == std::vector<std::string>{"c0", "c1", "c3", "c4", "c5", "c6", "c7"});
        CHECK(Names(kPaletteStage).back() == "c2");
        CHECK(Names(kPaletteStage).size() == 9);
        CHECK(g_EditState.m_nPickState[0] == 0);
        CHECK(g_EditState.g_bStageModified == 1);
        CHECK(g_EditState.g_bCommonPaletteModified == 1);
    }
}

TEST_CASE("deleting moves the selection and the clipboard with the entries after it")
{
    PaletteEditor editor;
    SUBCASE("the selected entry: entry 0 becomes the selection and the pattern")
    {
        Command(kPaletteStage, 3, 40145);
        CHECK(Names(kPaletteStage) == std::vector<std::string>{"s0", "s1", "s2", "s4", "s5", "s6", "s7"});
        CHECK(g_EditState.m_nPatternFirst == 0);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "s0");
    }
    SUBCASE("an entry before the selection: the same entry stays selected")
    {
        Command(kPaletteStage, 5, 40143);
        Palette(kPaletteStage).DeleteEntry(2);
        CHECK(g_EditState.m_nPatternFirst == 4);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "s5");
        CHECK(g_EditState.m_nClipIndex == 4);
    }
    SUBCASE("the copied entry: the clipboard empties")
    {
        Command(kPaletteStage, 5, 40143);
        Palette(kPaletteStage).DeleteEntry(5);
        CHECK(g_EditState.m_nPickState[0] == 0);
    }
}

TEST_CASE("the number of entries follows the value asked for; a list stops at 32767 entries")
{
    PaletteEditor editor;
    for (const auto& [value, count] : {std::pair<const char*, size_t>{"1", 2}, {"999", 1000}, {"12", 13}}) {
        CAPTURE(value);
        editor.typed = value;
        Command(kPaletteStage, 1, 40088);
        fixture::Pump();
        CHECK(List(kPaletteStage).size() == count);
        CHECK(g_EditState.g_bStageModified == 1);
    }
    CHECK(List(kPaletteStage).At(12).m_strName == g_PrjOption.m_DefBlock.m_strName);

    List(kPaletteStage).resize(kMaxPaletteEntries);
    editor.boxes.Clear();
    Command(kPaletteStage, 1, 40152);
    Command(kPaletteStage, 1, 40146);
    CHECK(List(kPaletteStage).size() == size_t(kMaxPaletteEntries));
    const std::vector<AnsweredBox> asked = editor.Asked();
    REQUIRE(asked.size() == 2);
    CHECK(asked[0].text == kPaletteFullMessage);
    CHECK(asked[1].text == kPaletteFullMessage);
}

TEST_CASE("before entries shift under references the user is asked, and No changes nothing")
{
    PaletteEditor editor;
    List(kPaletteStage).At(1).m_cInheritSource = 1;
    List(kPaletteStage).At(1).m_sInheritIndex = 5;
    editor.confirm = IDNO;
    Command(kPaletteCommon, 3, 40145);
    CHECK(Names(kPaletteCommon).size() == 8);
    REQUIRE(editor.Asked().size() == 1);
    CHECK(editor.Asked()[0].text.find("・ステージパレットの継承元：1 件") != std::string::npos);

    editor.boxes.Clear();
    Command(kPaletteCommon, 6, 40145);
    CHECK(editor.Asked().empty());
    CHECK(Names(kPaletteCommon).size() == 7);

    editor.confirm = IDYES;
    Command(kPaletteCommon, 2, 40146);
    CHECK(editor.Asked().size() == 1);
    CHECK(Names(kPaletteCommon).size() == 8);
    CHECK(List(kPaletteStage).At(1).m_sInheritIndex == 5);
}

TEST_CASE("the data-move dialog")
{
    PaletteEditor editor;
    PaletteEditor::Fill(List(kPaletteStage), "s", 10);
    auto run = [](const std::function<void(DialogDriver&)>& drive) {
        cDataMoveDlg dialog(&Palette(kPaletteStage), &g_WndManager, &List(kPaletteStage), nullptr, nullptr,
                            kPaletteStage, kPaletteBlock, 0, 0);
        return RunModal(dialog, drive);
    };
    SUBCASE("削除 disables the destination, 移動 enables it again")
    {
        CHECK(run([](DialogDriver& d) {
                  CHECK(d.Items(kDataMoveOpCombo) == std::vector<std::string>{"移動", "コピー＆挿入", "削除"});
                  CHECK(d.Enabled(kDataMoveDestEdit));
                  d.Select(kDataMoveOpCombo, 2);
                  CHECK_FALSE(d.Enabled(kDataMoveDestEdit));
                  d.Select(kDataMoveOpCombo, 0);
                  CHECK(d.Enabled(kDataMoveDestEdit));
                  d.Click(1001);
              }) == 0);
    }
    SUBCASE("a range running backwards: OK closes with 1, the list as it was, the clipboard emptied, the stage marked")
    {
        Command(kPaletteStage, 4, 40143);
        CHECK(run([](DialogDriver& d) {
                  d.SetText(kDataMoveFromEdit, "5");
                  d.SetText(kDataMoveToEdit, "3");
                  d.Click(1000);
              }) == 1);
        CHECK(editor.Asked().empty());
        CHECK(Names(kPaletteStage) ==
              std::vector<std::string>{"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"});
        CHECK(g_EditState.m_nPickState[0] == 0);
        CHECK(g_EditState.g_bStageModified == 1);
    }
    SUBCASE("OK moves 2..3 before 7, empties the clipboard and marks the stage")
    {
        Command(kPaletteStage, 4, 40143);
        CHECK(run([](DialogDriver& d) {
                  d.SetText(kDataMoveFromEdit, "2");
                  d.SetText(kDataMoveToEdit, "3");
                  d.SetText(kDataMoveDestEdit, "7");
                  d.Click(1000);
              }) == 1);
        CHECK(Names(kPaletteStage) ==
              std::vector<std::string>{"s0", "s1", "s4", "s5", "s6", "s2", "s3", "s7", "s8", "s9"});
        CHECK(g_EditState.m_nPickState[0] == 0);
        CHECK(g_EditState.g_bStageModified == 1);
    }
    SUBCASE("deleting 3..5 moves a selected 8 to the new last entry")
    {
        Command(kPaletteStage, 8, 40143);
        CHECK(run([](DialogDriver& d) {
                  d.SetText(kDataMoveFromEdit, "3");
                  d.SetText(kDataMoveToEdit, "5");
                  d.Select(kDataMoveOpCombo, 2);
                  d.Click(1000);
              }) == 1);
        CHECK(Names(kPaletteStage) == std::vector<std::string>{"s0", "s1", "s2", "s6", "s7", "s8", "s9"});
        CHECK(g_EditState.m_nPatternFirst == 6);
    }
    SUBCASE("a single entry leaves nothing to move: OK is disabled")
    {
        List(kPaletteStage).resize(1);
        CHECK(run([](DialogDriver& d) {
                  CHECK_FALSE(d.Enabled(1000));
                  d.Click(1001);
              }) == 0);
    }
}
