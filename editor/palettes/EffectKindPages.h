// cCharaEffectPage and cScrEffectPage: the database window's pages of the character effects
// (dialog 210 "キャラエフェクト") and the screen effects (dialog 235 "画面エフェクト"): named
// effects of one kind with five parameters whose labels, ranges and defaults come from the
// records' kind tables; the character page adds the colour swatch of "色変化".
#pragma once

#include "editor/controls/ListInstances.h"
#include "editor/palettes/DatabasePage.h"
#include "records/EffectRecords.h"

enum : WORD {
    kCharaEffectPageId = 210,
    kScrEffectPageId = 235,
    kEffectKindCombo = 1040,
    kEffectKindNote = 1455,
    kEffectSwatch = 1185,
};

// Parameters 1-5: their labels, value edits and spins.
extern const WORD kEffectParamLabels[kEffectParamCount];
extern const WORD kEffectParamEdits[kEffectParamCount];
extern const WORD kEffectParamSpins[kEffectParamCount];
// The kind whose fourth parameter is a colour of the project's palette, shown in the swatch.
constexpr int kColourChangeKind = 13;

// The kind combo and the five parameter edits of one page, bound to its edit buffer, and the
// kind whose values were last given (0 for none yet).
struct EffectKindControls {
    const EffectKindTable* m_lpTable = nullptr;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int32_t>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vParams;
    int m_nRememberedKind = 0;

    void Bind(cEdKindEffect& effect, const EffectKindTable& table);
    void Attach(DLG_CLASS& page);
    int ShownKind();
    // The note and labels of the shown kind; parameters without label disabled. resetValues
    // replaces the values by the kind's defaults when the kind differs from the remembered one,
    // then remembers it. setRanges gives each edit its spec's range; while the values are kept
    // (no defaults given) the range takes the value the record holds, so that an old record out
    // of its kind's range is shown and kept as stored until the author changes it.
    void ApplyScheme(DLG_CLASS& page, int setRanges, int resetValues);
    // After another record was loaded (values the page holds: no edit, DLG_CLASS::ShowValues): its
    // values shown as stored within its kind's ranges widened to take them; its kind becomes the
    // remembered one, so that a later kind change gives defaults.
    void ReloadRecord(DLG_CLASS& page);
};

template <typename T>
class cEffectKindPageOf : public cDatabasePageOf<T> {
public:
    cEffectKindPageOf(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager, cCheckedVector<T>& database,
                      WORD listId, const EffectKindTable& table)
        : cDatabasePageOf<T>(resourceId, owner, kind, manager, database, {listId, 2, 1, 999, &NameRowText<T>})
    {
        this->m_vEdits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
        this->m_vEdits.At(0).m_Param.Set(kPageNameEdit, &this->m_Edit.m_strName, kDatabaseNameLength, 1);
        m_Kind.Bind(this->m_Edit, table);
        this->BindButtons({kPageNewButton, kPageClearButton, kPageCountButton});
    }

    // Every message the page handles ends with its drawing.
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        int handled = cDatabasePage::DlgProc(hwnd, msg, wParam, lParam);
        if (handled && msg != WM_DESTROY && this->m_bCreated)
            this->Draw();
        return handled;
    }
    void OnCreate(WPARAM wParam, LPARAM lParam) override
    {
        cDatabasePage::OnCreate(wParam, lParam);
        // The page shows the record it was made with: no edit.
        this->ShowValues([this] {
            m_Kind.ApplyScheme(*this, 1, 1);
            ShowKindExtras();
        });
    }

    EffectKindControls m_Kind;

protected:
    void AttachControls() override
    {
        this->AttachMainList();
        this->AddCtrls(this->m_vEdits);
        m_Kind.Attach(*this);
        this->AddCtrls(this->m_vButtons);
        this->StartMainList();
    }
    bool PageCommand(WORD id, WORD code) override
    {
        if (id == kEffectKindCombo && code == CBN_SELCHANGE && this->m_bCreated) {
            m_Kind.ApplyScheme(*this, 1, 1);
            ShowKindExtras();
        }
        return true;
    }
    // Selection changes, "データ数" and pastes load another record; "新規" and "クリア" do not.
    void AfterListChange(WORD id, WORD code) override
    {
        const bool load = (id == this->m_Shape.m_wListId && code == LBN_SELCHANGE) ||
                          (id == kPageCountButton && code == BN_CLICKED) || this->List().m_nLastOp == kListPaste;
        if (!load || !this->m_bCreated)
            return;
        m_Kind.ReloadRecord(*this);
        ShowKindExtras();
    }
    // What a page shows besides the scheme for the shown kind (the swatch).
    virtual void ShowKindExtras() {}
};

class cCharaEffectPage : public cEffectKindPageOf<cEdCharaEffect> {
public:
    cCharaEffectPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cCharaEffectPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The swatch: the palette colour whose index parameter 4 shows, while "色変化" is shown.
    void Draw() override;
    CTRL_PICTURE_CLASS& Swatch() { return m_Swatch.m_Ctrl; }

    static cCharaEffectPage* s_lpInstance;

protected:
    void AttachControls() override;
    void ShowKindExtras() override;

    CtrlBinding<CTRL_PICTURE_CLASS> m_Swatch;
};

class cScrEffectPage : public cEffectKindPageOf<cEdScrEffect> {
public:
    cScrEffectPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cScrEffectPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    static cScrEffectPage* s_lpInstance;
};
