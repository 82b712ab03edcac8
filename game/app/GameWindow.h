// GameWindow: the main window of the game, which serves the requests of the game threads and
// stops them when the game closes.
#pragma once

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
    // The procedure registered for the window class; it hands every message to HandleMessage of
    // g_GameWindow.
    static LRESULT CALLBACK GameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // EditorNotice to the editor's frame window, when one exists: started (1), or ended with
    // GAME_END_NORMAL or GAME_END_INITFAILED.
    void NotifyEditorStart();
    void NotifyEditorEnd(int32_t result);

private:
    void OnClose();
    void OnNameEntry();
    void OnOpenStage();
    void OnOpenReplay();
    void OnSaveReplay(WPARAM which);
    void OnPlaySound(WPARAM slot);
    void OnPlayBgm(WPARAM slot, LPARAM bgmIndex);
};

extern GameWindow& g_GameWindow;

// Set once the start-up has succeeded; the main thread writes it before any game thread runs.
extern int32_t g_bGameStarted;
// wParam of the last WM_ACTIVATEAPP; the frame loop idles while it is 0.
extern std::atomic<int32_t> g_bAppActive;

// SuspendThread / ResumeThread on thGame, thPause, thRanking and thLoader, in this order.
void SuspendAllThreads();
void ResumeAllThreads();
// Stops the four game threads: thLoader, thPause, thRanking, thGame in this order, each resumed,
// asked to quit and terminated when it has not ended after about 200 ms.
void ExitAllThreads();

// Whether a music request restarts the music of its slot: the story music (slot 1) carries on
// between the world map and the world menu; every other change starts the slot afresh.
bool MusicRestarts(int slot, int sceneRequest, int prevScene);
