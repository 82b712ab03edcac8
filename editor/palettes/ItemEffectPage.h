// cItemEffectPage (dialog 203): page 2 of the item sheet: size, take kind, the taker's display,
// the sound and the effect commands run on the taker, which the item command palette creates and
// edits. It never writes the item back: its copy reaches the basic page when it is left.
#pragma once

#include "common/CtrlBinding.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/flow/FlowLists.h"
#include "editor/palettes/EntryPage.h"

#include <string>

enum : WORD { kItemEffectDialog = 203 };

// Flags 8-12 of an item's inherit flags, with their checks and locked controls.
extern const EntryPageLayout kItemEffectLayout;

// The commands cut or copied in an item's effect list, for the effect lists opened later while
// the editor runs (a behaviour page's commands are not offered here). Never saved.
extern cCheckedVector<cEdCommand> g_ItemEffectClipboard;

// The effect list's row: the one-line text of the item command (item kind k ≥ 2 reads as
// character kind k + 15); empty for a command whose kind is not chosen yet.
void RenderItemEffectRow(std::string& out, int index, cEdCommand* command);

// Pasted effect commands: every one sized to its kind, with its database and palette references
// kept inside the open project.
void NormalisePastedEffects(cCheckedVector<cEdCommand>& commands);

// One instance at a time. UI thread only.
class cItemEffectPage : public cEntryPage<cEdItem> {
public:
    // entries: the basic page's working list (sources 1 and 2), which "←" and "→" walk.
    cItemEffectPage(WND_CLASS* owner, cWndManager* manager, cCheckedVector<cEdItem>* entries);
    ~cItemEffectPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void Draw() override;

    void DataToControls(const cEdItem* item) override;

    void OnPrev();
    void OnNext();
    void OnNothing() {}

    CommandList& Effects() { return m_cgEffectList.m_Ctrl; }

    static cItemEffectPage* s_lpInstance;
    cCheckedVector<std::string> m_vSoundRows;
    CtrlBinding<CommandList> m_cgEffectList;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>> m_vShortCombos;
    cCheckedVector<ControlHandler<cItemEffectPage>> m_vHandlers;
    DLG_CLASS* m_lpPalette = nullptr;  // the item command palette, while it runs

private:
    void Bind();
    void AttachOwn(int again) override;
    void Refresh();
    void StepEntry(int step);
    // The item command palette over the current command; its result (0 with no current row).
    int EditEffect(int isNew);
    void InsertEffect();
    bool OnListCommand(WPARAM wParam);
};
