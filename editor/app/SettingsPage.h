// cSettingsPage: the page shape shared by the six pages of the system settings sheet, bound
// straight to g_System through one binding vector per control kind.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"
#include "editor/app/FileAsk.h"
#include "editor/controls/ComboCtrl.h"

#include <cstdint>

// Nothing reaches the record before the sheet applies (StoreControls); a page the sheet never
// showed has no attached controls and stores nothing. A derived page fills the vectors in its
// constructor, keeps its own current-instance pointer for its static dialog procedure, and may
// give enable rules, a drawing and button handlers. UI thread only.
class cSettingsPage : public DLG_CLASS {
public:
    cSettingsPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);

    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // Buttons first, then the enable rules, then the sheet's Apply button is enabled (not for a
    // command that changes no value).
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The lead page (the first) applies the sheet and restores the stage edit window when the
    // sheet goes; PSN_SETACTIVE runs the enable rules; every handled message redraws, and so does
    // the paint of an owner-drawn picture (WM_DRAWITEM).
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void UpdateEnables() {}
    // A click on a button; false ends the command there (the sheet is not marked changed).
    virtual bool OnButton(WORD) { return true; }
    // A file asked for with the request and shown, relative to the working folder, in the edit
    // box `editId`; false when the choice was cancelled or refused or is the file already shown.
    bool ChooseFileInto(WORD editId, const FileRequest& request);
    // The lead page's share of the sheet: its Apply (false: keep the sheet open), and what
    // follows the sheet's end.
    virtual bool ApplySheet() { return true; }
    virtual void OnSheetClosed() {}
    void StoreControls() { CtrlToDataAll(); }

    // Convenience for the constructors: one binding appended to its vector.
    void AddValue(WORD id, int32_t* value, int minimum, int maximum, WORD spin);
    void AddByteValue(WORD id, uint8_t* value, WORD spin);
    void AddEdit(WORD id, std::string* text, int limit, int doubleByte);
    void AddCheck(WORD id, int32_t* value);
    void AddByteCheck(WORD id, uint8_t* value);
    void AddButton(WORD id);

    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>> m_vByteValues;
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vByteChecks;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> m_vPictures;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;

protected:
    // The check state of a bound check (int or byte); 0 when it is not attached.
    int Checked(WORD id);
    // Enables a bound control of any kind; the id is looked for in every vector.
    void EnableId(WORD id, int enable);
    int m_bLeadPage = 0;
    int m_bEndOnClose = 1;  // WM_CLOSE ends the page
    // The dialog's built-in picture (1006) is hidden, unless the page binds that id itself.
    int m_bHidePicture = 1;
};
