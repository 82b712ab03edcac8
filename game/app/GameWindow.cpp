// GameWindow: the message handling of the game's main window, the requests of the game threads
// and the ordered stop of the threads.
#include "game/app/GameWindow.h"

#include "base/ReportLog.h"
#include "common/EditorNotice.h"
#include "common/FileDialogs.h"
#include "common/MessageBoxes.h"
#include "common/ProcessEnd.h"
#include "game/app/NameEntryDialog.h"
#include "game/app/TitleScene.h"
#include "game/platform/DirectDrawFrame.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/LostDevice.h"
#include "game/platform/SoundEffects.h"
#include "game/records/GameGlobals.h"
#include "game/records/ReplayFile.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/DataFile.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

const char* const kGameWindowClass = "Tarvell4";

int32_t g_bGameStarted = 0;
std::atomic<int32_t> g_bAppActive{0};

namespace {

constexpr int kPathBuffer = 260;
constexpr int kMusicStage = 4;
constexpr int kMusicStory = 1;

struct NamedThread {
    const char* szName;
    cThread* pThread;
};
const NamedThread kThreadOrder[] = {{"thGame", &thGame}, {"thPause", &thPause}, {"thRanking", &thRanking},
                                    {"thLoader", &thLoader}};

// Set once the window has begun to stop the threads: a request that arrives from then on is
// answered without its work, and a picture load of a game thread stops. Written on the main thread.
std::atomic<bool> s_bClosing{false};

bool IsRequest(UINT msg)
{
    return msg >= UM_NAMEENTRY && (msg <= UM_PLAYBGM || msg == UM_DEVICELOST);
}

// A request that waits is answered: the result first, then the done flag.
void Answer(int32_t result)
{
    g_bRequestResult = result;
    g_bRequestDone = 1;
}

// The open dialog of the stage and replay requests, in dialog mode over a full-screen display.
bool ChooseFile(HWND owner, char (&path)[kPathBuffer], const char* folder, const char* title, const char* filterText,
                const char* pattern)
{
    char filter[kPathBuffer] = {};
    const size_t textLength = std::strlen(filterText);
    std::memcpy(filter, filterText, textLength);
    std::memcpy(filter + textLength + 1, pattern, std::strlen(pattern));
    DDSetDialogMode(1);
    const bool chosen = FileDialog(owner, path, kPathBuffer, folder, title, filter, nullptr, false, nullptr);
    DDSetDialogMode(0);
    return chosen;
}

// Proposes a replay file name for the stage played and runs the save dialog; true when a file
// was chosen, `path` then holding it.
bool MakeReplayFileName(char (&path)[kPathBuffer], const char* stageFile)
{
    path[0] = '\0';
    if (!ProposeReplayFileName(path, kPathBuffer, stageFile))
        path[0] = '\0';
    char extension[16];
    std::snprintf(extension, sizeof extension, "rpl4_%u", unsigned(kDataVersion));
    char filter[kPathBuffer] = {};
    const int textLength = std::snprintf(filter, sizeof filter, "ReplayFile ( *.%s )", extension);
    std::snprintf(filter + textLength + 1, sizeof filter - size_t(textLength) - 1, "*.%s", extension);
    DDSetDialogMode(1);
    const bool chosen =
        SaveFileDialog(GetActiveWindow(), path, "user_data\\rpl4\\", "保存先のファイル選択", filter, extension, true);
    DDSetDialogMode(0);
    return chosen;
}

void SendNotice(HWND self, ULONG_PTR kind, int32_t value)
{
    HWND editor = FindWindowA(kEditorNoticeClass, kEditorNoticeTitle);
    if (!editor)
        return;
    COPYDATASTRUCT data = {kind, sizeof value, &value};
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(editor, WM_COPYDATA, reinterpret_cast<WPARAM>(self), reinterpret_cast<LPARAM>(&data),
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, kEditorNoticeWaitMs, &answer))
        ReportLogPrintf("GameWindow : the editor did not take notice %lu (%d) within %u ms",
                        static_cast<unsigned long>(kind), static_cast<int>(value), kEditorNoticeWaitMs);
}

