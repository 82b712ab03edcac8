// cSystemSettingsSheet: the modeless sheet "システムの設定" over g_System (data\System.dat), six
// pages with the tabs "1" to "6", opened by the stage edit window's command 40122.
#pragma once

#include "common/PropSheet.h"

class cSettingsPage;

// Construction registers the sheet with the window manager in the owner's slot, which the manager
// clears when it deletes the sheet after the user closed it; the destructor deletes the pages.
// UI thread only.
class cSystemSettingsSheet : public cPropSheet {
public:
    enum { kPageCount = 6 };

    cSystemSettingsSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot);
    ~cSystemSettingsSheet() override;
    // Makes the six pages and the sheet window; false when it failed (told).
    bool Open();
    // OK and Apply: every shown page's controls into g_System, then data\System.dat. A failed
    // save is told ("エラー") and gives false; the old file stays as it was.
    bool Apply();

    cSettingsPage* m_lpPages[kPageCount] = {};
};
