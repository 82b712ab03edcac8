// cCharaExcPage: the database window's page of the Bmp_CharaExc database (dialog 141
// "キャラの専用bmp"): characters' own bitmaps under bmp\chara_sp\, each optionally giant; its
// Apply also reloads the editor's pictures of them.
#pragma once

#include "editor/palettes/DatabasePage.h"
#include "records/BitmapRecords.h"

enum : WORD {
    kCharaExcPageId = 141,
    kCharaExcPageListId = 1054,
    kCharaExcGiantCheck = 14391,
    kCharaExcGiantCombo = 1266,
};

class cCharaExcPage : public cDatabasePageOf<cEdBmpCharaExc> {
public:
    cCharaExcPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cCharaExcPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The working copy back (when the page was shown), then, in every case, the pictures of the
    // database reloaded; a file that does not load is reported by the loader, then the failure.
    void Apply() override;

    static cCharaExcPage* s_lpInstance;

protected:
    void AttachControls() override;
    void UpdateEnables() override;
    const FileRequest* PageFileRequest() const override;

    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;
};