// The game's last word before an end without its release, from whichever part of the program it
// comes (a game thread, a music thread): the editor that started it is told of an abnormal end.
void TellEditorAbnormalEnd()
{
    if (g_bStartedByEditor)
        g_GameWindow.NotifyEditorEnd(GAME_END_ABNORMAL);
}

} // namespace

bool GameCloseUnderWay()
{
    return s_bClosing;
}

LRESULT CALLBACK GameWindow::GameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_GameWindow.HandleMessage(hwnd, msg, wParam, lParam);
}

void GameWindow::NotifyEditorStart()
{
    SendNotice(m_hWnd, EDITOR_NOTICE_STARTED, 1);
}

void GameWindow::NotifyEditorEnd(int32_t result)
{
    // One end per game: the abnormal-end notice stays installed to the process's end, and a music
    // thread that does not stop in the release after the window's end would tell a second one.
    if (m_bEndNoticeSent.exchange(true))
        return;
    SendNotice(m_hWnd, EDITOR_NOTICE_ENDED, result);
}

GameWindow::CloseHold::CloseHold(GameWindow& window) : m_Window(window)
{
    ++m_Window.m_nCloseHolds;
}

GameWindow::CloseHold::~CloseHold()
{
    if (--m_Window.m_nCloseHolds > 0 || !m_Window.m_bCloseWaiting)
        return;
    m_Window.m_bCloseWaiting = false;
    PostMessageA(m_Window.m_hWnd, WM_CLOSE, 0, 0);
}

LRESULT GameWindow::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    m_hWnd = hwnd;
    if (IsRequest(msg))
        return HandleRequest(msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        m_bInitialized = 1;
        m_bEndNoticeSent = false;
        SetAbnormalEndNotice(TellEditorAbnormalEnd);
        return 0;
    case WM_DESTROY:
        ECLogWrite("WM_DESTROY");
        // Told while the window still is the object's: the editor knows its game by the window.
        if (g_bStartedByEditor)
            NotifyEditorEnd(GAME_END_NORMAL);
        m_hWnd = nullptr;
        SetMainWindow(nullptr);
        PostQuitMessage(0);
        return 0;
    case WM_MOVE: {
        RECT client;
        ::GetClientRect(hwnd, &client);
        ClientToScreen(hwnd, reinterpret_cast<POINT*>(&client.left));
        ClientToScreen(hwnd, reinterpret_cast<POINT*>(&client.right));
        g_DD.rcClientScreen = client;
        return 0;
    }
    case WM_SIZE:
        UpdateMetrics();
        return 0;
    case WM_PAINT: {
        if (DDIsD3D()) {
            // The device owns the client area and its last frame stays on screen: letting the
            // default handling erase it would leave the class's grey while the game sleeps
            // inactive (a test play with the editor in front), where nothing presents again.
            ValidateRect(hwnd, nullptr);
            return 0;
        }
        if (!DDIsDirectDraw())
            break;
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        if (g_bGameStarted)
            DDPaintWindow();
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_ACTIVATEAPP:
        g_bAppActive = int32_t(wParam);
        return 0;
    case WM_GETMINMAXINFO:
        GetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) != hwnd)
            DDRealizePalette();
        return 0;
    case WM_QUERYNEWPALETTE:
        DDRealizePalette();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT GameWindow::HandleRequest(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (s_bClosing) {
        Answer(0);
        g_bNameEntryDone = 1;
        return 0;
    }
    const CloseHold hold(*this);
    switch (msg) {
    case UM_NAMEENTRY:
        OnNameEntry();
        break;
    case UM_OPENSTAGE:
        OnOpenStage();
        break;
    case UM_OPENREPLAY:
        OnOpenReplay();
        break;
    case UM_SAVEREPLAY:
        OnSaveReplay(wParam);
        break;
    case UM_PLAYSOUND:
        OnPlaySound(wParam);
        break;
    case UM_PLAYBGM:
        OnPlayBgm(wParam, lParam);
        break;
    case UM_DEVICELOST:
        DDRestoreSurface();
        break;
    default:
        break;
    }
    return 0;
}

