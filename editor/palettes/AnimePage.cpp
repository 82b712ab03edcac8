// The animation page of the database window.
#include "editor/palettes/AnimePage.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/controls/ListRowTexts.h"
#include "editor/palettes/AnimePatternDlg.h"
#include "editor/palettes/AnimePreview.h"
#include "editor/palettes/GraphicPicker.h"
#include "editor/palettes/StoredValueRange.h"

#include <algorithm>

// Edits the named animations of the database and previews the one that is loaded. The controls are
// bound to the edit buffer m_Edit, while m_vWork holds the records by list row. After a command
// the page first puts back sample values that an earlier range had clamped and then gives the
// buffer to the preview. Fitting the ranges and putting values back share the guard m_bUpdating,
// because each sets off notifications that would start the other. SampleControls must be bound
// before it is attached to a page.
const char* const kSampleKindItems[] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};

namespace {
constexpr short kSampleNumbers = 119;
}

// Sets up parameters that point into the animation, so the animation must outlive these controls.
// Attach later adds them to the page.
void SampleControls::Bind(cEdAnime& anime)
{
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    // The cast lets the char combo work on the record's own field instead of a copy.
    m_vCombos.At(0).m_Param.Set(kSampleKindCombo, reinterpret_cast<char*>(&anime.m_cSampleKind), kSampleKindItems, 0);
    m_vValues.Resize(2, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    m_vValues.At(0).m_Param.Set(kSampleNoEdit, &anime.m_sSampleNo, 1, kSampleNumbers, kSampleNoSpin, 1);
    m_vValues.At(1).m_Param.Set(kSampleFrameEdit, &anime.m_sSampleFrame, 0, 19, kSampleFrameSpin, 1);
    m_Preview.m_Param.Set(kAnimePreview, 32, 32);
}

void SampleControls::Attach(DLG_CLASS& page)
{
    page.AddCtrls(m_vCombos);
    page.AddCtrls(m_vValues);
    page.AddCtrl(m_Preview);
}

// Until the combo has a window this answers character; Number and StartFrame answer 0 in the same
// case. They can therefore be called before the page is built.
int SampleControls::Kind()
{
    CTRL_COMBO_CLASS<char>* combo = FindCtrl(m_vCombos, kSampleKindCombo);
    return combo && combo->m_hWnd ? combo->GetCurData() : int(kSampleKindChara);
}

// Parses the text of the edit, so the result is what the author sees, even if the record does not
// hold it yet.
short SampleControls::Number()
{
    CTRL_EDITVAL_CLASS<short>* edit = FindCtrl(m_vValues, kSampleNoEdit);
    return edit && edit->m_hWnd ? edit->ParseText() : 0;
}

short SampleControls::StartFrame()
{
    CTRL_EDITVAL_CLASS<short>* edit = FindCtrl(m_vValues, kSampleFrameEdit);
    return edit && edit->m_hWnd ? edit->ParseText() : 0;
}

bool SampleControls::ShowsOtherThan(const cEdAnime& stored)
{
    return stored.m_sSampleNo != Number() || stored.m_sSampleFrame != StartFrame();
}

void SampleControls::ShowStored(const cEdAnime& stored)
{
    // Writing one edit stores every control into the record: take both stored values first.
    const short number = stored.m_sSampleNo;
    const short frame = stored.m_sSampleFrame;
    if (number != Number())
        FindCtrl(m_vValues, kSampleNoEdit)->SetValue(number);
    if (frame != StartFrame())
        FindCtrl(m_vValues, kSampleFrameEdit)->SetValue(frame);
}

// Runs again whenever the kind may have changed, since the kind decides both ranges and which
// controls are usable.
void SampleControls::UpdateRanges(cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>>& buttons, const cEdAnime* stored)
{
    CTRL_EDITVAL_CLASS<short>* number = FindCtrl(m_vValues, kSampleNoEdit);
    CTRL_EDITVAL_CLASS<short>* frame = FindCtrl(m_vValues, kSampleFrameEdit);
    if (!number || !frame)
        return;
    const int kind = Kind();
    short lastNumber = kSampleNumbers;
    // Entry 0 is not offered: five bitmaps give 1..4. The size becomes an int before the
    // subtraction, so an empty list gives -1, which is raised to 1 and keeps the range valid.
    if (kind == kSampleKindOwnBitmap)
        lastNumber = short(std::max<int>(1, int(g_Database.m_vBmpCharaExcs.size()) - 1));
    // After a switch to another kind the stored number and frame belong to a different sheet, so
    // they must not widen the new ranges.
    const bool keepsStored = stored && stored->m_cSampleKind == kind;
    frame->Enable(kind == kSampleKindChara || kind == kSampleKindOwnBitmap);
    SetRangeTakingStored<short>(*frame, 0, kind == kSampleKindOwnBitmap ? 239 : 19,
                                keepsStored ? &stored->m_sSampleFrame : nullptr);
    SetRangeTakingStored<short>(*number, 1, lastNumber, keepsStored ? &stored->m_sSampleNo : nullptr);
    EnableCtrl(buttons, kSamplePickButton, kind != kSampleKindOwnBitmap);
}

bool SampleControls::Pick(WND_CLASS* owner, CTRL_CLASS* anchor)
{
    const int16_t shown = Number();
    int16_t picked = shown;
    CTRL_EDITVAL_CLASS<short>* edit = FindCtrl(m_vValues, kSampleNoEdit);
    if (!edit || !PickGraphicByKind(&picked, Kind(), owner, anchor) || picked == shown)
        return false;
    // Writing the edit also stores the number into the record, so no separate store follows.
    edit->SetValue(picked);
    return true;
}

cAnimePage* cAnimePage::s_lpInstance = nullptr;

cAnimePage::cAnimePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : cDatabasePageOf(resourceId, owner, kind, manager, g_Database.m_vAnimes,
                      {kAnimePageListId, 2, 1, 999, &NameRowText<cEdAnime>})
{
    // The dialog procedure is static and finds its page through this pointer, so it serves one
    // page at a time.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vEdits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kPageNameEdit, &m_Edit.m_strName, kDatabaseNameLength, 1);
    m_Sample.Bind(m_Edit);
    BindButtons({kPageNewButton, kPageClearButton, kPageCountButton, kAnimePatternButton, kSamplePickButton});
}

cAnimePage::~cAnimePage()
{
    // A page made later may have taken the pointer over, and its messages must keep arriving.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cAnimePage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cAnimePage::AttachControls()
{
    AttachMainList();
    AddCtrls(m_vEdits);
    m_Sample.Attach(*this);
    AddCtrls(m_vButtons);
    StartMainList();
}

void cAnimePage::UpdateEnables()
{
    // The range changes re-show the edits, whose notifications come back here.
    if (m_bUpdating)
        return;
    m_bUpdating = 1;
    int index = List().GetCurIndex();
    // Without a selected row there is no stored record, and the ranges take no stored value.
    m_Sample.UpdateRanges(m_vButtons, index >= 0 ? &m_vWork.At(index) : nullptr);
    m_bUpdating = 0;
}

void cAnimePage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    cDatabasePageOf::OnCreate(wParam, lParam);
    ShowStoredSample();
}

// Example: a character record is shown, with frames 0..19, and an own bitmap record with start
// frame 100 is loaded. The edit clamps to 19; the range then grows to 0..239, 19 differs from the
// stored 100, and 100 is written back.
void cAnimePage::ShowStoredSample()
{
    const int index = List().GetCurIndex();
    if (m_bUpdating || index < 0 || !m_Sample.ShowsOtherThan(m_vWork.At(index)))
        return;
    // The edits' notifications come back as commands that are no edits; the guard keeps them
    // from updating the ranges and showing the sample again meanwhile.
    m_bUpdating = 1;
    ShowValues([this, index] { m_Sample.ShowStored(m_vWork.At(index)); });
    m_bUpdating = 0;
}

bool cAnimePage::PageCommand(WORD id, WORD code)
{
    if (code != BN_CLICKED)
        return true;
    if (id == kSamplePickButton) {
        if (!m_Sample.Pick(this, FindCtrl(m_vButtons, kSamplePickButton)))
            ChangedNothing();
        return true;
    }
    if (id != kAnimePatternButton)
        return true;
    // The selection is tested first, so the pattern dialog does not open without a record.
    if (List().GetCurIndex() < 0 || !EditPatterns())
        ChangedNothing();
    return true;
}

int cAnimePage::EditPatterns()
{
    // The dialog's constructor copies this context, so it must be filled before the dialog is
    // made.
    cAnimePatternDlg::s_Context = {&m_Edit, 0, 0};
    ItemEditorArgs args = {kAnimePatternDlgId, this, m_lpWndManager, FindCtrl(m_vButtons, kAnimePatternButton), 0};
    DLG_CLASS* dialog = MakeItemEditor<cAnimePatternDlg>(args);
    if (!dialog) {
        OutOfMemory();
        return 0;
    }
    // Copied after the dialog is made, because its constructor gives an animation without steps a
    // default one. That step alone then does not count as a change.
    cEdAnime before = m_Edit;
    m_lpWndManager->EnableAll(0);
    const int result = dialog->DoModal(0);
    delete dialog;
    m_lpWndManager->EnableAll(1);
    return result && !Equals(before, m_Edit);
}

void cAnimePage::AfterCommand()
{
    // Comes first so that the preview receives the corrected sample values.
    ShowStoredSample();
    SetPreviewAnimation(m_Edit);
}

void cAnimePage::DrawPreview(int advance)
{
    if (!m_bCreated)
        return;
    // Start frame, kind and number come from the controls, so the preview follows what is being
    // typed.
    m_nPreviewFrame = PreviewFrame(m_Sample.StartFrame(), 0, advance);
    ShowPreview(m_Sample.m_Preview.m_Ctrl, m_Sample.Kind(), m_Sample.Number(), m_nPreviewFrame);
}
