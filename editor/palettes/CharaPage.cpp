// The character pages' shared frame.
#include "editor/palettes/CharaPage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/ObjectImage.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/ControlHandler.h"
#include "editor/controls/StepEntry.h"
#include "records/PaletteEntry.h"

namespace {
enum : WORD { kPrevButton = 1021, kNextButton = 1022, kEntryNumber = 1023, kBuiltInPicture = 1006 };

const CharaInheritRow kBasicRows[] = {
    {1024, {1002}}, {1025, {1256, 1257}}, {1026, {1261}}, {1027, {1263}}, {1028, {1044, 1041, 1042, 1043, 1255, 1051}},
    {1029, {1052}}, {1030, {1259}},       {1031, {1040, 1046, 1053}},    {1032, {1048, 1050, 1055}},
};
const CharaComputerSet kBasicSets[] = {{{1044, 1041, 1042, 1043, 1255, 1051}}, {{1259}}};

const CharaInheritRow kDisplayRows[] = {
    {1024, {1254, 1036, 1446, 1038}}, {1025, {1263}}, {1026, {1256}}, {1027, {1258}}, {1028, {1270, 1452, 1186}},
    {1029, {1264, 1179}}, {1030, {1260, 11040, 1445}}, {1031, {1059}}, {1032, {1265}}, {1033, {1261, 1271}},
    {1034, {1262}}, {1035, {1266}}, {11036, {1061}}, {1041, {1267, 1268}},
};
const CharaComputerSet kDisplaySets[] = {{{1262}}};

const CharaInheritRow kAbilityRows[] = {
    {1024, {1061}}, {1025, {1063}}, {1026, {1231}}, {1027, {1065}}, {1028, {1067}}, {1029, {1230}}, {1030, {1081}},
    {1031, {1069}}, {1032, {1259}}, {1033, {1257, 1078}}, {1034, {1180, 1079}}, {1035, {1071}}, {11036, {1077}},
};
const CharaComputerSet kAbilitySets[] = {{{1257, 1078}}, {{1180, 1079}}, {{1071}}, {{1077}}};
} // namespace

const CharaPageLayout kCharaBasicLayout = {0, kBasicRows, 9, kBasicSets, 2};
const CharaPageLayout kCharaDisplayLayout = {9, kDisplayRows, 14, kDisplaySets, 1};
const CharaPageLayout kCharaAbilityLayout = {23, kAbilityRows, 13, kAbilitySets, 4};

void PrepareCharaCopy(cEdChara& chara)
{
    if (chara.m_bbInherit.size() < std::size_t(kCharaInheritGroups))
        chara.m_bbInherit.resize(kCharaInheritGroups, 0);
    if (chara.m_vFlows.empty())
        chara.m_vFlows.push_back(cEdFlow());
}

cCharaPage::cCharaPage(WORD dialog, WND_CLASS* owner, cWndManager* manager, int pageIndex,
                       const CharaPageLayout& layout, cCheckedVector<cEdChara>* entries)
    : DLG_CLASS(dialog, owner, kWndKindSheetPage, manager), m_nSource(g_EditState.m_nEntryEditSource),
      m_nPageIndex(pageIndex), m_Layout(layout), m_pEntries(entries)
{
}

bool cCharaPage::IsPaletteSource() const
{
    return (m_nSource == kEditStagePaletteEntry || m_nSource == kEditCommonPaletteEntry) && m_pEntries;
}

