// cPrjOptionSheet: the modeless sheet "プロジェクトオプション" over g_PrjOption (data\PrjOption.dat),
// with the general page (193: default entries, old-stage policy, game program) and the
// inheritance page (146: default inherit sources and flags), opened by command 40062.
#pragma once

#include "common/PropSheet.h"
#include "editor/app/SettingsPage.h"

enum : WORD {
    kPrjGeneralDialogId = 193,
    kPrjInheritDialogId = 146,
    kPrjBrowseButton = 1371,
    kPrjGamePathEdit = 1372,
    kPrjAutoGameCheck = 1373,
    kPrjBlockButton = 1430,
    kPrjCharaButton = 1431,
    kPrjItemButton = 1432,
    kPrjOldStageCombo = 1436,
};

// The inheritance checks: block, character, item, each in the columns "ステージ", "コモン→配置",
// "ステージ→配置" (11, 37 and 13 rows), element j of a column binding flag j of that scope.
constexpr int kPrjInheritRows[3] = {11, 37, 13};
constexpr int kPrjInheritCheckCount = 3 * (11 + 37 + 13);
extern const WORD kPrjInheritCheckIds[kPrjInheritCheckCount];
// The inherit-source combos by kind and scope.
extern const WORD kPrjInheritCombos[3][3];

class cPrjGeneralPage : public cSettingsPage {
public:
    cPrjGeneralPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    // Deletes the entry sheets it opened, then itself.
    ~cPrjGeneralPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The path is typed only while the program is not found automatically.
    void UpdateEnables() override;
    // "参照" chooses the game program; the three entry buttons open the editors on the
    // project's default entries, which changes nothing until an editor writes its entry back.
    bool OnButton(WORD id) override;
    // An entry editor wrote a default entry back into the project options: the open sheet,
    // which saves them, offers 適用.
    static void NoteDefaultEntryWritten();
    bool ApplySheet() override;
    // Restores the stage edit window.
    void OnSheetClosed() override;
    static cPrjGeneralPage* s_lpInstance;
    cPropSheet* m_lpEntrySheets[3] = {};  // block, character, item
};

class cPrjInheritPage : public cSettingsPage {
public:
    cPrjInheritPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cPrjInheritPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static cPrjInheritPage* s_lpInstance;
    // Row 1 of a "ステージ→配置" combo stores the stage palette (2); kept for the program's life.
    static cCheckedVector<int> s_vPlacedStageSources;
};

// Construction registers the sheet with the window manager in the owner's slot. UI thread only.
class cPrjOptionSheet : public cPropSheet {
public:
    cPrjOptionSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot);
    ~cPrjOptionSheet() override;
    bool Open();
    // Both pages' controls into g_PrjOption, then data\PrjOption.dat; a failed save is told and
    // gives false, the old file staying as it was.
    bool Apply();

    cPrjGeneralPage* m_lpGeneral = nullptr;
    cPrjInheritPage* m_lpInherit = nullptr;
};

// Connects command 40062 of the stage edit window to the sheet.
void InstallProjectOptions();
