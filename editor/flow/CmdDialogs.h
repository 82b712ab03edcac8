// The command palette (dialog 205), the frame of every command kind dialog, and the dialogs of
// command kinds 34 (sound), 35 (music) and 36 (code), which edit one command of a command list in
// place.
#pragma once

#include "common/CheckCtrl.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/PaletteButtons.h"
#include "editor/controls/SliderCtrl.h"
#include "editor/flow/KindDialogFrame.h"
#include "records/EdCommand.h"

#include <initializer_list>
#include <string>

enum : WORD {
    kCmdPaletteDialog = 205,
    kCmdPlaySoundDialog = 228,
    kCmdPlayBgmDialog = 229,
    kCmdRunCodeDialog = 252,
    kCmdPaletteEntries = 46,     // entry 0 carries nothing; entry k is command kind k
    kCmdPaletteKinds = 36,       // entries 37..45 are buttons of the resource without a kind
};

// What a command list hands to the palette and the palette to a kind dialog.
struct CommandEditBlock {
    cEdCommand* m_pCommand = nullptr;  // the record in the list, edited in place; not owned
    int m_bNew = 0;                    // inserted just now: the palette is shown
};

// Button id and kind dialog id of palette entry k (0 for entries without either).
WORD CmdPaletteButtonId(int entry);
WORD CmdKindDialogId(int kind);

// The palette: one button per command kind, the nine buttons without a kind hidden. An existing
// command skips it and opens its kind's dialog at once. A kind button makes the command a
// character command of that kind, runs the kind's dialog and ends the palette with its result;
// closing ends it with 0. Modal; built and deleted by its command list, which is its parent.
class cCmdPaletteDlg : public cSingletonDlg<cCmdPaletteDlg> {
public:
    cCmdPaletteDlg(CTRL_CLASS* anchor, int center, WND_CLASS* owner, const CommandEditBlock& block,
                   cWndManager* manager);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // After every message the palette handled: the opener's lists show the command's new text.
    void Draw() override;

    CommandEditBlock m_Block;
    CmdPaletteButton m_Buttons[kCmdPaletteEntries];
    DLG_CLASS* m_lpKindDlg[kCmdPaletteKinds + 1] = {};  // the kind dialog while it runs
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;  // binding i for entry i + 1
};

// Runs the dialog of a command kind over the palette's command with the palette's slot holding
// it while it runs; 1 after OK, 0 after cancel, closing, or for a kind whose dialog this editor
// does not have.
int OpenCommandKindDialog(int kind, cCmdPaletteDlg& palette);

// Base of the kind dialogs: the command's parameters are sized to its kind; OK (1000) stores every
// control into the command and ends with 1; cancel (1001) and closing end with 0. After each
// change of a bound control OnCtrlChanged runs.
class cCmdDlg : public cKindDlgFrame<cCmdDlg, CommandEditBlock> {
public:
    cCmdDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    virtual void OnCtrlChanged(WORD id) { (void)id; }
    // OK pressed: true when the dialog may store its controls and end.
    virtual bool AcceptOk() { return true; }
    // After OK stored every control, before the dialog ends with 1.
    virtual void OnStored() {}

    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>> m_vShortCombos;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int>>> m_vIntChecks;  // parameter slots
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCharCombos;  // 8-bit row indices
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<short>>> m_vShortValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vIntValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<double>>> m_vDoubleValues;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> m_vPlains;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<char>>> m_vCharValues;  // 8-bit fields
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> m_vPictures;
    cCheckedVector<CtrlBinding<CTRL_SLIDER_CLASS>> m_vSliders;

protected:
    // Without a list to open over, the dialog opens where the current sheet's command page is.
    void PlaceAtCommandPage();
    cEdCommand& Command() { return *m_Block.m_pCommand; }
    int32_t* Param(int index) { return &Command().m_vParams.At(index); }
    void AddCombo(WORD id, int32_t* value, cCheckedVector<std::string>* rows, int first);
    void AddShortCombo(WORD id, int16_t* value, cCheckedVector<std::string>* rows, int first);
    void AddNameCombo(WORD id, int32_t* value, const char* const* names);
    void AddCharCombo(WORD id, uint8_t* value, const char* const* names, int first = 0);
    void AddCharComboList(WORD id, uint8_t* value, cCheckedVector<std::string>* rows, int first);
    void AddCheck(WORD id, uint8_t* value);
    void AddButton(WORD id);
    void AddShortValue(WORD id, int16_t* value, short minimum, short maximum, WORD spinId);
    void AddIntValue(WORD id, int32_t* value, int minimum, int maximum, WORD spinId);
    // An 8-bit field, signed or not, within -128..127.
    template <typename T>
    void AddCharValue(WORD id, T* value, int minimum, int maximum, WORD spinId)
    {
        static_assert(sizeof(T) == 1, "an 8-bit field");
        m_vCharValues.push_back(CtrlBinding<CTRL_EDITVAL_CLASS<char>>());
        m_vCharValues.back().m_Param.Set(id, reinterpret_cast<char*>(value), char(minimum), char(maximum), spinId, 1);
    }
    void AddPicture(WORD id, int width, int height);
    // A trackbar with its read-only buddy edit.
    void AddSlider(WORD id, int32_t* value, int minimum, int maximum, int page, WORD buddyId);
    void AddDoubleValue(WORD id, double* value, double minimum, double maximum, WORD spinId, double step);
    void AddPlain(WORD id);
    // Enables or disables, shows or hides the bound control of that id, whatever its class.
    void EnableId(WORD id, int flag);
    void ShowId(WORD id, int flag);
    void EnableIds(std::initializer_list<WORD> ids, int flag);
    CTRL_CLASS* FindBound(WORD id);
    // The row a bound combo shows (-1 for none) and the state of a bound check box, as the user
    // left them (not yet stored).
    int Row(WORD id);
    int IsChecked(WORD id);
    void SetChecked(WORD id, int state);
};

