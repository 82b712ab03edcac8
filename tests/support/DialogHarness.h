// The GUI test harness of the dialogs of both programs: builds a dialog from the program's real
// resource script in-process (under Wine on Xvfb here), checks that every control id its
// bindings name is in its template, drives it with the messages a user's actions send, and saves
// screenshots for review.
//
// How a test uses it:
//   1. Link the program's real resource script into the test executable (the RESOURCES of its
//      kit_tests), so that the dialog is built from the very template the program ships.
//   2. Check the ids before opening, each failure naming the binding and the id:
//          BoundIds ids;
//          ids.Add(page.m_vValues, "value edit").Add(page.m_vCombos, "combo").Add(page.m_List, "list");
//          CheckBoundIds(kPageDialogId, ids);
//      A value edit's spin id and a trackbar's buddy id are taken from its binding too.
//   3. Open it. A modeless page or dialog: `OpenDialog open(page);` then `open.Driver()`; it is
//      destroyed with `open`. A modal one: `int result = RunModal(dialog, [&](DialogDriver& d) {...});`
//      where the lambda runs once the dialog is up and normally ends it (d.Click(1000)); a dialog
//      still open after the lambda is ended with 0.
//   4. Drive it: Click (BM_CLICK), SetText (WM_SETTEXT with EN_UPDATE and EN_CHANGE), TypeChars
//      (WM_CHAR, through the control's own filter), LeaveEdit (EN_KILLFOCUS), Select (CB_/LB_SETCURSEL
//      with the selection-change notification), Spin (UDN_DELTAPOS as a click on the up-down
//      sends it), Slide (TBM_SETPOS with the scroll message), PressKey (a key's down and up,
//      posted to the focused control and taken through IsDialogMessage as the dialog's loop does).
//   5. Read back: Text, Selection, CheckState, SliderPos, Enabled of the controls; Store() runs
//      the dialog's CtrlToDataAll (as its OK does) and the test checks the bound record fields.
//   6. Screenshot("name") saves "<name>.bmp" in $KIT_SCREENSHOT_DIR (default: "screenshots" in
//      the test's working folder). It never fails a test.
// Message boxes that a drive raises are answered by a MessageBoxAnswerer made after the dialog
// is open (the answerer answers every dialog it sees activated, the one under test included).
// Main thread of the test only.
#pragma once

#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "tests/support/RoutedDialog.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The control ids of a dialog template in the test executable's resources, in template order;
// empty when there is no such dialog or its template is damaged.
std::vector<unsigned> DialogTemplateIds(unsigned dialogId);

// A control of a dialog template: its place in dialog units, its style and its window class (a
// name, or 0xFFFF followed by the ordinal of a predefined class: 0x80 button, 0x81 edit, 0x82
// static, 0x83 list box, 0x84 scroll bar, 0x85 combo box).
struct TemplateControl {
    unsigned id = 0;
    uint32_t style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::u16string windowClass;
};

// A dialog template's size in dialog units and its controls in template order.
struct DialogTemplateLayout {
    int width = 0;
    int height = 0;
    std::vector<TemplateControl> controls;
};

// Reads the template of `size` bytes at `data` (plain or extended) into `layout`; false when it is
// damaged (it ends early).
bool ReadDialogTemplate(const void* data, std::size_t size, DialogTemplateLayout& layout);

// The ids a page binds, each with a name for the failure message.
class BoundIds {
public:
    struct Entry {
        unsigned id;
        std::string what;
    };

    BoundIds& Add(unsigned id, const std::string& what)
    {
        m_vEntries.push_back({id, what});
        return *this;
    }
    template <typename C>
    BoundIds& Add(const CtrlBinding<C>& binding, const std::string& what)
    {
        using P = typename C::Param;
        Add(binding.m_Param.m_wId, what);
        if constexpr (HasSpinId<P>::value)
            if (binding.m_Param.m_wSpinId)
                Add(binding.m_Param.m_wSpinId, what + " (its spin)");
        if constexpr (HasBuddyId<P>::value)
            if (binding.m_Param.m_wBuddyId)
                Add(binding.m_Param.m_wBuddyId, what + " (its buddy)");
        return *this;
    }
    template <typename C>
    BoundIds& Add(const cCheckedVector<CtrlBinding<C>>& bindings, const std::string& what)
    {
        for (std::size_t i = 0; i < bindings.size(); ++i)
            Add(bindings[i], what + " [" + std::to_string(i) + "]");
        return *this;
    }