void GameWindow::OnClose()
{
    // A close sent while the threads are being stopped is the one already under way.
    if (s_bClosing)
        return;
    if (m_nCloseHolds > 0) {
        m_bCloseWaiting = true;
        return;
    }
    if (thPause.HasThread() && !m_bPauseEndAsked) {
        // The pause sequence ends first; the stage, finding its quit flag, closes again. A pause
        // thread that did not end by then is stopped with the others.
        m_bPauseEndAsked = true;
        ECLogWrite("WM_CLOSE thPause.m_hThread");
        if (g_pStageScene)
            g_pStageScene->m_bQuit = 1;
        PostThreadMessageA(thPause.GetThreadID(), WM_QUIT, 0, 0);
        return;
    }
    ECLogWrite("WM_CLOSE 成功！");
    g_Bgm.Stop();
    s_bClosing = true;
    if (ExitAllThreads())
        DestroyWindow(m_hWnd);
    else
        EndWithoutRelease();
    // Every thread has ended and the window is gone (or the process with them): no request can
    // come any more.
    s_bClosing = false;
    m_bPauseEndAsked = false;
}

void GameWindow::EndWithoutRelease()
{
    ReportLogPrintf("GameWindow : the game ends without its release");
    EndProcessWithoutRelease();
}

void GameWindow::OnNameEntry()
{
    // Allocated before the threads are held: a thread suspended inside the heap would block it.
    // The option scene edits the options' default name; a run's ranking entry edits the run's.
    std::string* name = g_nGameMode == kGameOptions ? &g_Option.m_strRankingName : &g_PlayState.m_strRankingName;
    NameEntryDialog* dialog = new (std::nothrow)
        NameEntryDialog(kNameEntryDialog, this, 1, &g_WndManager, name, g_DD.nWindowMode != 0);
    if (!dialog) {
        OutOfMemory();
        g_bNameEntryDone = 1;
        return;
    }
    DDSetDialogMode(1);
    SuspendAllThreads();
    dialog->DoModal(0);
    ResumeAllThreads();
    DDSetDialogMode(0);
    delete dialog;
    g_bNameEntryDone = 1;
}

void GameWindow::OnOpenStage()
{
    char path[kPathBuffer] = "";
    if (!ChooseFile(m_hWnd, path, "data\\stg4\\", "ステージファイルの選択", "StageFile ( *.stg4_*;*.rpl4_* )",
                    "*.stg4_*;*.rpl4_*")) {
        Answer(0);
        return;
    }
    if (!LoadStageDirect(path, 0)) {
        // The stage could not be read (its box was shown): the title stays, nothing is started.
        Answer(0);
        return;
    }
    Answer(1);
}

void GameWindow::OnOpenReplay()
{
    char path[kPathBuffer] = "";
    if (!ChooseFile(m_hWnd, path, "user_data\\rpl4", "リプレイファイルの選択", "ReplayFile ( *.rpl4_* )", "*.rpl4_*")) {
        Answer(0);
        return;
    }
    if (!LoadReplayFile(g_Replay, path, g_StageLoadBuffer, g_Stage, g_PlayState)) {
        ErrorBoxF("リプレイファイル %s の読み込みに失敗しました！", path);
        Answer(0);
        return;
    }
    // The stage's restarts read the replay again from the file it came from.
    g_StageLoadBuffer.m_strPath = path;
    g_StageLoadBuffer.m_bNumbered = 0;
    Answer(1);
}

