// cEditorFrame: the editor's invisible top-level window: it owns the taskbar button and the
// stage edit window, follows the activation of the editor, folds and unfolds the editor as a
// whole, takes the game's notices and rebuilds the stage edit window on request.
#pragma once

#include "common/EditorNotice.h"
#include "common/WndClass.h"

class cStageEditWindow;

// The frame's window class and title: the names the game finds the editor by.
constexpr const char* kEditorFrameClass = kEditorNoticeClass;
constexpr const char* kEditorFrameTitle = kEditorNoticeTitle;

// One instance, g_EditorFrame; its window is created by the start-up (with the object as the
// creation parameter of WND_CLASS::CommonWndProc), not by construction. Destroying the window
// ends the program. UI thread only.
class cEditorFrame : public WND_CLASS {
public:
    cEditorFrame() = default;
    // Deletes the stage edit window (its window with it).
    ~cEditorFrame() override;

    // Binds the object to no resource, parent or window manager; called once the window exists.
    void Init();
    // Replaces the held stage edit window by a new one (dialog 104) and shows it; on failure
    // none is held.
    void CreateEditWindow();
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // EditorNotice: the end notice of the watched game (sender, a window of its process) ends the
    // test play (EndTestPlay); any other notice changes nothing. An end with GAME_END_ABNORMAL is
    // reported too, once the notice has returned (ReportAbnormalGameEnd on UM_TESTPLAY_ABNORMAL).
    void OnGameNotice(WPARAM sender, const COPYDATASTRUCT* data);
    // The game of the test play ended abnormally: a report-log line and a warning box that points
    // to the game's report log.
    void ReportAbnormalGameEnd();
    // UM_TESTPLAY_ENDED: a game that ended without its notice ends the test play all the same, and
    // one that ended with the exit status of an abnormal end (kExitThreadNotEnded) is reported.
    void OnGameProcessEnded(WPARAM watch);
    // Empties the undo history of the stage, activates the stage edit window, stops watching the
    // game's process and clears g_bTestPlayRunning.
    void EndTestPlay();
    // A new stage edit window (and tool windows) for the state of g_EditState: the stage's file,
    // its open and modified flags and the common palette's modified flag survive; the layer,
    // tool and pattern choices return to their start values.
    void RebuildEditWindow(int mode);
    void RestoreFromMinimize();
    cStageEditWindow* EditWindow() { return m_lpEditWindow; }

    // The close that follows a fault: says so, offers to save a changed stage under a new name
    // (never over its own file), then ends the editor. Runs once.
    void CloseAfterFault();

private:
    void OnActivateApp(WPARAM active, LPARAM threadId);
    bool SaveRescueCopy();

    cStageEditWindow* m_lpEditWindow = nullptr;
    int m_bClosing = 0;
};
