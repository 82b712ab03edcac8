// The character group window in the running editor: the buttons of the used groups checked,
// the close box ignored, the position kept across a restart.
#include "editor/palettes/CharaGroupWindow.h"

#include "tests/editor/app/EditorFixture.h"
#include "tests/editor/palettes/ToolWindowsFixture.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace {

// Looked up anew on each call, since CreateToolWindows can replace the window and a kept reference
// would then point at the old one.
cCharaGroupWindow& GroupWindow()
{
    auto* window = static_cast<cCharaGroupWindow*>(g_pStageEditWindow->ToolWindowAt(kToolCharaGroup));
    REQUIRE(window);
    REQUIRE(window->m_hWnd);
    return *window;
}

// Goes through the button itself, so it tests what the user sees and not only the computed groups.
bool Checked(int group)
{
    return IsDlgButtonChecked(GroupWindow().m_hWnd, CharaGroupButtonIds[size_t(group)]) == BST_CHECKED;
}

} // namespace

TEST_CASE("the group window checks exactly the groups of the placed characters")
{
    ToolWindowsInstalled tools;
    RunningEditor editor;
    for (int group = 0; group < kCharaGroupCount; ++group)
        CHECK_FALSE(Checked(group));
    char text[8] = "";
    GetDlgItemTextA(GroupWindow().m_hWnd, CharaGroupButtonIds[59], text, sizeof text);
    CHECK(std::string(text) == "59");

    // Two characters share group 7, which must still show as one checked button. The last one
    // names group 3 with its switch off, so that button stays clear.
    const struct {
        int x, on, group;
    } placed[] = {{1, 1, 7}, {2, 1, 7}, {3, 1, 59}, {4, 0, 3}};
    for (const auto& row : placed) {
        cEdChara& chara = g_Stage.m_vCharaLayer.At(g_Stage.CellIndex(row.x, 1));
        chara.m_sGraphic = 1;
        chara.m_bHasGroup = uint8_t(row.on);
        chara.m_sGroup = int16_t(row.group);
    }
    // The layer was written to directly, so the window has to be redrawn before its buttons
    // follow.
    GroupWindow().Draw();
    for (int group = 0; group < kCharaGroupCount; ++group) {
        CAPTURE(group);
        CHECK(Checked(group) == (group == 7 || group == 59));
    }

    SendMessageA(GroupWindow().m_hWnd, WM_CLOSE, 0, 0);
    CHECK(IsWindow(GroupWindow().m_hWnd));
}

TEST_CASE("the group window opens where it was after a restart")
{
    ToolWindowsInstalled tools;
    RunningEditor editor;
    RECT owner;
    GetWindowRect(g_pStageEditWindow->m_hWnd, &owner);
    RECT placed;
    GetWindowRect(GroupWindow().m_hWnd, &placed);
    // With no stored position the window opens 8 pixels right of the owner's left edge and 80
    // above its top.
    CHECK(placed.left == owner.left + 8);
    // The window is kept on the screen.
    CHECK(placed.top == std::max(0, int(owner.top) - 80));

    MoveWindow(GroupWindow().m_hWnd, 300, 200, placed.right - placed.left, placed.bottom - placed.top, TRUE);
    // Creating the tool windows again plays the part of the restart, and the position must come
    // from what was kept of the moved window.
    g_pStageEditWindow->CreateToolWindows();
    GetWindowRect(GroupWindow().m_hWnd, &placed);
    CHECK(placed.left == 300);
    CHECK(placed.top == 200);
}