void GameWindow::OnSaveReplay(WPARAM which)
{
    char path[kPathBuffer];
    if (!MakeReplayFileName(path, g_StageLoadBuffer.m_strPath.c_str())) {
        Answer(0);
        return;
    }
    cReplay& replay = which == 0 ? g_Replay : g_PrevReplay;
    cPlayState& start = which == 0 ? g_StageStartPlayState : g_PrevStageStartPlayState;
    if (!SaveReplayFile(replay, path, g_StageLoadBuffer, g_Stage, start)) {
        ErrorBoxF("リプレイファイル %s の保存に失敗しました！", path);
        Answer(0);
        return;
    }
    Answer(1);
}

void GameWindow::OnPlaySound(WPARAM slot)
{
    DS_Play(&g_Sounds.At(int(slot)), 0);
}

bool MusicRestarts(int slot, int sceneRequest, int prevScene)
{
    if (slot != kMusicStory)
        return true;
    const bool mapToMenu = sceneRequest == kSceneWorldMenu && prevScene == kSceneWorldMap;
    const bool menuToMap = sceneRequest == kSceneWorldMap && prevScene == kSceneWorldMenu;
    return !(mapToMenu || menuToMap);
}

namespace {

// The music request of a slot (the stage slot with its BGM entry), carried out on the front end.
void PlayMusicRequest(int slot, int stageBgmIndex)
{
    int index = 0;
    int loop = 0;
    if (slot == kMusicStage) {
        index = stageBgmIndex;
        loop = g_PlayState.m_bStageBgmLoop;
    } else {
        index = g_System.m_vBgmIndex.At(slot);
        loop = g_System.m_bbBgmLoop.At(slot);
    }
    const cEdBgm& entry = g_Database.m_vBgms.At(index);
    g_Bgm.SetFile(slot, entry.m_strPath.c_str());
    if (slot == kMusicStage && index == 0) {
        g_Bgm.Stop();
        return;
    }
    g_Bgm.Play(0, slot, loop, 0, MusicRestarts(slot, g_nSceneRequest, g_nPrevScene) ? 1 : 0);
}

// Music requests are carried out one at a time. Opening a MIDI device can wait in a way that
// serves messages sent to this window, so a game thread's next request may arrive while the
// front end is still making the last one's player; entered again there, it would lose track of
// a player and its callback thread. Such a request is kept, the latest one winning, and carried
// out once the running one has returned.
bool s_bPlayingMusic = false;
bool s_bMusicWaiting = false;
int s_nWaitingSlot = 0;
int s_nWaitingStageBgm = 0;

} // namespace

void GameWindow::OnPlayBgm(WPARAM wParam, LPARAM lParam)
{
    if (s_bPlayingMusic) {
        s_bMusicWaiting = true;
        s_nWaitingSlot = int(wParam);
        s_nWaitingStageBgm = int(lParam);
        return;
    }
    s_bPlayingMusic = true;
    PlayMusicRequest(int(wParam), int(lParam));
    while (s_bMusicWaiting) {
        s_bMusicWaiting = false;
        PlayMusicRequest(s_nWaitingSlot, s_nWaitingStageBgm);
    }
    s_bPlayingMusic = false;
}

void SuspendAllThreads()
{
    for (const NamedThread& thread : kThreadOrder)
        thread.pThread->Suspend();
}

void ResumeAllThreads()
{
    for (const NamedThread& thread : kThreadOrder)
        thread.pThread->Resume();
}

namespace {

// Names each thread that still runs in the report log.
void ReportRunningThreads()
{
    for (const NamedThread& thread : kThreadOrder)
        if (thread.pThread->IsRunning())
            ReportLogPrintf("GameWindow : %s did not end within %lu ms", thread.szName, kExitWaitMs);
}

} // namespace

bool ExitAllThreads()
{
    cThread* threads[std::size(kThreadOrder)];
    for (size_t i = 0; i < std::size(kThreadOrder); ++i)
        threads[i] = kThreadOrder[i].pThread;
    if (!ExitThreads(threads, std::size(threads))) {
        ReportRunningThreads();
        return false;
    }
    ECLogWrite("thGame.Exit()");
    return true;
}
