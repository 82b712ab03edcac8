// cBgmPage: the database window's page of the Bgm database (dialog 220 "BGM"): MIDI and Ogg
// files under bgm\ with their names, and "再生", which plays the edited entry's music looped
// until the database window closes.
#pragma once

#include "editor/palettes/DatabasePage.h"
#include "records/SoundRecords.h"

enum : WORD { kBgmPageId = 220, kBgmPageListId = 1198 };

class cBgmPage : public cDatabasePageOf<cEdBgm> {
public:
    cBgmPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cBgmPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    static cBgmPage* s_lpInstance;

protected:
    void AttachControls() override;
    void UpdateEnables() override { SyncNameWithFile(); }
    // "再生" plays the stored path through the editor's music preview, restarting it; music that
    // does not play is shown and ends the command.
    bool PageCommand(WORD id, WORD code) override;
    const FileRequest* PageFileRequest() const override;
};
