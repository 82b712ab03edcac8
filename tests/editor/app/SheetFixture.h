// The editor on a fixture project with one of its property sheets: where the edit window keeps
// the sheet, showing a page, pressing the sheet's buttons; for the settings sheets also opening
// them by their menu command, with their error boxes answered; and the checks the sheets' tests
// share.
#pragma once

#include "common/PropSheet.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/support/DialogHarness.h"

#include <prsht.h>

#include <initializer_list>
#include <string>
#include <vector>

struct EditorSheetFixture {
    EditorSheetFixture() = default;
    virtual ~EditorSheetFixture() = default;
    EditorSheetFixture(const EditorSheetFixture&) = delete;
    EditorSheetFixture& operator=(const EditorSheetFixture&) = delete;

    // The edit window's member that holds the sheet while it is open.
    virtual cPropSheet*& Slot() = 0;
    HWND Sheet() { return Slot() ? Slot()->m_hWnd : nullptr; }
    // Shows page `index`, as a click on its tab does.
    void Show(int index)
    {
        SendMessageA(Sheet(), PSM_SETCURSEL, WPARAM(index), 0);
        fixture::Pump();
    }
    // OK (PSBTN_OK), Cancel (PSBTN_CANCEL) or Apply (PSBTN_APPLYNOW) of the sheet; a closed sheet
    // is deleted by the manager.
    void Press(int button)
    {
        HWND sheet = Sheet();
        SendMessageA(sheet, PSM_PRESSBUTTON, WPARAM(button), 0);
        // The manager collects a closed sheet when the next message arrives, as in the program.
        PostMessageA(sheet, WM_NULL, 0, 0);
        fixture::Pump();
    }

    RunningEditor editor;
};

// Error boxes are answered with OK unless the fixture sets another handler.
struct SettingsSheetFixture : EditorSheetFixture {
    SettingsSheetFixture()
    {
        answerer.SetDialogHandler([](HWND dialog) {
            char caption[64] = "";
            GetWindowTextA(dialog, caption, sizeof caption);
            return std::string(caption) == "エラー" ? IDOK : 0;
        });
    }
    // Opens the sheet by the edit window's menu command, on the screen for the screenshots.
    void OpenBy(WORD command)
    {
        editor.Command(command);
        fixture::Pump();
        REQUIRE(Sheet());
        SetWindowPos(Sheet(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        fixture::Pump();
    }
    // The texts of the boxes that came up, in order.
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const AnsweredBox& box : MessageBoxesOf(answerer))
            if (!box.text.empty())
                texts.push_back(box.text);
        return texts;
    }

    MessageBoxAnswerer answerer;
};

// WM_COMMAND to the page: control `id`'s notification `code`, or a menu or accelerator command.
inline void Command(DialogDriver& d, WORD id, WORD code = 0)
{
    SendMessageA(d.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// Each of the controls is enabled (or disabled) as `enabled` says.
inline void CheckEnabled(DialogDriver& d, std::initializer_list<unsigned> ids, bool enabled)
{
    for (unsigned id : ids) {
        CAPTURE(id);
        CHECK(d.Enabled(id) == enabled);
    }
}

// The window class of a control.
inline std::string ClassOf(HWND item)
{
    char name[64] = "";
    GetClassNameA(item, name, sizeof name);
    return name;
}
