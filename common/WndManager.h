// cWndManager: the editor's list of modeless windows and property sheets, asked first about
// every message of the main loop; hides or disables them all while a modal dialog runs.
#pragma once

#include <windows.h>

#include <vector>

class WND_CLASS;
class cPropSheet;

// Does not own the windows; owns nothing but its lists. Main thread only.
class cWndManager {
public:
    struct SheetEntry {
        cPropSheet* m_lpSheet;
        cPropSheet** m_lppOwner;  // the variable that holds the object owning the sheet
    };

    void AddWindow(WND_CLASS* window);
    // False when the window is not registered.
    bool RemoveWindow(WND_CLASS* window);
    void AddSheet(cPropSheet* sheet, cPropSheet** owner);
    // Removes the first entry of that sheet; false when there is none.
    bool RemoveSheet(cPropSheet* sheet);

    // True when the message was consumed (accelerator, finished sheet, dialog navigation) and
    // must be neither translated nor dispatched.
    bool PreTranslate(MSG* message);
    // Deletes the first registered sheet whose user ended it (OK, Cancel, its close box), through
    // the variable that owns it; true when one went. A sheet ends inside the message that ends it,
    // so a loop that is about to wait for the next message calls this first.
    bool CloseFinishedSheet();
    void ShowAll(int flag);
    void EnableAll(int flag);

    // While the command of an accelerator table that a control registered (WND_CLASS::
    // AddAccelerator with that control as target) is sent and handled: that control, which the
    // command stands for (it comes without one); null otherwise.
    static HWND AcceleratorControl();

    const std::vector<WND_CLASS*>& Windows() const { return m_vWindows; }
    const std::vector<SheetEntry>& Sheets() const { return m_vSheets; }

private:
    bool TranslateAccelerators(MSG* message);

    std::vector<WND_CLASS*> m_vWindows;
    std::vector<SheetEntry> m_vSheets;
};
