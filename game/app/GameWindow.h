// GameWindow: the main window of the game, which serves the requests of the game threads and
// stops them when the game closes.
#pragma once

#include "base/ThreadStop.h"
#include "common/WndClass.h"

#include <atomic>
#include <cstdint>

// The window class of the game.
extern const char* const kGameWindowClass;

// One instance, g_GameWindow; its window is created by the entry point. Every message is handled
// on the main thread, which also runs every dialog and every sound and music call; the game
// threads ask for them with SendMessage (MainWindowRequests.h) and wait.
class GameWindow : public WND_CLASS {
public:
    // While one lives, a WM_CLOSE is kept and carried out (posted again) once the last one has
    // ended: the start-up and a request being served own what a close releases and stops, so a
    // close in their midst would pull it from under them. Main thread only.
    class CloseHold {
    public:
        explicit CloseHold(GameWindow& window);
        ~CloseHold();
        CloseHold(const CloseHold&) = delete;
        CloseHold& operator=(const CloseHold&) = delete;

    private:
        GameWindow& m_Window;
    };

    // The procedure registered for the window class; it hands every message to HandleMessage of
    // g_GameWindow.
    static LRESULT CALLBACK GameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // EditorNotice to the editor's frame window, when one exists: started (1), or ended with
    // GAME_END_NORMAL, GAME_END_INITFAILED or GAME_END_ABNORMAL, with the window as wParam (the
    // editor takes an end only from the process it started). Waits for the editor at most
    // kEditorNoticeWaitMs (common/EditorNotice.h), taking the messages sent to this thread
    // meanwhile; a notice not taken by then is written to the report log and not repeated. Only
    // the first end notice of a window is sent, from whichever thread it comes.
    void NotifyEditorStart();
    void NotifyEditorEnd(int32_t result);

private:
    LRESULT HandleRequest(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnClose();
    void OnNameEntry();
    void OnOpenStage();
    void OnOpenReplay();
    void OnSaveReplay(WPARAM which);
    void OnPlaySound(WPARAM slot);
    void OnPlayBgm(WPARAM slot, LPARAM bgmIndex);
    // A game thread did not end: what the release would need may be held by it, so the process
    // ends here without its release, as an abnormal end: the exit status is kExitThreadNotEnded
    // (EndProcessWithoutRelease) and, as for every such end of the game once its window was
    // created, the editor is told GAME_END_ABNORMAL first, unless an end was told already.
    // Returns only when a test installed an end that returns.
    void EndWithoutRelease();

    int m_nCloseHolds = 0;
    bool m_bCloseWaiting = false;
    bool m_bPauseEndAsked = false;  // a close only ended the pause sequence: the next one goes on
    std::atomic<bool> m_bEndNoticeSent{false};  // an end notice was sent since the window's creation
};

extern GameWindow& g_GameWindow;

// Set once the start-up has succeeded; the main thread writes it before any game thread runs.
extern int32_t g_bGameStarted;
// wParam of the last WM_ACTIVATEAPP; the frame loop idles while it is 0.
extern std::atomic<int32_t> g_bAppActive;

// True from the moment the window begins to stop the game threads until it is destroyed: a long
// step of a game thread (a picture load) stops early then. Any thread may ask.
bool GameCloseUnderWay();

// SuspendThread / ResumeThread on thGame, thPause, thRanking and thLoader, in this order.
void SuspendAllThreads();
void ResumeAllThreads();
// Stops the four game threads together by the stop policy of every thread (base/ThreadStop.h,
// ExitThreads): each is resumed and asked to quit, and the main thread waits until every one has
// ended by itself, serving the requests they send meanwhile. None is ever cut off: a thread
// terminated inside a frame leaves the locks it held (the heap's, the display's, the fonts') taken,
// and the release that follows would hang or crash on them. A frame ends within its own time and a
// load is never cut off, so all end promptly; false when one still runs after kExitWaitMs, each
// such thread then named in the report log.
bool ExitAllThreads();
constexpr unsigned long kExitWaitMs = static_cast<unsigned long>(kThreadStopWaitMs);

// Whether a music request restarts the music of its slot: the story music (slot 1) carries on
// between the world map and the world menu; every other change starts the slot afresh.
bool MusicRestarts(int slot, int sceneRequest, int prevScene);
