// The character-effect and screen-effect pages of the database window.
#include "editor/palettes/EffectKindPages.h"

#include "common/Dib.h"
#include "editor/app/EditorGlobals.h"
#include "editor/palettes/StoredValueRange.h"

// Shows an effect record through a kind combo and five parameter edits that are relabelled, ranged
// and enabled for the chosen kind. EffectKindControls does this for both pages: Bind ties the
// controls to the page's edit buffer, ApplyScheme follows a kind change and ReloadRecord follows a
// change of record. The three arrays run in parallel, one entry a parameter. The character page
// adds a swatch that is painted from the palette.
const WORD kEffectParamLabels[kEffectParamCount] = {1165, 1166, 1167, 1168, 1170};
const WORD kEffectParamEdits[kEffectParamCount] = {1160, 1161, 1162, 1169, 1171};
const WORD kEffectParamSpins[kEffectParamCount] = {1163, 1164, 1057, 1058, 1059};

namespace {
// The range every parameter edit has while another record's stored values are shown.
constexpr int kOpenRange = 9999;
constexpr int kColourParam = 3;  // parameter 4
}

void EffectKindControls::Bind(cEdKindEffect& effect, const EffectKindTable& table)
{
    // The table is kept by pointer, so it must outlive these controls.
    m_lpTable = &table;
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<int32_t>>());
    m_vCombos.At(0).m_Param.Set(kEffectKindCombo, &effect.m_nKind, table.names, 1);
    m_vParams.Resize(kEffectParamCount, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    // The range 0 to 9999 is a starting value; ApplyScheme puts the shown kind's own range in its
    // place.
    for (int p = 0; p < kEffectParamCount; ++p)
        m_vParams.At(p).m_Param.Set(kEffectParamEdits[p], &effect.m_nParams[p], 0, 9999, kEffectParamSpins[p], 1);
}

void EffectKindControls::Attach(DLG_CLASS& page)
{
    page.AddCtrls(m_vCombos);
    page.AddCtrls(m_vParams);
}

int EffectKindControls::ShownKind()
{
    CTRL_COMBO_CLASS<int32_t>& combo = m_vCombos.At(0).m_Ctrl;
    return combo.m_hWnd ? combo.GetCurData() : 0;
}

void EffectKindControls::ApplyScheme(DLG_CLASS& page, int setRanges, int resetValues)
{
    const int kind = ShownKind();
    // Defaults are given only on a move from one remembered kind to another. With 13 remembered
    // and 5 shown, the values are replaced and 5 is remembered; choosing 5 again keeps them, as
    // does the first call, when 0 is remembered.
    const bool giveDefaults = resetValues && m_nRememberedKind != 0 && m_nRememberedKind != kind;
    // The page shows the note row at the kind itself, which is the row after the kind's own
    // note in the table: the last kind shows none.
    SetDlgItemTextA(page.m_hWnd, kEffectKindNote, m_lpTable->Note(kind + 1));
    for (int p = 0; p < kEffectParamCount; ++p) {
        const EffectParamSpec& spec = m_lpTable->Spec(kind, p);
        CTRL_EDITVAL_CLASS<int>& edit = m_vParams.At(p).m_Ctrl;
        SetDlgItemTextA(page.m_hWnd, kEffectParamLabels[p], spec.label);
        edit.Enable(spec.label[0] != '\0');
        if (setRanges)
            SetRangeTakingStored<int>(edit, spec.minimum, spec.maximum, giveDefaults ? nullptr : edit.m_pValue);
    }
    if (!resetValues)
        return;
    // A second loop, so that the defaults go in after every edit has its new range.
    if (giveDefaults)
        for (int p = 0; p < kEffectParamCount; ++p)
            m_vParams.At(p).m_Ctrl.SetValue(m_lpTable->Spec(kind, p).defaultValue);
    m_nRememberedKind = kind;
}

void EffectKindControls::ReloadRecord(DLG_CLASS& page)
{
    page.ShowValues([&] {
        for (int p = 0; p < kEffectParamCount; ++p) {
            CTRL_EDITVAL_CLASS<int>& edit = m_vParams.At(p).m_Ctrl;
            // The edits still carry the previous record's ranges here. Opening them to -9999 to
            // 9999 before DataToCtrl lets the stored values in; ApplyScheme then sets the kind's
            // ranges.
            edit.SetRange(-kOpenRange, kOpenRange);
            edit.DataToCtrl();
        }
        ApplyScheme(page, 1, 0);
    });
    // ApplyScheme returns before remembering the kind when resetValues is 0, so it is done here.
    m_nRememberedKind = ShownKind();
}

cCharaEffectPage* cCharaEffectPage::s_lpInstance = nullptr;

cCharaEffectPage::cCharaEffectPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cEffectKindPageOf(resourceId, owner, kind, manager, g_Database.m_vCharaEffects, kCharaEffectListId,
                        CharaEffectKindTable)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_Swatch.m_Param.Set(kEffectSwatch, 32, 32);
}

cCharaEffectPage::~cCharaEffectPage()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cCharaEffectPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cCharaEffectPage::AttachControls()
{
    cEffectKindPageOf::AttachControls();
    AddCtrl(m_Swatch);
}

void cCharaEffectPage::ShowKindExtras()
{
    ShowWindow(Swatch().m_hWnd, m_Kind.ShownKind() == kColourChangeKind ? SW_SHOW : SW_HIDE);
    Draw();
}

void cCharaEffectPage::Draw()
{
    CTRL_PICTURE_CLASS& swatch = Swatch();
    cDib& surface = swatch.m_Dib;
    // Draw is reached from the sheet's idle tick as well as from the page's messages, so it can
    // come before the page or the swatch's device contexts exist.
    if (!m_bCreated || !swatch.m_hCtrlDC || !surface.GetDC() || m_Kind.ShownKind() != kColourChangeKind)
        return;
    // The index is read from the edit's text, so the swatch follows typing before the value is
    // stored. The mask keeps it within 256 colours: 256 shows entry 0 and -1 shows entry 255.
    const int index = m_Kind.m_vParams.At(kColourParam).m_Ctrl.ParseText();
    const RGBQUAD colour = g_Palette[index & 0xFF];
    surface.Clear(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
    BitBlt(swatch.m_hCtrlDC, 0, 0, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, SRCCOPY);
}

cScrEffectPage* cScrEffectPage::s_lpInstance = nullptr;

cScrEffectPage::cScrEffectPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cEffectKindPageOf(resourceId, owner, kind, manager, g_Database.m_vScrEffects, kScrEffectListId,
                        ScrEffectKindTable)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
}

cScrEffectPage::~cScrEffectPage()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cScrEffectPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}
