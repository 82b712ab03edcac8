// The sheets that the stage edit window and its palettes open, under Wine on the fixture project
// with the real tool windows, when their window cannot be made: the failure is told, no sheet is
// held and no entry editor is claimed open, every window that was shown and enabled is so again,
// the layer is the user's, and the window the sheet was opened from is active again.
#include "editor/app/EditorMain.h"
#include "editor/app/EntryEditState.h"
#include "editor/palettes/DatabaseWindow.h"
#include "editor/palettes/EntryEditors.h"
#include "editor/palettes/PaletteWindow.h"
#include "editor/palettes/PrjOptionSheet.h"
#include "records/EdStage.h"
#include "tests/editor/app/SheetFixture.h"
#include "tests/editor/palettes/ToolWindowsFixture.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The cells of the fixture's placed block, character and item, each alone on its cell.
constexpr int kPlacedCells[3][2] = {{2, 3}, {4, 5}, {6, 5}};

// While it lives, the next dialog window this thread creates is refused, as a system out of
// window resources refuses it: a sheet's own window, which comes before its pages.
class RefuseNextDialog {
public:
    RefuseNextDialog() : m_hHook(SetWindowsHookExA(WH_CBT, Refuse, nullptr, GetCurrentThreadId())) { s_bArmed = true; }
    ~RefuseNextDialog()
    {
        UnhookWindowsHookEx(m_hHook);
        s_bArmed = false;
    }
    RefuseNextDialog(const RefuseNextDialog&) = delete;
    RefuseNextDialog& operator=(const RefuseNextDialog&) = delete;

private:
    static bool IsDialogClass(const char* name)
    {
        if (IS_INTRESOURCE(name))
            return LOWORD(reinterpret_cast<ULONG_PTR>(name)) == 0x8002;
        return std::string(name) == "#32770";
    }
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code != HCBT_CREATEWND || !s_bArmed)
            return CallNextHookEx(nullptr, code, wParam, lParam);
        if (IsDialogClass(reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass)) {
            s_bArmed = false;
            return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline bool s_bArmed = false;
    HHOOK m_hHook;
};

// EnumThreadWindows' step: a shown and enabled window joins the list (a function of the system's
// calling convention, which a lambda does not convert to in the 32-bit build).
BOOL CALLBACK ListShownEnabled(HWND window, LPARAM list)
{
    if (IsWindowVisible(window) && IsWindowEnabled(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The top-level windows of this thread that are shown and enabled, in no order of theirs.
std::vector<HWND> ShownEnabledWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), ListShownEnabled, reinterpret_cast<LPARAM>(&windows));
    std::sort(windows.begin(), windows.end());
    return windows;
}

template <class T>
void FillEntries(cCheckedVector<T>& list)
{
    list.assign(4, T());
    for (int n = 1; n < 4; ++n) {
        list.At(n).m_strName = "entry " + std::to_string(n);
        list.At(n).m_sGraphic = int16_t(n);
    }
}

// The editor with its tool windows and its menu commands installed, three entries in each stage
// palette, a block, a character and an item placed, and no sheet opened yet; error boxes are
// answered with OK.
struct UnopenedSheet : ToolWindowsInstalled, SettingsSheetFixture {
    // slot: where the program holds the sheet, asked once the editor runs.
    explicit UnopenedSheet(cPropSheet** (*slot)()) : m_fnSlot(slot)
    {
        InstallProjectOptions();
        InstallDatabaseWindow();
        InstallEntryEditors();
        FillEntries(g_Stage.m_vBlockPalette);
        FillEntries(g_Stage.m_vCharaPalette);
        FillEntries(g_Stage.m_vItemPalette);
        g_Stage.m_vBlockLayer.At(CellOf(KIND_BLOCK)) = g_Stage.m_vBlockPalette.At(1);
        g_Stage.PlaceCharaAt(CellOf(KIND_CHARA), g_Stage.m_vCharaPalette.At(1));
        g_Stage.m_vItemLayer.At(CellOf(KIND_ITEM)) = g_Stage.m_vItemPalette.At(1);
        g_EditState.SetRightClickMode(0);
        editor.window->CreateToolWindows();
    }
    ~UnopenedSheet() override { cStageEditWindow::SetEntryEditorOpener(nullptr); }
    cPropSheet*& Slot() override { return *m_fnSlot(); }

    static int CellOf(int kind) { return g_Stage.CellIndex(kPlacedCells[kind][0], kPlacedCells[kind][1]); }

    cPropSheet** (*m_fnSlot)();
};

// How a case opens its sheet, with the stage on a layer: the stage edit window's menu command, a
// right click on entry 2 of the layer's stage palette (made active first, as the click makes it),
// or a right double click on the placed object of a kind. Each gives the window it opened from.
struct Opening {
    int layer;
    HWND (*open)(UnopenedSheet& f, int kind);
    int kind;
};

HWND ByMenu(UnopenedSheet& f, int command)
{
    f.editor.Command(WORD(command));
    return f.editor.window->m_hWnd;
}

