// The item basic page.
#include "editor/palettes/ItemBasicPage.h"

#include "editor/palettes/ItemSheet.h"
#include "records/CondNames.h"
#include "records/PaletteNames.h"

namespace {
using Ids = GraphicMarkIds;

// Shows and edits an item's general settings on a working copy, with previews that follow what is
// typed. The constructor fills the handler table, hands the buttons and previews to the frame and
// loads the record, and BindOwn ties the controls to fields of m_Entry. Handlers for the graphic
// and mark controls end in Draw, which reads the controls rather than the copy once the page is
// initialised. The row table pairs each inherit check with the controls it locks.
enum : WORD {
    kItemBasicPagePrevButton = 1021,
    kItemBasicPageNextButton = 1022,
    kItemBasicPageInsertCond = 1041,
    kItemBasicPageEditCond = 1042,
    kItemBasicPageDeleteCond = 1043,
    kFrameEdit = 1038,
    kPreviewA = 1070,
    kPreviewB = 1060,
};

// Each row is a check followed by the controls it locks, and its position gives the inherit flag:
// check 1028 in row 4 is flag 4 and covers the sheet, graphic, picker button and frame together.
// Moving a row would tie its check to another flag.
const EntryInheritRow kBasicRows[] = {
    {1024, {1002}}, {1025, {1044, 1041, 1042, 1043, 1255, 1051}}, {1026, {1040}}, {1027, {1048}},
    {1028, {1254, 1036, 1446, 1038}}, {1029, {1256}}, {1030, {1258}}, {1031, {1260, 11040, 1445}},
};
} // namespace

// Starts at flag 0 with eight rows, flags 0 to 7; the count must change with kBasicRows.
const EntryPageLayout kItemBasicLayout = {0, kBasicRows, 8, nullptr, 0};

cItemBasicPage* cItemBasicPage::s_lpInstance = nullptr;

cItemBasicPage::cItemBasicPage(WND_CLASS* owner, cWndManager* manager)
    : cEntryBasicPage(kItemBasicDialog, owner, manager, kItemPageBasic, kItemBasicLayout)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    using H = ControlHandler<cItemBasicPage>;
    const H table[] = {
        H().Init(kCtrlButton, kItemBasicPagePrevButton, &cItemBasicPage::OnPrev),
        H().Init(kCtrlButton, kItemBasicPageNextButton, &cItemBasicPage::OnNext),
        H().Init(kCtrlCombo, kInheritPalette, &cItemBasicPage::OnInheritPaletteChanged),
        H().Init(kCtrlCombo, kInheritEntry, &cItemBasicPage::OnInheritEntryChanged),
        H().Init(kCtrlCombo, Ids::kSheetCombo, &cItemBasicPage::OnSheetChanged),
        H().Init(kCtrlValueEdit, Ids::kGraphicEdit, &cItemBasicPage::OnRedrawPreviews),
        H().Init(kCtrlButton, Ids::kPickGraphicButton, &cItemBasicPage::OnPickGraphic),
        H().Init(kCtrlValueEdit, kFrameEdit, &cItemBasicPage::OnRedrawPreviews),
        H().Init(kCtrlCombo, Ids::kMarkMode, &cItemBasicPage::OnMarkModeChanged),
        H().Init(kCtrlValueEdit, Ids::kMarkEdit, &cItemBasicPage::OnRedrawPreviews),
        H().Init(kCtrlButton, Ids::kPickMarkButton, &cItemBasicPage::OnPickMark),
    };
    for (const H& entry : table)
        m_vHandlers.push_back(entry);
    BindFrame(
        {kItemBasicPagePrevButton, kItemBasicPageNextButton, kItemBasicPageInsertCond, kItemBasicPageEditCond, kItemBasicPageDeleteCond, Ids::kPickGraphicButton, Ids::kPickMarkButton},
        {kPreviewA, kPreviewB});
    // Loaded from this constructor's body, not from the base's, since virtual calls reach this
    // class's overrides, such as BindOwn, only from here on.
    DataToControls(m_lpRecord);
}

