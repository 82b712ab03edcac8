// cSoundPage: the database window's page of the Sound database (dialog 199 "効果音"): wave
// files under wave\ with their names, and "再生", which plays the edited entry's file.
#pragma once

#include "editor/palettes/DatabasePage.h"
#include "records/SoundRecords.h"

enum : WORD { kSoundPageId = 199, kSoundPageListId = 1057, kPagePlayButton = 1309 };

class cSoundPage : public cDatabasePageOf<cEdSound> {
public:
    cSoundPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSoundPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    static cSoundPage* s_lpInstance;

protected:
    void AttachControls() override;
    void UpdateEnables() override { SyncNameWithFile(); }
    // "参照" stores the chosen path at once; "再生" plays the stored path (a failure is shown
    // and the command goes on).
    bool PageCommand(WORD id, WORD code) override;
    const FileRequest* PageFileRequest() const override;
};