// A new dialog of a command kind over the block's command (dialog id by CmdKindDialogId), the
// caller's to run and delete; null for a kind this editor has no dialog for, or without memory.
cCmdDlg* MakeCommandKindDialog(int kind, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                               cWndManager* manager);

// Plays Sound database entry `value` through the editor's wave player; nothing for 0 or an index
// outside the database; "読み込み失敗！" when the file does not play. 1 when a sound started.
int PlaySoundEntryValue(HWND owner, int value);
// Plays a wave or MIDI file (relative to the project folder) in the wave player's slot 0;
// "読み込み失敗！" when it does not play. 1 when it started.
int PlaySoundFile(HWND owner, const std::string& path);
// The same with the value the int combo of that id shows.
int PlaySoundEntryById(HWND owner, cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>>& combos, WORD id);
// The same with the value of a 16-bit combo.
int PlaySoundEntryById(HWND owner, cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>>& combos, WORD id);

// The music preview of the music dialog: the editor's player (slot 0, looped, restarted) by
// default; tests install their own.
class cBgmPreview {
public:
    virtual ~cBgmPreview() = default;
    virtual bool Play(const std::string& path) = 0;
    virtual void Stop() = 0;
};
// The preview in use; SetBgmPreview(nullptr) restores the editor's player.
cBgmPreview& BgmPreview();
void SetBgmPreview(cBgmPreview* preview);

// Kind 34: a sound, played at once when chosen.
class cCmdPlaySoundDlg : public cCmdDlg {
public:
    cCmdPlaySoundDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    cCheckedVector<std::string> m_vSoundRows;
};

// Kind 35: a music or "BGMの停止", with a preview that never outlives the dialog.
class cCmdPlayBgmDlg : public cCmdDlg {
public:
    cCmdPlayBgmDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The close box ends the dialog as キャンセル does, the preview stopped first.
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    cCheckedVector<std::string> m_vBgmRows;
};

// Kind 36: a code line of at most 100 bytes, cut at a character boundary; OK only when the code
// check passes (its messages in error boxes). Two combos look variables up and rename them (a
// common name is written at once, whatever the dialog's end).
class cCmdRunCodeDlg : public cCmdDlg {
public:
    cCmdRunCodeDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool AcceptOk() override;

    static constexpr int kCodeBytes = 100;
    cCheckedVector<std::string> m_vCommonVarRows;
    cCheckedVector<std::string> m_vStageVarRows;
    int16_t m_sCommonVar = 1;   // the selections of the two combos, not stored in the command
    int16_t m_sStageVar = 1;
};