HWND ByPalette(UnopenedSheet&, int kind)
{
    auto* palette = static_cast<cPaletteWindow*>(g_pStageEditWindow->ToolWindowAt(2 * kind + kPaletteStage));
    REQUIRE(palette);
    REQUIRE(IsWindowVisible(palette->m_hWnd));
    SetActiveWindow(palette->m_hWnd);
    REQUIRE(GetActiveWindow() == palette->m_hWnd);
    palette->m_Mouse.m_nX = 2 * 32 + 5;
    palette->m_Mouse.m_nY = 5;
    palette->OnRButtonDown(0, 0);
    return palette->m_hWnd;
}

HWND ByPlacedObject(UnopenedSheet& f, int kind)
{
    cStageEditWindow& window = *f.editor.window;
    window.m_nScrollX = window.m_nScrollY = 0;
    window.m_Mouse.m_nX = kPlacedCells[kind][0] * 32 + 5;
    window.m_Mouse.m_nY = kPlacedCells[kind][1] * 32 + 5;
    window.OnViewMouse(WM_RBUTTONDBLCLK);
    return window.m_hWnd;
}

cPropSheet** EntrySlot(int kind) { return &g_pStageEditWindow->m_lpEntrySheets[kind]; }

} // namespace

TEST_CASE("a sheet whose window cannot be made is told, and every window is back as before with its opener active")
{
    const struct {
        const char* name;
        Opening opening;
        cPropSheet** (*slot)();
    } cases[] = {
        {"the project options", {kLayerBlock, ByMenu, 40062}, [] { return &g_pStageEditWindow->m_lpPrjSheet; }},
        {"the system settings", {kLayerBlock, ByMenu, 40122}, [] { return &g_pStageEditWindow->m_lpSystemSheet; }},
        {"the database", {kLayerBlock, ByMenu, 40063}, [] { return &g_lpDatabaseWindow; }},
        {"a block palette's entry", {kLayerBlock, ByPalette, KIND_BLOCK}, [] { return EntrySlot(KIND_BLOCK); }},
        {"a character palette's entry", {kLayerChara, ByPalette, KIND_CHARA}, [] { return EntrySlot(KIND_CHARA); }},
        {"an item palette's entry", {kLayerItem, ByPalette, KIND_ITEM}, [] { return EntrySlot(KIND_ITEM); }},
        // On another layer, which the stage edit window leaves for the object's and comes back to.
        {"a placed block", {kLayerItem, ByPlacedObject, KIND_BLOCK}, [] { return EntrySlot(KIND_BLOCK); }},
        {"a placed character", {kLayerBlock, ByPlacedObject, KIND_CHARA}, [] { return EntrySlot(KIND_CHARA); }},
        {"a placed item", {kLayerItem, ByPlacedObject, KIND_ITEM}, [] { return EntrySlot(KIND_ITEM); }},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        UnopenedSheet f(c.slot);
        g_EditState.SetLayer(c.opening.layer);
        SetForegroundWindow(f.editor.window->m_hWnd);
        fixture::Pump();
        REQUIRE(GetActiveWindow() == f.editor.window->m_hWnd);
        const std::vector<HWND> before = ShownEnabledWindows();
        REQUIRE(before.size() >= 2);
        HWND opener = nullptr;
        {
            RefuseNextDialog refuse;
            opener = c.opening.open(f, c.opening.kind);
            fixture::Pump();

        }
        CHECK(f.BoxTexts() == std::vector<std::string>{"ウインドウの生成に失敗！"});
        CHECK_FALSE(f.Slot());
        CHECK_FALSE(g_lpCurBlockSheet);
        CHECK_FALSE(g_lpCurCharaSheet);
        CHECK_FALSE(g_lpCurItemSheet);
        CHECK_FALSE(g_EditState.m_pEditBlock);
        CHECK_FALSE(g_EditState.m_pEditChara);
        CHECK_FALSE(g_EditState.m_pEditItem);
        CHECK(g_EditState.m_nLayer == c.opening.layer);
        CHECK(ShownEnabledWindows() == before);
        CHECK(GetActiveWindow() == opener);
    }
}

// The layer change for an object of another layer shows that layer's palettes, which must not
// become the window the sheet goes back to.
TEST_CASE("a placed object's sheet opened from another layer gives the activation back to the stage edit window as it closes")
{
    const struct {
        const char* name;
        int layer;
        int kind;
        cPropSheet** (*slot)();
    } cases[] = {
        {"a block from the item layer", kLayerItem, KIND_BLOCK, [] { return EntrySlot(KIND_BLOCK); }},
        {"a character from the block layer", kLayerBlock, KIND_CHARA, [] { return EntrySlot(KIND_CHARA); }},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        UnopenedSheet f(c.slot);
        g_EditState.SetLayer(c.layer);
        SetForegroundWindow(f.editor.window->m_hWnd);
        fixture::Pump();
        REQUIRE(GetActiveWindow() == f.editor.window->m_hWnd);
        ByPlacedObject(f, c.kind);
        fixture::Pump();
        REQUIRE(f.Sheet());
        f.Press(PSBTN_CANCEL);
        CHECK_FALSE(f.Slot());
        CHECK(g_EditState.m_nLayer == c.layer);
        CHECK(GetActiveWindow() == f.editor.window->m_hWnd);
    }
}
