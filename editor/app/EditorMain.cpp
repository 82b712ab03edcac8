// The editor's process shell: the entry, the start-up, the message loop with its idle step, and
// the shutdown.
#include "editor/app/EditorMain.h"

#include "base/ReportLog.h"
#include "common/Dlg.h"
#include "common/FrameClock.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "common/ProgramStart.h"
#include "common/PropSheet.h"
#include "common/SoundErrors.h"
#include "common/TimerResolution.h"
#include "editor/app/DefaultDataBoxes.h"
#include "editor/app/EditorFlags.h"
#include "editor/app/EditorFrame.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "records/DataFile.h"
#include "records/DefaultData.h"
#include "records/GValInfo.h"
#include "records/ProjectPaths.h"

#include <commctrl.h>

#include <vector>

const char* const kEditorMutexName = "エディター";
const char* const kEditorReportLog = "Report_Editor.txt";

namespace {

const char* const kEditConfigPath = ProjectPaths[kPathEditConfig];
const char* const kGValInfoPath = ProjectPaths[kPathGValInfo];
const char* const kErrorCaptureLog = "EC_Editor.txt";
const char* const kWaveFiles[] = {"wave\\free.wav", nullptr};
constexpr int kFrameOffScreen = 9999;

// The music slot table: one slot, as Ogg and as MIDI.
cBgm::OggPath s_oggPaths[1] = {"bgm\\Free.ogg"};
cBgm::MidiPath s_midiPaths[1] = {"bgm\\Free.mid"};

HINSTANCE s_hInstance = nullptr;
bool s_bTimerRaised = false;
DatabaseWindowTickFn s_fnTickDatabaseWindow = nullptr;
WorldMapWindowFn s_fnWorldMapWindow = nullptr;

HINSTANCE Instance() { return s_hInstance ? s_hInstance : GetModuleHandleA(nullptr); }

void SoundErrorBoxShown(const char* text) { ErrorBox(text); }

void LoadEditConfig()
{
    if (!g_EditConfig.Load(kEditConfigPath)) {
        ECLogWrite("EditConfig.Load 失敗");
        g_EditConfig.SetDefaults();
    }
    if (g_EditConfig.m_nToolBarHeight > 0)
        g_nToolbarRowHeight = g_EditConfig.m_nToolBarHeight;
    if (g_EditConfig.m_nStatusBarHeight > 0)
        g_nStatusBarHeight = g_EditConfig.m_nStatusBarHeight;
}

bool StartSound()
{
    SetSoundErrorHandlers(SoundErrorBoxShown, OutOfMemory);
    g_Bgm.Init(1, s_oggPaths, s_midiPaths, 1);
    g_Mci.Init();
    return g_Mci.Open("waveaudio", kWaveFiles);
}

bool CreateFrame()
{
    g_EditorFrame.SetCreateParams(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    HWND frame = CreateWindowExA(0, kEditorFrameClass, kEditorFrameTitle, 0, kFrameOffScreen, kFrameOffScreen,
                                 g_EditorFrame.m_WndSize.cx, g_EditorFrame.m_WndSize.cy, nullptr, nullptr, Instance(),
                                 &g_EditorFrame);
    if (!frame) {
        OutOfMemory();
        return false;
    }
    g_EditorFrame.m_hWnd = frame;
    SetMainWindow(frame);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    g_EditorFrame.Init();
    return true;
}

// The palette windows in the order the idle step redraws them.
void DrawPaletteWindows()
{
    static const int kOrder[] = {kToolStageBlocks, kToolCommonBlocks, kToolStageCharas,
                                 kToolCommonCharas, kToolStageItems,  kToolCommonItems};
    for (int tool : kOrder)
        if (DLG_CLASS* window = g_pStageEditWindow->ToolWindowAt(tool))
            window->Draw();
}

// The focus back to the working window: the world map window while it is the one, else the stage
// edit window.
void RestoreWorkingFocus()
{
    WND_CLASS* worldMap = s_fnWorldMapWindow ? s_fnWorldMapWindow() : nullptr;
    if (g_nFrontWindow == kFrontWorldMap && worldMap && worldMap->m_hWnd)
        SetFocus(worldMap->m_hWnd);
    else if (g_nFrontWindow == kFrontStageEdit)
        SetFocus(g_pStageEditWindow->m_hWnd);
}

// The current page of each open entry editor, block, character and item, drawn again.
void DrawEntrySheets()
{
    for (cPropSheet* sheet : g_pStageEditWindow->m_lpEntrySheets)
        if (sheet && sheet->m_hWnd)
            sheet->DrawCurPage();
}

} // namespace

bool RegisterEditorFrameClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WND_CLASS::CommonWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kEditorIconId));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = kEditorFrameClass;
    return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool EditorStartup()
{
    SetDataVersion(kDataVersion, 0);
    cDefaultDataBoxes boxes(nullptr);
    if (!CreateDefaultData(boxes))
        return false;
    CreateProjectFolders(true);
    if (!StartSound())
        return false;
    LoadEditConfig();
    if (!LoadProject()) {
        ErrorBoxF("プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！");
        g_EditConfig.m_strLastStage.clear();
        g_EditConfig.Save(kEditConfigPath);
        return false;
    }
    ReopenLastStage(g_EditConfig.m_strLastStage);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    if (!CreateFrame())
        return false;
    g_EditorFrame.CreateEditWindow();
    g_pStageEditWindow = g_EditorFrame.EditWindow();
    if (g_pStageEditWindow) {
        g_pStageEditWindow->CreateToolWindows();
        SetFocus(g_pStageEditWindow->m_hWnd);
    }
    g_bEditorStarted = true;
    return true;
}

