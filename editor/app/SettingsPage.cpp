// The page shape of the settings sheets.
#include "editor/app/SettingsPage.h"

#include "common/Paths.h"

#include <prsht.h>

namespace {

// Runs a settings page from lists of bindings. A derived constructor queues them with the Add
// calls, OnCreate attaches them to the window and loads the bound values, and OnCommand and
// DlgProc then keep the enabled states, the drawing and the Apply button in step with the user.
// Until StoreControls runs, edits live only in the controls.
constexpr WORD kPictureId = 1006;

template <typename C>
void Append(cCheckedVector<CtrlBinding<C>>& bindings, const typename C::Param& param)
{
    // The binding goes in with an unattached control and only its parameters are filled; OnCreate
    // gives it a window.
    bindings.push_back(CtrlBinding<C>());
    bindings.back().m_Param = param;
}

} // namespace

cSettingsPage::cSettingsPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : DLG_CLASS(resourceId, owner, kind, manager)
{
}

void cSettingsPage::AddValue(WORD id, int32_t* value, int minimum, int maximum, WORD spin)
{
    CTRL_EDITVAL_CLASS<int>::Param param{};
    Append(m_vValues, param.Set(id, value, minimum, maximum, spin, 1));
}

void cSettingsPage::AddByteValue(WORD id, uint8_t* value, WORD spin)
{
    CTRL_EDITVAL_CLASS<unsigned char>::Param param{};
    Append(m_vByteValues, param.Set(id, value, 0, 255, spin, 1));
}

void cSettingsPage::AddEdit(WORD id, std::string* text, int limit, int doubleByte)
{
    CTRL_EDIT_CLASS::Param param{};
    Append(m_vEdits, param.Set(id, text, limit, doubleByte));
}

void cSettingsPage::AddCheck(WORD id, int32_t* value)
{
    CTRL_CHECK_CLASS<int>::Param param{};
    Append(m_vChecks, param.Set(id, value));
}

void cSettingsPage::AddByteCheck(WORD id, uint8_t* value)
{
    CTRL_CHECK_CLASS<unsigned char>::Param param{};
    Append(m_vByteChecks, param.Set(id, value));
}

void cSettingsPage::AddButton(WORD id)
{
    CTRL_BUTTON_CLASS::Param param{};
    Append(m_vButtons, param.Set(id));
}

void cSettingsPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kPictureId); picture && m_bHidePicture)
        ShowWindow(picture, SW_HIDE);
    AddCtrls(m_vValues);
    AddCtrls(m_vByteValues);
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    AddCtrls(m_vByteChecks);
    AddCtrls(m_vCombos);
    AddCtrls(m_vPictures);
    AddCtrls(m_vButtons);
    // Values go in before UpdateEnables, because the rules may read check states. m_bInitialized
    // is set last, so commands raised while the controls are being filled do not run the rules.
    DataToCtrlAll();
    UpdateEnables();
    m_bInitialized = 1;
}

void cSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    // Check boxes send BN_CLICKED too, so OnButton must return true for ids it does not handle;
    // otherwise their enable rules and the change mark are skipped.
    if (HIWORD(wParam) == BN_CLICKED && !OnButton(LOWORD(wParam)))
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    if (m_bInitialized && GetCtrlIdOfCommand(wParam))
        UpdateEnables();
    NoteCommand(wParam, lParam);
}

int cSettingsPage::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int handled = WndProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // Every created page gets WM_DESTROY and PSN_APPLY; testing for the lead page makes one
        // sheet close or save once.
        if (m_bLeadPage)
            OnSheetClosed();
        break;
    case WM_CLOSE:
        if (m_bEndOnClose)
            End(0);
        break;
    case WM_DRAWITEM:
        // An owner-drawn picture (the font sample) is painted whenever the system paints it: as
        // the page shows, comes back after another page or is uncovered, not only when another
        // message happens to draw the page afterwards.
        Draw();
        return 1;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // A null header gives code 0, which matches neither notification below.
        const UINT code = header ? header->code : 0;
        if (code == UINT(PSN_SETACTIVE)) {
            UpdateEnables();
        } else if (code == UINT(PSN_APPLY) && m_bLeadPage) {
            // A failed save keeps the sheet open with what the user typed.
            if (!ApplySheet())
                SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
            Draw();
            // The system reads DWLP_MSGRESULT only when the dialog procedure returns nonzero.
            return 1;
        }
        break;
    }
    default:
        // A handled message keeps its result (a colour message gives its brush).
        if (!handled)
            return 0;
        Draw();
        return handled;
    }
    Draw();
    return 1;
}

int cSettingsPage::Checked(WORD id) { return IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

void cSettingsPage::EnableId(WORD id, int enable)
{
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_wId == id && control->m_hWnd)
            control->Enable(enable);
}

bool cSettingsPage::ChooseFileInto(WORD editId, const FileRequest& request)
{
    std::string chosen;
    // The length test sees the path before it is shortened: 259 characters pass, 260 are refused
    // even if the relative form would fit.
    if (!AskFile(m_hWnd, request, chosen) || chosen.size() >= MAX_PATH || !ToRelativePath(chosen))
        return false;
    CTRL_EDIT_CLASS* edit = FindCtrl(m_vEdits, editId);
    std::string shown;
    if (edit)
        edit->GetText(shown);
    // Compared after ToRelativePath, since the box holds relative paths; choosing the same file
    // again therefore reports no change.
    if (!edit || shown == chosen)
        return false;
    edit->SetText(chosen);
    return true;
}
