// The game's process shell: entry, single instance, window, frame-loop thread, message loop.
#include "game/app/GameMain.h"

#include "base/ReportLog.h"
#include "common/EditorNotice.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "common/ProgramStart.h"
#include "game/app/GameStartup.h"
#include "game/app/GameWindow.h"
#include "game/app/SceneManager.h"
#include "game/records/GameGlobals.h"
#include "game/stage/SceneValues.h"
#include "records/DataFile.h"


const char* const kGameMutexName = "ゲーム";
const char* const kGameReportLog = "Report_Game.txt";

namespace {

constexpr int kGameIconId = 101;
constexpr int kWindowX = 100, kWindowY = 100;
constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr DWORD kTerminateWaitMs = 500;
// The new thread makes its queue at once; a post that still fails after this many tries means the
// thread has ended.
constexpr int kStartPosts = 5000;

// A game already runs: asks whether to end it. It is asked to close first and ended by force
// only when it does not end in time. False when this instance must end.
bool ReplaceRunningGame()
{
    if (MessageBoxA(nullptr, "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？", "二重起動", MB_YESNO) != IDYES)
        return false;
    HWND running = FindWindowA(kGameWindowClass, nullptr);
    if (!running)
        return true;
    DWORD processId = 0;
    GetWindowThreadProcessId(running, &processId);
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
    if (!process) {
        MessageBoxA(nullptr, "プログラムの終了に失敗しました。", "二重起動", MB_OK);
        return false;
    }
    PostMessageA(running, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, kTerminateWaitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, kTerminateWaitMs);
    }
    CloseHandle(process);
    return true;
}

bool RegisterGameClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = GameWindow::GameWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kGameIconId));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = kGameWindowClass;
    return RegisterClassExA(&windowClass) != 0;
}

bool CreateGameWindow(HINSTANCE instance)
{
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    g_GameWindow.SetCreateParams(kClientWidth, kClientHeight, 100, 100, kClientWidth, kClientHeight, style, 0, 0, 0,
                                 0, 0);
    HWND window = CreateWindowExA(0, kGameWindowClass, "", style, kWindowX, kWindowY, g_GameWindow.m_WndSize.cx,
                                  g_GameWindow.m_WndSize.cy, nullptr, nullptr, instance, nullptr);
    if (!window) {
        ErrorBox("ウインドウが生成出来ません！");
        return false;
    }
    g_GameWindow.m_hWnd = window;
    g_GameWindow.CenterOnDesktop();
    return true;
}

// Starts thGame and waits until its queue takes the start post.
bool StartGameThread()
{
    if (!thGame.Start(GameLoop, nullptr))
        return false;
    for (int tries = 0; tries < kStartPosts; ++tries) {
        if (PostThreadMessageA(thGame.GetThreadID(), WM_APP, 0, 0))
            return true;
        Sleep(1);
    }
    return false;
}

int MessageLoop()
{
    MSG msg = {};
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return int(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (!g_bAppActive) {
            WaitMessage();
        }
        Sleep(1);
    }
}

// InitGame and the frame-loop thread's start. A close that comes meanwhile (a message box or the
// stage's load serves the window's messages) is kept and carried out once both are done.
bool StartUp(LPSTR commandLine, int showCommand)
{
    const GameWindow::CloseHold hold(g_GameWindow);
    if (!InitGame(commandLine, showCommand))
        return false;
    g_bGameStarted = 1;
    ECLogWrite("I");
    if (!StartGameThread()) {
        PostMessageA(g_GameWindow.m_hWnd, WM_CLOSE, 0, 0);
        return true;
    }
    ECLogWrite("J");
    return true;
}

int RunGame(HINSTANCE instance, LPSTR commandLine, int showCommand)
{
    g_bStartedByEditor = showCommand == SW_SHOW;
    cSingleInstance mutex(kGameMutexName);
    if (mutex.AnotherRuns() && !ReplaceRunningGame())
        return 0;
    if (!RegisterGameClass(instance) || !CreateGameWindow(instance))
        return 0;
    ECLogWrite("G");
    if (g_bStartedByEditor)
        g_GameWindow.NotifyEditorStart();
    ECLogWrite("H");
    if (!StartUp(commandLine, showCommand)) {
        UnInitGame();
        if (g_bStartedByEditor)
            g_GameWindow.NotifyEditorEnd(GAME_END_INITFAILED);
        return 0;
    }
    const int code = MessageLoop();
    UnInitGame();
    ECLogWrite("UnInitGame後");
    return code;
}

} // namespace

unsigned __stdcall GameLoop(void*)
{
    MSG msg;
    // A window that opens behind another one still shows its first picture before the inactive
    // game sleeps: the frames of the opening fade-in and the first one after it are drawn.
    int openingFrames = g_nFadeFrames + 1;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ECLogWrite("GameLoop WM_QUIT!");
                return 1;
            }
            continue;
        }
        if (!g_bAppActive && openingFrames <= 0) {
            Sleep(1);
            continue;
        }
        if (!g_SceneManager.Step()) {
            PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
            return 1;
        }
        if (openingFrames > 0)
            --openingFrames;
    }
}

int GameWinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    ECLogInit(0, "EC_Game.txt");
    if (!OpenProgramReportLog(kGameReportLog, kDataVersion))
        return 0;
    const int code = RunGame(instance, commandLine, showCommand);
    ECLogWrite("ReleaseMutex後");
    return code;
}
