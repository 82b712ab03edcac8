// What the tests of a palette window's entry editing share: the running editor with eight blocks in
// each palette and its tool windows, the block palette windows and lists, and a command given to an
// entry as after a click on it.
#pragma once

#include "editor/palettes/PaletteEntryEdit.h"

#include "editor/palettes/PaletteWindow.h"
#include "records/EdPrjOption.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/editor/palettes/ToolWindowsFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace palette_entry {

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

// The block palette window of the scope.
inline cPaletteWindow& Palette(int scope)
{
    auto* window = static_cast<cPaletteWindow*>(g_pStageEditWindow->ToolWindowAt(2 * kPaletteBlock + scope));
    REQUIRE(window);
    REQUIRE(window->m_hWnd);
    return *window;
}

// The block list of the scope.
inline cCheckedVector<cEdBlock>& List(int scope) { return scope ? g_Stage.m_vBlockPalette : g_CommonPalette.m_vBlockPalette; }

// The names of the scope's blocks, in order.
inline std::vector<std::string> Names(int scope)
{
    std::vector<std::string> names;
    for (const cEdBlock& block : List(scope))
        names.push_back(block.m_strName);
    return names;
}

// Selects entry n of a palette as a click does, then gives it a command.
inline void Command(int scope, int n, WORD id)
{
    cPaletteWindow& window = Palette(scope);
    window.m_Mouse.m_nX = (n % 8) * 32 + 5;
    window.m_Mouse.m_nY = (n / 8) * 32 + 5;
    window.OnLButtonDown(0, 0);
    SendMessageA(window.m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

} // namespace palette_entry
