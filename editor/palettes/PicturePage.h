// cPicturePage: the database window's page of the Picture database (dialog 237 "ピクチャー"):
// the record list, a name, a bitmap file under bmp\picture\ and "ファイル名と同じ".
#pragma once

#include "editor/palettes/DatabasePage.h"
#include "records/BitmapRecords.h"

enum : WORD { kPicturePageId = 237, kPicturePageListId = 1232 };

class cPicturePage : public cDatabasePageOf<cEdPicture> {
public:
    cPicturePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cPicturePage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    static cPicturePage* s_lpInstance;

protected:
    void AttachControls() override;
    void UpdateEnables() override { SyncNameWithFile(); }
    const FileRequest* PageFileRequest() const override;
};