cPropSheet* g_lpDatabaseWindow = nullptr;

void SetDatabaseWindowTick(DatabaseWindowTickFn tick) { s_fnTickDatabaseWindow = tick; }

void SetWorldMapWindowSource(WorldMapWindowFn source) { s_fnWorldMapWindow = source; }

bool IdlePreviewRunning()
{
    if (!g_lpDatabaseWindow)
        return false;
    const int page = g_lpDatabaseWindow->GetCurPage();
    return page == 0 || page == 1;
}

namespace {

// Waits for the next message, or, while a preview runs, until its next step is due.
void WaitForIdleStep()
{
    if (!IdlePreviewRunning()) {
        WaitMessage();
        return;
    }
    while (!IsFrameDue(60))
        Sleep(1);
}

} // namespace

int EditorIdle()
{
    if (!g_pStageEditWindow)
        return 1;
    WaitForIdleStep();
    RECT desktop;
    GetClientRect(GetDesktopWindow(), &desktop);
    if (g_bAppActive && desktop.right - desktop.left == 640 && desktop.bottom - desktop.top == 480) {
        // A full-screen test play switched the display: no idle work until the editor is active again.
        g_bAppActive = 0;
        return 1;
    }
    if (g_bRestoreFocus) {
        g_bRestoreFocus = 0;
        RestoreWorkingFocus();
    }
    // A window's idle step may close windows: walk a copy of the list.
    const std::vector<WND_CLASS*> windows = g_WndManager.Windows();
    for (WND_CLASS* window : windows)
        window->OnIdle();
    if (!g_pStageEditWindow)
        return 1;
    DrawEntrySheets();
    DrawPaletteWindows();
    if (g_lpDatabaseWindow && s_fnTickDatabaseWindow)
        s_fnTickDatabaseWindow(*g_lpDatabaseWindow, 1);
    return 1;
}

void EditorShutdown()
{
    if (s_bTimerRaised) {
        RestoreTimerResolution();
        s_bTimerRaised = false;
    }
    if (g_bEditorStarted) {
        g_EditConfig.m_strLastStage = g_EditState.m_strStagePath;
        g_EditConfig.Save(kEditConfigPath);
    }
    SaveGValInfo(g_GValInfo, kGValInfoPath);
    g_Mci.Uninit();
    g_Bgm.Release();
    cHook::Unhook();
}

namespace {

// A top-level window that is never shown, made before any other and kept for the whole run.
// Under Wine a program on an X display other than its desktop's reads the desktop's cursor-clip
// window id, a number that belongs to the other display. When both displays are fresh it is the
// very number Wine gives the first window the program makes on its own. Were that the data
// question's box, the focus leaving the box after it was destroyed would be taken for the clip
// window's, and Wine would hide a window that no longer exists: the X error ends the editor. This
// window takes that number for as long as the editor runs and, never shown, never gains or loses
// the focus.
class cFirstWindow {
public:
    explicit cFirstWindow(HINSTANCE instance)
        : m_hWnd(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr))
    {
    }
    ~cFirstWindow()
    {
        if (m_hWnd)
            DestroyWindow(m_hWnd);
    }
    cFirstWindow(const cFirstWindow&) = delete;
    cFirstWindow& operator=(const cFirstWindow&) = delete;

private:
    HWND m_hWnd;
};

int RunEditor(HINSTANCE instance)
{
    const cFirstWindow firstWindow(instance);
    StartFrameClock();
    DLG_CLASS::SetBuiltInScrollIds(kStageHScrollId, kStageVScrollId);
    ECLogInit(0, kErrorCaptureLog);
    if (!OpenProgramReportLog(kEditorReportLog, kDataVersion))
        return 0;
    cSingleInstance single(kEditorMutexName);
    if (single.AnotherRuns()) {
        MessageBoxA(nullptr, "既に起動しています", "二重起動", MB_OK);
        return 0;
    }
    s_hInstance = instance;
    if (!RegisterEditorFrameClass(instance) || !EditorStartup())
        return 0;
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            if (!g_WndManager.PreTranslate(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } else if (g_WndManager.CloseFinishedSheet()) {
            // A sheet ended by the last message goes now, not with the next message to come.
            continue;
        } else if (!g_bAppActive) {
            WaitMessage();
        } else {
            EditorIdle();
        }
    }
    EditorShutdown();
    return int(msg.wParam);
}

} // namespace

int EditorWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    s_bTimerRaised = RaiseTimerResolution() != 0;
    const int code = RunEditor(instance);
    // The runs that end before the shutdown (a second instance, a failed start) restore it here.
    if (s_bTimerRaised) {
        RestoreTimerResolution();
        s_bTimerRaised = false;
    }
    return code;
}
