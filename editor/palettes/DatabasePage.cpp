// The conventions shared by the database window's pages.
#include "editor/palettes/DatabasePage.h"

#include "common/FileDialogs.h"
#include "common/InputDialogs.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"

#include <windowsx.h>

namespace {

// Carries out a database page's commands in a fixed order, so that edits move from the controls
// into the edit buffer and from there into the working copy. OnCreate attaches and fills the
// controls, then raises m_bCreated, which the later steps test before they store or reload
// anything. OnCommand runs the main list's part, the file choice, the page's own part and the list
// keys, then stores real edits and reports the command. The derived classes supply the typed steps
// through virtual methods.
bool AskBeforeCut(HWND owner)
{
    return MesBox(owner,
                  "切り取ったデータより後ろのデータは番号が繰り上がります。\n"
                  "番号で指定しているアニメ・効果音・エフェクト・ピクチャーなどの参照はそのままです。\n"
                  "切り取りますか？",
                  "確認", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

ConfirmCutFn s_fnConfirmCut = AskBeforeCut;

} // namespace

// Null brings back the message box.
void SetConfirmCut(ConfirmCutFn confirm) { s_fnConfirmCut = confirm ? confirm : AskBeforeCut; }

int AskDataCount(cDatabasePage& page, int* value, int maximum)
{
    CTRL_CLASS* anchor = nullptr;
    for (CTRL_CLASS* control : page.m_vCtrls)
        if (control->m_wId == kPageCountButton)
            anchor = control;
    if (!anchor)
        return InputValue(&page, page.m_lpWndManager, value, 1, maximum, "データ数", 0, 0);
    return InputValue(&page, page.m_lpWndManager, value, 1, maximum, "データ数", anchor, 0);
}

cDatabasePage::cDatabasePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : DLG_CLASS(resourceId, owner, kind, manager)
{
}

int cDatabasePage::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The general handling, OnCreate and OnCommand included, runs first; what follows mostly
    // settles the return value and adds the page's own messages.
    int result = WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CONTEXTMENU && m_bCreated) {
        // The signed macros matter: screen coordinates are negative on a monitor left of or above
        // the primary one.
        PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    }
    if (int handled = PageMessage(msg, wParam, lParam))
        return handled;
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UINT(PSN_SETACTIVE)) {
        // A page that becomes active again takes its record afresh from the working copy.
        if (m_bCreated)
            LoadEditBuffer();
        return 1;
    }
    if (msg == WM_DESTROY)
        return 1;
    return result;
}

void cDatabasePage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, 1006))
        ShowWindow(picture, SW_HIDE);
    AttachControls();
    DataToCtrlAll();
    UpdateEnables();
    m_bInitialized = 1;
    // Raised last, so that change notifications sent while the controls are being filled are not
    // stored as edits.
    m_bCreated = 1;
}

void cDatabasePage::CopyControlsToBuffer()
{
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_nType != kCtrlList)
            control->CtrlToData();
}

void cDatabasePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // The refreshes leave the main list alone: its DataToCtrl would take the database again.
    if (MainListCommand(id, code)) {
        DataToCtrlAllBut(MainListCtrl());
        AfterListChange(id, code);
    }
    if (code == BN_CLICKED && id == kPageBrowseButton && PageFileRequest()) {
        // Without a relative path the command ends here: nothing changed, Apply stays as it was.
        if (!ChooseFile(*PageFileRequest()))
            return;
    }
    if (!PageCommand(id, code))
        return;
    // Cutting renumbers every later record while references keep their numbers.
    if (!IsCutCommand(id) || s_fnConfirmCut(m_hWnd)) {
        if (ListKeyCommand(wParam)) {
            DataToCtrlAllBut(MainListCtrl());
            AfterListChange(id, code);
        }
    }
    if (m_bCreated) {
        UpdateEnables();
        // What the page shows of the record it holds (ShowValues) is no edit: storing it back could
        // only write a value an edit's range clamped, which the author never changed.
        if (GetCtrlIdOfCommand(wParam) && IsEditCommand(wParam, lParam)) {
            // Controls to buffer first, then buffer to record; the other way round would store the
            // previous values.
            CopyControlsToBuffer();
            StoreEditBuffer();
        }
        AfterCommand();
    }
    RedrawList();
    NoteCommand(wParam, lParam);
}

void cDatabasePage::BindButtons(std::initializer_list<WORD> ids)
{
    m_vButtons.Resize(unsigned(ids.size()), CtrlBinding<CTRL_BUTTON_CLASS>());
    int i = 0;
    for (WORD id : ids)
        m_vButtons.At(i++).m_Param.Set(id);
}

// The count covers the name check too, so it must be at least 1; a page's further checks start at
// index 1.
void cDatabasePage::BindNameAndPath(std::string* name, std::string* path, int32_t* nameFromFile, int checks)
{
    m_vEdits.Resize(2, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kPageNameEdit, name, kDatabaseNameLength, 1);
    m_vEdits.At(1).m_Param.Set(kPagePathEdit, path, MAX_PATH - 1, 0);
    m_vChecks.Resize(unsigned(checks), CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kPageNameFromFileCheck, nameFromFile);
}

bool cDatabasePage::ChooseFile(const FileRequest& choice, WORD pathEdit)
{
    std::string path;
    if (!AskFile(m_hWnd, choice, path)) {
        // Cancelling still returns true, so the command runs on to its end, but marked as no edit.
        ChangedNothing();
        return true;
    }
    if (!ToRelativePath(path))
        return false;
    char shown[MAX_PATH] = "";
    GetDlgItemTextA(m_hWnd, pathEdit, shown, sizeof shown);
    if (path == shown) {
        ChangedNothing();
        return true;
    }
    // The edit's change notification stores the path into the edit buffer.
    SetDlgItemTextA(m_hWnd, pathEdit, path.c_str());
    return true;
}

void cDatabasePage::SyncNameWithFile(WORD pathEdit)
{
    CTRL_CHECK_CLASS<int32_t>* check = FindCtrl(m_vChecks, kPageNameFromFileCheck);
    CTRL_EDIT_CLASS* name = FindEdit(kPageNameEdit);
    CTRL_EDIT_CLASS* path = FindEdit(pathEdit);
    if (!check || !name || !path)
        return;
    if (!check->GetCheck()) {
        name->Enable(1);
        return;
    }
    name->Enable(0);
    std::string text;
    path->GetText(text);
    std::string derived;
    // When no name can be derived from the path, the name edit keeps its text, though it stays
    // locked.
    if (NameFromPath(text, derived))
        name->SetText(derived);
}
