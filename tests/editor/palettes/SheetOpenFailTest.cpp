// The sheets the stage edit window opens from its menu, under Wine on the fixture project, when
// their window cannot be made: the failure is told, no sheet is held, and the stage edit window
// is shown, enabled and active again.
#include "editor/app/EditorMain.h"
#include "editor/palettes/DatabaseWindow.h"
#include "editor/palettes/PrjOptionSheet.h"
#include "tests/editor/app/SheetFixture.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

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

// The editor with the stage edit window active and its menu commands installed, the sheet not
// yet opened; error boxes are answered with OK.
struct UnopenedSheet : SettingsSheetFixture {
    // slot: where the program holds the sheet, asked once the editor runs.
    explicit UnopenedSheet(cPropSheet** (*slot)()) : m_fnSlot(slot)
    {
        InstallProjectOptions();
        InstallDatabaseWindow();
        SetForegroundWindow(editor.window->m_hWnd);
        fixture::Pump();
    }
    cPropSheet*& Slot() override { return *m_fnSlot(); }

    cPropSheet** (*m_fnSlot)();
};

} // namespace

TEST_CASE("a sheet of the stage edit window whose window cannot be made is told, and the stage edit window is shown, enabled and active again")
{
    const struct {
        const char* name;
        WORD command;
        cPropSheet** (*slot)();
    } cases[] = {
        {"the project options", 40062, [] { return &g_pStageEditWindow->m_lpPrjSheet; }},
        {"the system settings", 40122, [] { return &g_pStageEditWindow->m_lpSystemSheet; }},
        {"the database", 40063, [] { return &g_lpDatabaseWindow; }},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        UnopenedSheet f(c.slot);
        HWND stage = f.editor.window->m_hWnd;
        REQUIRE(GetActiveWindow() == stage);
        {
            RefuseNextDialog refuse;
            f.editor.Command(c.command);
            fixture::Pump();
        }
        CHECK(f.BoxTexts() == std::vector<std::string>{"ウインドウの生成に失敗！"});
        CHECK_FALSE(f.Slot());
        CHECK(IsWindowVisible(stage));
        CHECK(IsWindowEnabled(stage));
        CHECK(GetActiveWindow() == stage);
    }
}