void cCharaPage::BindInheritChecks()
{
    m_vInheritChecks.Resize(m_Layout.rowCount, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    for (int i = 0; i < m_Layout.rowCount; ++i)
        m_vInheritChecks.At(i).m_Param.Set(m_Layout.rows[i].check, &m_Entry.m_bbInherit.At(m_Layout.firstFlag + i));
}

void cCharaPage::BindFrame(std::initializer_list<WORD> buttons, std::initializer_list<WORD> previews)
{
    for (WORD id : buttons) {
        m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
        m_vButtons.back().m_Param.Set(id);
    }
    m_vPlains.push_back(CtrlBinding<CTRL_PLAIN_CLASS>());
    m_vPlains.back().m_Param.Set(kEntryNumber);
    for (WORD id : previews) {
        m_vPictures.push_back(CtrlBinding<CTRL_PICTURE_CLASS>());
        m_vPictures.back().m_Param.Set(id, kObjectCellDots, kObjectCellDots);
    }
}

void cCharaPage::SetUpFrame()
{
    ShowWindow(GetDlgItem(m_hWnd, kBuiltInPicture), SW_HIDE);
    if (IsPaletteSource()) {
        ShowEntryNumber();
        return;
    }
    ShowCtrl(m_vPlains, kEntryNumber, 0);
    ShowCtrl(m_vButtons, kPrevButton, 0);
    ShowCtrl(m_vButtons, kNextButton, 0);
}

void cCharaPage::ShowEntryNumber()
{
    if (IsPaletteSource())
        FindCtrl(m_vPlains, kEntryNumber)->SetTextF("No.%d", g_EditState.m_nPatternFirst);
}

void cCharaPage::FillAll()
{
    ++m_nFilling;
    DataToCtrlAll();
    --m_nFilling;
}

int cCharaPage::Checked(WORD id)
{
    for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : m_vInheritChecks)
        if (binding.m_Param.m_wId == id)
            return binding.m_Ctrl.GetCheck();
    return 0;
}

void cCharaPage::EnableId(WORD id, int enable)
{
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_wId == id)
            control->Enable(enable);
}

bool cCharaPage::IsEnabledId(WORD id)
{
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_wId == id)
            return control->IsEnabled();
    return false;
}

int cCharaPage::InheritRowOf(WORD id) const
{
    for (int i = 0; i < m_Layout.rowCount; ++i)
        if (m_Layout.rows[i].check == id)
            return i;
    return -1;
}

void cCharaPage::UpdateInheritGroup(int row)
{
    const int locked = Checked(m_Layout.rows[row].check);
    for (WORD id : m_Layout.rows[row].controls) {
        if (!id)
            break;
        EnableId(id, !locked);
    }
}

void cCharaPage::UpdateInheritGroups()
{
    for (int i = 0; i < m_Layout.rowCount; ++i)
        UpdateInheritGroup(i);
}

void cCharaPage::UpdateComputerOnly(int operation)
{
    for (int s = 0; s < m_Layout.setCount; ++s) {
        const WORD* set = m_Layout.sets[s].controls;
        bool inherited = false;
        for (int i = 0; i < m_Layout.rowCount; ++i)
            if (m_Layout.rows[i].controls[0] == set[0] && Checked(m_Layout.rows[i].check))
                inherited = true;
        if (inherited)
            continue;
        for (int i = 0; i < 7 && set[i]; ++i)
            EnableId(set[i], operation != 0);
    }
}

void cCharaPage::EnableInheritChecks()
{
    for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : m_vInheritChecks)
        binding.m_Ctrl.Enable(m_Entry.m_cInheritSource != INHERIT_NONE);
}

void cCharaPage::SyncInherit()
{
    CtrlToDataAll();
    m_Entry.ApplyInherit();
    FillAll();
}

void cCharaPage::StepEntry(int step)
{
    if (!IsPaletteSource())
        return;
    ++m_nFilling;
    ::StepEntry(g_EditState.m_pEditChara, g_EditState.m_nPatternFirst, step, *m_pEntries, *this,
                FindCtrl(m_vPlains, kEntryNumber));
    --m_nFilling;
}

void cCharaPage::LeavePage()
{
    CtrlToDataAll();
    if (g_lpCurCharaSheet)
        g_lpCurCharaSheet->SyncPages(m_Entry, m_nPageIndex);
}

void cCharaPage::NotifyChanged()
{
    if (HWND sheet = GetParent(m_hWnd))
        SendMessageA(sheet, kPageChanged, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void cCharaPage::DrawPreviews(const cEdChara& shown)
{
    for (CtrlBinding<CTRL_PICTURE_CLASS>& binding : m_vPictures) {
        CTRL_PICTURE_CLASS& picture = binding.m_Ctrl;
        if (!picture.m_hCtrlDC || !picture.m_Dib.GetDC())
            continue;
        picture.m_Dib.FillRect(0, 0, kObjectCellDots, kObjectCellDots, RGB(0, 0, 0));
        DrawCharaImage(picture.m_Dib, 0, 0, shown, 0);
        BitBlt(picture.m_hCtrlDC, 0, 0, kObjectCellDots, kObjectCellDots, picture.m_Dib.GetDC(), 0, 0, SRCCOPY);
    }
}
