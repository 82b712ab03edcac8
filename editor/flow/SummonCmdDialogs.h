// The dialogs of command kinds 13 to 15, which summon a block, a character or an item of the
// common or the stage palette around the user.
#pragma once

#include "editor/flow/ShotCmdDialogs.h"

enum : WORD {
    kCmdSummonBlockDialog = 258,
    kCmdSummonCharaDialog = 256,
    kCmdSummonItemDialog = 257,
};

// What the three summons share: the palette (only the common one while a common-palette entry
// is edited) and its entry, the formation with its parameters, the count, direction and offsets,
// the animation and the sound. The entry rows are those of the palette the combo shows.
class cCmdSummonDlg : public cCmdShotRecordDlg {
public:
    // The entry list of a palette (0 common, 1 stage) for the summoned kind.
    using EntryRows = void (*)(cCheckedVector<std::string>& rows, int palette);
    cCmdSummonDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                  cWndManager* manager, ShotDefaults defaults, EntryRows entryRows);
    // 12641 fits the formation only; every other change runs the dialog's rules.
    void OnCtrlChanged(WORD id) override;
    virtual void ApplyRules() {}

    cCheckedVector<std::string> m_vPaletteRows;
    cCheckedVector<std::string> m_vEntryRows;

protected:
    // The entry combo 1385 shows the entries of the palette that 1379 shows, keeping its value.
    void ShowEntryRows();
    // 1393 enables the lifetime 1394.
    void AddLifetime();

    EntryRows m_pEntryRows;
};

// Kind 13: summon or remove a block; removing needs no palette, entry or failure checks.
class cCmdSummonBlockDlg : public cCmdSummonDlg {
public:
    cCmdSummonBlockDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void ApplyRules() override;
};

// Kind 14: a character with a lifetime, its force from the palette, the user or a number 0..7,
// turned round or not, its score kept or not.
class cCmdSummonCharaDlg : public cCmdSummonDlg {
public:
    cCmdSummonCharaDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void ApplyRules() override;
};

// Kind 15: an item with a lifetime; its score is always zero.
class cCmdSummonItemDlg : public cCmdSummonDlg {
public:
    cCmdSummonItemDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void ApplyRules() override;
};
