// CTRL_EDIT_CLASS: an EDIT control of a dialog bound to a text, kept within a character limit,
// a per-line limit and a line limit; and the dialog-item text helpers.
#pragma once

#include "common/Ctrl.h"
#include "common/EditText.h"

#include <string>

// Reads at most limit - 1 bytes of the item's text (the buffer is sized to the limit).
void GetDlgItemString(HWND dialog, int id, std::string& text, int limit);
void SetDlgItemString(HWND dialog, int id, const std::string& text);

// The bound text belongs to the record; the control only reads and writes it. Dialog thread only.
class CTRL_EDIT_CLASS : public CTRL_EDITBASE_CLASS {
public:
    struct Param {
        WORD m_wId;
        std::string* m_pText;
        int m_nLimit;       // characters (0: 4096)
        int m_nLineLimit;   // characters per line (0: 1024)
        int m_nLines;       // lines (0: 32)
        int m_bCount;       // count Shift-JIS characters rather than bytes
        int m_nExtra[4];
        // A one-line edit box of n characters.
        Param& Set(WORD id, std::string* text, int n, int countFlag);
        // A multi-line edit box of `lines` lines of `perLine` characters each, its whole text
        // left at the default limit.
        Param& Set(WORD id, std::string* text, int countFlag, int perLine, int lines);
    };

    CTRL_EDIT_CLASS() { m_nType = kCtrlEditBox; }

    void Create(DLG_CLASS* dialog, const Param& param);
    void DataToCtrl() override;
    void CtrlToData() override;
    void OnChange() override;

    // Shows the text and takes it as the baseline of the limits check, without moving the caret.
    void SetText(const std::string& text);
    // The control's text, read within the binding's limit (unlike CTRL_CLASS::GetText).
    void GetText(std::string& text);

    // Bytes the control's text may hold: 2n - 1 when counting characters, else n.
    int ByteLimit() const;
    // Whether the control counts selection positions in characters rather than bytes (asked of
    // the control itself; changes its selection when the text holds double-byte characters).
    bool CountsPositionsInChars(const std::string& text);

    std::string* m_pText = nullptr;
    int m_nLimit = 0;
    int m_bCount = 0;
    int m_nLineLimit = 0;
    int m_nLines = 0;
    int m_bAttaching = 0;  // set while the program sets the text (Create, SetText): caret left alone
    std::string m_strPrev;
    int m_nSelStart = 0, m_nSelEnd = 0;
    int m_nExtra[4] = {0, 0, 0, 0};
};
