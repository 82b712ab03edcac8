// The key-condition dialog.
#include "editor/flow/KeyCondDlg.h"

#include "records/FlowNames.h"

namespace {
// Binds the fields of one key condition to controls and keeps its two press times consistent while
// the user types. The bindings point straight into the record, so the record and its key vector
// must stay in place while the dialog lives. OnCreate fills the controls and runs Refresh once;
// OnCommand either ends the dialog or runs Refresh again.
enum : WORD { kPressMin = 1038, kPressMax = 1109, kEndless = 1111 };
constexpr short kTimeMax = 999;
}

// The ids do not rise with the slots: slot 9 has 1107 and slot 10 has 1090. Reordering them would
// tie combos to the wrong keys.
const WORD kKeyCondComboIds[19] = {1089, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1107,
                                   1090, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106};

cKeyCondDlg* cKeyCondDlg::s_lpInstance = nullptr;

cKeyCondDlg::cKeyCondDlg(CTRL_CLASS* anchor, int center, WND_CLASS* owner, const KeyCondEditBlock& block,
                         cWndManager* manager)
    : DLG_CLASS(anchor, center, kKeyCondDialog, owner, 1, manager), m_Block(block)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    cEdKeyCond& k = *m_Block.m_pKeyCond;
    // Done before the combos take addresses of the elements, since a later resize could move them.
    if (k.m_vKeys.size() < KEY_SLOT_COUNT)
        k.m_vKeys.Resize(KEY_SLOT_COUNT, 0);
    m_vTimes.Resize(2, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    m_vTimes.At(0).m_Param.Set(kPressMin, &k.m_sHoldMin, 1, kTimeMax, 1039, 1);
    m_vTimes.At(1).m_Param.Set(kPressMax, &k.m_sHoldMax, 1, kTimeMax, 1110, 1);
    m_vChecks.Resize(2, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(1108, &k.m_bMirror);
    m_vChecks.At(1).m_Param.Set(kEndless, &k.m_bHoldUnbounded);
    m_vCombos.Resize(KEY_SLOT_COUNT + 1, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    for (int slot = 0; slot < KEY_SLOT_COUNT; ++slot)
        m_vCombos.At(slot).m_Param.Set(kKeyCondComboIds[slot], reinterpret_cast<char*>(&k.m_vKeys.At(slot)),
                                       KeyStateNames, 0);
    m_vCombos.At(KEY_SLOT_COUNT).m_Param.Set(1112, reinterpret_cast<char*>(&k.m_cCombine), KeyCombineNames, 0);
}

INT_PTR CALLBACK cKeyCondDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int cKeyCondDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void cKeyCondDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vTimes);
    AddCtrls(m_vChecks);
    AddCtrls(m_vCombos);
    DataToCtrlAll();
    Refresh();
    // Set last, so that notifications sent while the controls are being filled do not reach
    // Refresh through OnCommand.
    m_bInitialized = 1;
}

void cKeyCondDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED && EndOnOkCancel(wParam, 1))
        return;
    if (m_bInitialized && GetCtrlIdOfCommand(wParam))
        Refresh();
}

void cKeyCondDlg::Refresh()
{
    CTRL_EDITVAL_CLASS<short>& low = *FindCtrl(m_vTimes, kPressMin);
    CTRL_EDITVAL_CLASS<short>& high = *FindCtrl(m_vTimes, kPressMax);
    // The range comes first, so that writing the typed number back applies the new lower bound:
    // with 30 below and 10 above, the range becomes 30..999 and the 10 rises to 30.
    high.SetRange(low.ParseText(), kTimeMax);
    high.SetValue(high.ParseText());
    int endless = FindCtrl(m_vChecks, kEndless)->GetCheck();
    low.Enable(!endless);
    high.Enable(!endless);
}
