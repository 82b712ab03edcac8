// The bound edit box and the dialog-item text helpers.
#include "common/EditBox.h"

#include "common/Dlg.h"

#include <vector>

void GetDlgItemString(HWND dialog, int id, std::string& text, int limit)
{
    // The limit includes the terminating zero: 5 reads at most 4 bytes, and 0 or less gives an
    // empty text.
    std::vector<char> buffer(std::size_t(limit > 0 ? limit : 1), '\0');
    GetDlgItemTextA(dialog, id, buffer.data(), int(buffer.size()));
    buffer.back() = '\0';
    text = buffer.data();
    TrimOrphanLead(text);
}

void SetDlgItemString(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

// n excludes the terminating zero, hence n + 1; with countFlag, n also becomes the line limit.
CTRL_EDIT_CLASS::Param& CTRL_EDIT_CLASS::Param::Set(WORD id, std::string* text, int n, int countFlag)
{
    *this = {id, text, n + 1, countFlag ? n : 0, 1, countFlag, {0, 0, 0, 0}};
    return *this;
}

// The total limit 0 makes Create use its default of 4096.
CTRL_EDIT_CLASS::Param& CTRL_EDIT_CLASS::Param::Set(WORD id, std::string* text, int countFlag, int perLine,
                                                     int lines)
{
    *this = {id, text, 0, perLine, lines, countFlag, {0, 0, 0, 0}};
    return *this;
}

// With m_bCount the limit counts characters of up to two bytes plus the zero: n = 10 stores 11,
// giving 21 bytes, which is 20 for text and one for the zero. Without it the 11 are bytes.
int CTRL_EDIT_CLASS::ByteLimit() const { return m_bCount ? 2 * m_nLimit - 1 : m_nLimit; }

// Keeps the pointer to the caller's string, which must outlive the binding; a null one leaves the
// control's text alone.
void CTRL_EDIT_CLASS::Create(DLG_CLASS* dialog, const Param& param)
{
    m_nEditKind = kEditKindBox;
    CTRL_CLASS::Attach(dialog, param.m_wId);
    m_pText = param.m_pText;
    m_nLimit = param.m_nLimit ? param.m_nLimit : 4096;
    m_nLineLimit = param.m_nLineLimit ? param.m_nLineLimit : 1024;
    m_nLines = param.m_nLines ? param.m_nLines : 32;
    m_bCount = param.m_bCount;
    for (int i = 0; i < 4; ++i)
        m_nExtra[i] = param.m_nExtra[i];
    DataToCtrl();
    m_strPrev = m_pText ? *m_pText : std::string();
    // Runs the initial text through the same limits as typed text, without setting a selection.
    m_bAttaching = 1;
    OnChange();
    m_bAttaching = 0;
}

void CTRL_EDIT_CLASS::DataToCtrl()
{
    if (m_pText)
        SetDlgItemString(m_hDlg, m_wId, *m_pText);
}

void CTRL_EDIT_CLASS::CtrlToData()
{
    if (m_pText)
        GetDlgItemString(m_hDlg, m_wId, *m_pText, ByteLimit());
}

// Selects the whole text and looks where the selection ends: for three double-byte characters, 6
// means bytes and 3 means characters. This destroys the current selection, so the caller must have
// read it before.
bool CTRL_EDIT_CLASS::CountsPositionsInChars(const std::string& text)
{
    if (BytePosToChar(text, int(text.size())) == int(text.size()))
        return false;  // single-byte text: both units agree
    DWORD start = 0, end = 0;
    SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
    SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return int(end) != int(text.size());
}

void CTRL_EDIT_CLASS::OnChange()
{
    // Setting the text below can send another change notice before it returns; the flag stops that
    // from recursing.
    if (m_bInChange)
        return;
    m_bInChange = 1;
    EditChange change;
    GetDlgItemString(m_hDlg, m_wId, change.text, ByteLimit());
    DWORD start = 0, end = 0;
    SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    bool chars = CountsPositionsInChars(change.text);
    if (chars) {
        // The limits work on byte positions, so character positions are converted first.
        start = DWORD(CharPosToByte(change.text, int(start)));
        end = DWORD(CharPosToByte(change.text, int(end)));
    }
    m_nSelStart = change.selStart = int(start);
    m_nSelEnd = change.selEnd = int(end);
    change.previous = m_strPrev;
    change.attaching = m_bAttaching != 0;
    change.backspaceDown = (GetAsyncKeyState(VK_BACK) & 0x8000) != 0;
    ApplyEditLimits(change, {m_nLineLimit, m_nLines, m_bCount != 0});
    SetDlgItemString(m_hDlg, m_wId, change.text);
    if (!m_bAttaching) {
        // Converted back against the limited text, whose length may differ, and set after the text
        // because replacing that moves the caret.
        int selStart = chars ? BytePosToChar(change.text, change.selStart) : change.selStart;
        int selEnd = chars ? BytePosToChar(change.text, change.selEnd) : change.selEnd;
        SendMessageA(m_hWnd, EM_SETSEL, WPARAM(selStart), LPARAM(selEnd));
    }
    // The next change is compared with the text as limited, not as typed.
    m_strPrev = change.text;
    m_bInChange = 0;
}

// Leaves the bound string unchanged until CtrlToData runs.
void CTRL_EDIT_CLASS::SetText(const std::string& text)
{
    SetDlgItemString(m_hDlg, m_wId, text);
    m_strPrev = text;
    m_bAttaching = 1;
    OnChange();
    m_bAttaching = 0;
}

void CTRL_EDIT_CLASS::GetText(std::string& text) { GetDlgItemString(m_hDlg, m_wId, text, ByteLimit()); }
