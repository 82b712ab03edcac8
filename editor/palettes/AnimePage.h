// cAnimePage: the database window's page of the Anime database (dialog 226 "アニメ"): named
// animations, their steps edited in the pattern dialog, and the sample picture that the
// preview plays them with.
#pragma once

#include "editor/palettes/DatabasePage.h"
#include "records/AnimeRecords.h"

enum : WORD {
    kAnimePageId = 226,
    kAnimePageListId = 1160,
    kAnimePatternButton = 1226,
    kSampleKindCombo = 1254,
    kSampleNoEdit = 1036,
    kSampleNoSpin = 1037,
    kSamplePickButton = 1446,
    kSampleFrameEdit = 1038,
    kSampleFrameSpin = 1039,
    kAnimePreview = 1070,
};

// The sample picture kinds, an ObjectKind each: block, character, item, shot, own bitmap.
extern const char* const kSampleKindItems[];
enum { kSampleKindChara = 1, kSampleKindOwnBitmap = 4 };

// The sample controls that the animation page and the set page share: the kind combo, the
// number and first frame edits, "一覧" and the preview picture, bound to one animation.
struct SampleControls {
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<short>>> m_vValues;
    CtrlBinding<CTRL_PICTURE_CLASS> m_Preview;

    void Bind(cEdAnime& anime);
    void Attach(DLG_CLASS& page);
    // The ranges of the kind (character: frames 0..19; own bitmap: frames 0..239 and numbers up
    // to the own bitmaps' count - 1, "一覧" off; others: the frame edit off), numbers from 1.
    // While the kind shown is the one stored (the record shown, null for none), the ranges take
    // its stored number and start frame: a new record's number 0 (no graphic) or an old record's
    // value out of range is shown and kept as stored until the author changes it.
    void UpdateRanges(cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>>& buttons, const cEdAnime* stored);
    int Kind();
    short Number();
    short StartFrame();
    // The number or start frame edit shows another value than stored holds: a range that was
    // narrower while the record was shown clamped it, and the next store would write it back.
    bool ShowsOtherThan(const cEdAnime& stored);
    // Writes stored's number and start frame into the edits that show another value.
    void ShowStored(const cEdAnime& stored);
    // "一覧": the cell picker for the kind's sheet, anchored to the button; the picked number
    // into the number edit. False when the picker was closed without a cell or the cell is the
    // number shown: nothing changed.
    bool Pick(WND_CLASS* owner, CTRL_CLASS* anchor);
};

class cAnimePage : public cDatabasePageOf<cEdAnime> {
public:
    cAnimePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cAnimePage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void DrawPreview(int advance) override;
    CTRL_PICTURE_CLASS& PreviewPicture() { return m_Sample.m_Preview.m_Ctrl; }

    static cAnimePage* s_lpInstance;

    int m_nPreviewFrame = 0;  // the frame the preview showed last

protected:
    void AttachControls() override;
    void UpdateEnables() override;
    bool PageCommand(WORD id, WORD code) override;
    // The stored sample shown again, then the preview takes the edit buffer's animation.
    void AfterCommand() override;
    // Writes the current record's stored sample number and frame into their edits when they
    // differ from what the edits show: the range of the record shown before clamped them while
    // the record was loaded. Done before the command that loaded it returns, so that the page
    // never shows a value the record does not hold, a later edit never stores it, and no later
    // step writes into the page once another page is in front.
    void ShowStoredSample();
    // "パターンの編集": the pattern dialog over the edit buffer; 1 when it ended with OK and the
    // buffer differs from what it was (0: cancelled, not made, or confirmed without a change).
    int EditPatterns();

    SampleControls m_Sample;
    int m_bUpdating = 0;
};