    const std::vector<Entry>& Entries() const { return m_vEntries; }

private:
    template <typename P, typename = void>
    struct HasSpinId : std::false_type {};
    template <typename P>
    struct HasSpinId<P, std::void_t<decltype(std::declval<P>().m_wSpinId)>> : std::true_type {};
    template <typename P, typename = void>
    struct HasBuddyId : std::false_type {};
    template <typename P>
    struct HasBuddyId<P, std::void_t<decltype(std::declval<P>().m_wBuddyId)>> : std::true_type {};

    std::vector<Entry> m_vEntries;
};

// One failed check per id that the template of dialogId lacks, naming the binding and the id;
// gives the number of missing ids.
int CheckBoundIds(unsigned dialogId, const BoundIds& ids);

// Acts on a dialog whose window is up.
class DialogDriver {
public:
    explicit DialogDriver(DLG_CLASS& dialog) : m_Dialog(dialog) {}

    // The control window; a failed check naming the id when the dialog has none.
    HWND Item(unsigned id) const;

    void Click(unsigned id);
    void SetText(unsigned id, const std::string& text);
    void TypeChars(unsigned id, const std::string& chars);
    void LeaveEdit(unsigned id);
    void Select(unsigned id, int index);
    void Spin(unsigned spinId, int delta);
    void Slide(unsigned id, int position);
    // The key pressed and released by the user: its messages go to the focused control (the
    // dialog itself when none of its controls has the focus) and run through IsDialogMessage, so
    // that Escape, Enter and Tab act as in the dialog's own loop.
    void PressKey(unsigned key);

    std::string Text(unsigned id) const;
    int Selection(unsigned id) const;
    std::vector<std::string> Items(unsigned id) const;
    int CheckState(unsigned id) const;
    int SliderPos(unsigned id) const;
    bool Enabled(unsigned id) const;

    void Store() { m_Dialog.CtrlToDataAll(); }
    void Screenshot(const std::string& name);
    // Dispatches what is queued for the thread.
    static void Pump();
    // Dispatches what is queued for the thread as the loop of the running dialog does: each
    // message through IsDialogMessage first, so that Escape, Enter and Tab act on the dialog.
    static void PumpDialog(HWND dialog);

    DLG_CLASS& m_Dialog;

private:
    void Notify(unsigned id, unsigned code);
};

// A modeless dialog opened for a test (Create, shown) and destroyed with this object.
class OpenDialog {
public:
    explicit OpenDialog(DLG_CLASS& dialog);
    ~OpenDialog();
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

    bool IsOpen() const { return m_Driver.m_Dialog.m_hWnd != nullptr; }
    DialogDriver& Driver() { return m_Driver; }

private:
    DialogDriver m_Driver;
};

// A modeless dialog for tests of the controls themselves, built from a test resource: its
// OnCreate runs `attach` (the test's AddCtrl/AddCtrls), then DataToCtrlAll. Routed commands
// reach the controls as on any page.
class BindingTestPage : public cRoutedDialog<BindingTestPage> {
public:
    BindingTestPage(WORD resourceId, cWndManager* manager, std::function<void(DLG_CLASS&)> attach);
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    std::function<void(DLG_CLASS&)> m_Attach;
};

// Why windows may not open in this process, for the failure message of a dialog that did not
// open: the error given (GetLastError right after the failure), the window station and desktop of
// the thread, whether that desktop still has its window, and the display and Wine prefix the
// test runs on.
std::string WindowingState(unsigned long error);

// Runs the dialog modally (DoModal with the flags); `drive` acts on it once it is up. Gives the
// dialog's result.
int RunModal(DLG_CLASS& dialog, const std::function<void(DialogDriver&)>& drive, int flags = 0);
