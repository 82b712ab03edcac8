// cStageSettingsSheet: the modeless sheet "ステージの設定" over the open stage, with its basic
// page (144) and two advanced pages (241, 242), opened by the stage edit window's command 40013.
#pragma once

#include "common/PropSheet.h"

// Sent to the stage edit window's tool windows when the sheet has closed: a palette window sets
// its scroll range to its list again.
constexpr UINT UM_TOOL_WINDOW_RESCROLL = WM_APP + 30;

class cStageBasicPage;
class cStageAdvPage;
class cStageAdv2Page;

// Construction registers the sheet with the window manager in the owner's slot, which the manager
// clears when it deletes the sheet after the user closed it; the destructor deletes the pages,
// and the basic page's end refreshes the stage edit window. UI thread only.
class cStageSettingsSheet : public cPropSheet {
public:
    cStageSettingsSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot);
    ~cStageSettingsSheet() override;
    // Makes the three pages and the sheet window; false when it failed (told).
    bool Open();
    // The sheet's Apply and OK (from the basic page's PSN_APPLY): the basic page's size change
    // and every page's controls into g_Stage, once.
    void Apply();

    cStageBasicPage* m_lpBasic = nullptr;
    cStageAdvPage* m_lpAdv = nullptr;
    cStageAdv2Page* m_lpAdv2 = nullptr;
};