cItemBasicPage::~cItemBasicPage()
{
    // The window goes first, while s_lpInstance still leads its last messages here and the members
    // they use exist.
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cItemBasicPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cItemBasicPage::BindOwn()
{
    // The bindings below keep pointers into m_Entry, so a new record has to be copied into it, not
    // put in its place.
    cEdItem& c = m_Entry;
    // The byte combos work on char while the record holds uint8_t; the cast lets them use the
    // field itself, without a second variable to keep in step.
    auto byte = [](uint8_t& field) { return reinterpret_cast<char*>(&field); };
    m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(1051, &c.m_bCondLatch);
    m_vCombos.Resize(5, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.SetList(kInheritPalette, byte(c.m_cInheritSource), &m_vInheritPaletteItems, 0);
    m_vCombos.At(1).m_Param.Set(1255, byte(c.m_cCondCombine), CondCombineNames, 0);
    m_vCombos.At(2).m_Param.Set(Ids::kSheetCombo, byte(c.m_cGraphicKind), GraphicKindNames, 0);
    m_vCombos.At(3).m_Param.Set(1258, byte(c.m_bTransparent), OnOffNames, 0);
    m_vCombos.At(4).m_Param.Set(Ids::kMarkMode, byte(c.m_cMarkDisplay), MarkDisplayNames, 0);
    m_vEntryCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<short>>());
    m_vEntryCombos.At(0).m_Param.SetList(kInheritEntry, &c.m_sInheritIndex, &m_vInheritNames, 1);
    m_vByteValues.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>());
    m_vByteValues.At(0).m_Param.Set(1256, &c.m_cZ, 0, 7, 1257, 1);
    m_vValues.Resize(5, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    m_vValues.At(0).m_Param.Set(1040, &c.m_sOffsetX, -640, 640, 1045, 1);
    m_vValues.At(1).m_Param.Set(1048, &c.m_sOffsetY, -640, 640, 1049, 1);
    m_vValues.At(2).m_Param.Set(Ids::kGraphicEdit, &c.m_sGraphic, 1, 999, 1037, 1);
    m_vValues.At(3).m_Param.Set(kFrameEdit, &c.m_sFrame, 0, 999, 1039, 1);
    // The limit of 119 is the last cell of a picker sheet, so every mark picked there fits the
    // edit.
    m_vValues.At(4).m_Param.Set(Ids::kMarkEdit, &c.m_sMark, 0, 119, 1047, 1);
}

void cItemBasicPage::OnSheetChanged()
{
    // A disabled combo means that the graphic is inherited, and nothing here may then change.
    if (!FindCtrl(m_vCombos, Ids::kSheetCombo)->IsEnabled())
        return;
    if (!Checked(1028))
        FitGraphicControls(ComboValue(Ids::kSheetCombo), *FindCtrl(m_vValues, Ids::kGraphicEdit),
                           *FindCtrl(m_vValues, kFrameEdit), *FindCtrl(m_vButtons, Ids::kPickGraphicButton));
    Draw();
}

void cItemBasicPage::OnRedrawPreviews() { Draw(); }

void cItemBasicPage::Draw()
{
    if (!m_hWnd)
        return;
    // A scratch item: only the five values read below are replaced, and m_Entry is not touched by
    // drawing.
    cEdItem shown;
    if (m_bInitialized) {
        shown.m_cGraphicKind = uint8_t(ComboValue(Ids::kSheetCombo));
        // ParseText takes the number as it stands in the edit, so a value still being typed
        // already shows in the previews.
        shown.m_sGraphic = FindCtrl(m_vValues, Ids::kGraphicEdit)->ParseText();
        shown.m_sFrame = FindCtrl(m_vValues, kFrameEdit)->ParseText();
        shown.m_cMarkDisplay = uint8_t(ComboValue(Ids::kMarkMode));
        shown.m_sMark = FindCtrl(m_vValues, Ids::kMarkEdit)->ParseText();
    } else {
        // Until the page is initialised the controls may not hold the record's values yet, so the
        // copy is drawn.
        shown = m_Entry;
    }
    DrawPreviews(shown);
}
