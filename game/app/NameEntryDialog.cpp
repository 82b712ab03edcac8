// The ranking-name dialog.
#include "game/app/NameEntryDialog.h"

namespace {

// Edits one short text in a modal dialog. The constructor records the instance for the static
// window procedure, places the dialog and prepares a single edit binding, OnCreate fills the
// control from the bound string, and OnCommand copies the text back. The instance pointer is
// shared by the whole class, so a dialog constructed later takes over the message routing.
enum : WORD { kOk = 1000, kNameEdit = 1003 };

constexpr int kNameEntryDialogOffsetX = 240;
constexpr int kNameEntryDialogOffsetY = 220;
constexpr int kNameEntryDialogCursorX = 80;
constexpr int kNameEntryDialogCursorY = 65;
// Three characters: up to six bytes of double-byte text.
constexpr int kNameChars = 3;

} // namespace

NameEntryDialog* NameEntryDialog::s_lpInstance = nullptr;

NameEntryDialog::NameEntryDialog(WORD resourceId, WND_CLASS* parent, int kind, cWndManager* manager,
                                 std::string* name, bool windowed)
    : DLG_CLASS(resourceId, parent, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    POINT origin = {0, 0};
    // Without window mode or a parent the origin stays (0, 0). A parent at (100, 50) puts the
    // dialog at (340, 270) and the cursor at (420, 335).
    if (windowed && parent)
        parent->GetWindowPos(&origin);
    m_nPosX = origin.x + kNameEntryDialogOffsetX;
    m_nPosY = origin.y + kNameEntryDialogOffsetY;
    SetCursorPos(m_nPosX + kNameEntryDialogCursorX, m_nPosY + kNameEntryDialogCursorY);
    if (!name)
        return;
    // With a null name the list stays empty, which is what OnCreate tests before it touches any
    // edit control.
    m_vEdits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kNameEdit, name, kNameChars, 1);
}

INT_PTR CALLBACK NameEntryDialog::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int NameEntryDialog::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void NameEntryDialog::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (!m_vEdits.empty()) {
        AddCtrls(m_vEdits);
        DataToCtrlAll();
        CTRL_EDIT_CLASS& edit = m_vEdits.At(0).m_Ctrl;
        SetFocus(edit.m_hWnd);
        // The huge end position selects the whole text, so the first key typed replaces the old
        // name.
        SendMessageA(edit.m_hWnd, EM_SETSEL, 0, 2147483647);
    }
    m_bInitialized = 1;
}

void NameEntryDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    if (LOWORD(wParam) != kOk)
        return;
    CtrlToDataAll();
    End(IDOK);
}
