// The six pages of the system settings sheet: game options (248), play modes (277), stock,
// sounds, music and bitmap format (249), status window and menus (250), terms (251) and the
// System.ini items (272); with the control tables they are bound from.
#pragma once

#include "editor/app/SettingsPage.h"
#include "records/SystemData.h"

#include <string>

enum : WORD {
    kSysGameDialogId = 248,
    kSysModeDialogId = 277,
    kSysSoundDialogId = 249,
    kSysStatusDialogId = 250,
    kSysTermsDialogId = 251,
    kSysIniDialogId = 272,
    kSysFontCombo = 1454,
    kSysFontSample = 1076,
    kSysColourDepthCombo = 1409,
    kSysFirstTermEdit = 1375,
};

// A check bound to an int member of g_System.
struct SysCheckRow {
    WORD m_wId;
    int32_t cEdSystem::*m_pMember;
};
constexpr int kSysGameChecks = 14;
extern const SysCheckRow kSysGameCheckRows[kSysGameChecks];
constexpr int kSysModeChecks = 14;
extern const SysCheckRow kSysModeCheckRows[kSysModeChecks];

// Page 2, per play mode (story, challenge, free): initial lives with its spin, "∞", "ランキングON"
// and the five ranking columns (score, time left, clear time, HP left, SP left).
struct SysModeRow {
    WORD m_wLives, m_wLivesSpin, m_wInfinite, m_wRanking;
    WORD m_wColumns[5];
};
extern const SysModeRow kSysModeRows[3];

// Page 3: stock target i's stock and reset-after-death checks; sound i's edit, "参照" and "再生";
// music i's combo, play button and loop check.
struct SysStockRow {
    WORD m_wStock, m_wReset;
};
extern const SysStockRow kSysStockRows[kStockTargetCount];
struct SysSoundRow {
    WORD m_wEdit, m_wBrowse, m_wPlay;
};
extern const SysSoundRow kSysSoundRows[kSoundRoleCount];
struct SysMusicRow {
    WORD m_wCombo, m_wPlay, m_wLoop;
};
extern const SysMusicRow kSysMusicRows[kBgmRoleCount];

// Page 4, per status item: "表示", "シンボルを表示", "文字"; "最大桁数" (items 0, 1, 4: digits,
// else 0); "数値を表示", the bar threshold with its spin and the unit combo (items 2, 3, else 0).
struct SysStatusRow {
    WORD m_wShow, m_wSymbol, m_wCaption;
    WORD m_wDigits, m_wDigitsSpin;
    int m_nMaxDigits;
    WORD m_wValueShown, m_wThreshold, m_wThresholdSpin, m_wUnit;
};
extern const SysStatusRow kSysStatusRows[kStatusRoleCount];
// A menu line: which menu (0 title, 1 world map, 2 option), its item, its check and its edit.
struct SysMenuRow {
    int m_nMenu, m_nItem;
    WORD m_wCheck, m_wEdit;
};
constexpr int kSysMenuRowCount = kTitleMenuCount + kWorldMenuCount + kOptionMenuCount;
extern const SysMenuRow kSysMenuRows[kSysMenuRowCount];

// Page 5: the character limit of term i (edit kSysFirstTermEdit + i).
extern const int kSysTermLimits[kTextRoleCount];

// Page 6, per System.ini item: key edit, value control, its spin (0: none).
struct SysIniRow {
    WORD m_wKey, m_wValue, m_wSpin;
};
extern const SysIniRow kSysIniRows[kIniRoleCount];

class cSysGamePage : public cSettingsPage {
public:
    cSysGamePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSysGamePage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The score needs its extra-life check, the effect speed its effect check.
    void UpdateEnables() override;
    // The font sample: black, white text in the chosen face.
    void Draw() override;
    bool ApplySheet() override;
    // Ends a music preview and restores the stage edit window.
    void OnSheetClosed() override;
    static cSysGamePage* s_lpInstance;
};

class cSysModePage : public cSettingsPage {
public:
    cSysModePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSysModePage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Lives without "∞"; the shared-lives options with shared lives (cleared without);
    // the ranking columns with their ranking.
    void UpdateEnables() override;
    static cSysModePage* s_lpInstance;
};

class cSysSoundPage : public cSettingsPage {
public:
    cSysSoundPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSysSoundPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The transparent colour with 24-bit pictures; a reset check with its stock check.
    void UpdateEnables() override;
    bool OnButton(WORD id) override;
    // Previews music row i (nothing for "なし" or an index beyond the Bgm database).
    void PlayMusic(int i);
    // Chooses a wave file for sound row i; the edit shows it, g_System takes it on Apply. False
    // when nothing was chosen, the file has no path relative to the project or is the one shown.
    bool BrowseSound(int i);
    // Plays the typed file of sound row i; nothing when the edit is empty.
    void PreviewSound(int i);  // (PlaySound is a Windows macro)
    static cSysSoundPage* s_lpInstance;
    cCheckedVector<std::string> m_vBgmNames;
};

class cSysStatusPage : public cSettingsPage {
public:
    cSysStatusPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSysStatusPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // An item's options need "表示", its caption also no symbol; a menu text needs its check.
    void UpdateEnables() override;
    static cSysStatusPage* s_lpInstance;
};

class cSysTermsPage : public cSettingsPage {
public:
    cSysTermsPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSysTermsPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static cSysTermsPage* s_lpInstance;
};

// Binds as many System.ini items as the dialog has rows: a number item's value to a value edit
// (0 to 99), a text item's to a text edit; every key to a text edit.
class cSysIniPage : public cSettingsPage {
public:
    cSysIniPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSysIniPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static cSysIniPage* s_lpInstance;
};
