// The notices the game sends to the editor's frame window (WM_COPYDATA) when a test play starts
// and ends: the protocol both programs keep.
#pragma once

// The editor's frame window is found by this class and title.
constexpr const char* kEditorNoticeClass = "Tarvell4_Editor";
constexpr const char* kEditorNoticeTitle = "Tarvell4";

// dwData of the COPYDATASTRUCT; lpData points to one int32 (cbData 4). wParam is the game's window:
// the editor takes an end notice only from a window of the process it started.
enum EditorNoticeKind { EDITOR_NOTICE_ENDED = 0, EDITOR_NOTICE_STARTED = 1 };
// The int32 of an end notice. GAME_END_ABNORMAL: the game ended without its release because one
// of its threads did not stop (base/ThreadStop.h); its report log names the thread.
enum GameEndKind { GAME_END_INITFAILED = 0, GAME_END_NORMAL = 1, GAME_END_ABNORMAL = 2 };

// The longest the game waits for the editor to take a notice. The editor's handler does a few
// milliseconds of work; a window that takes no message for 5 s is the one the system itself counts
// as hung. The game waits no longer, so an editor that hangs delays the game's start or end by at
// most this: the end, the one way out of a game whose thread does not stop, always comes. A notice
// not taken in time is not repeated; the editor learns of the end from the game's process as well.
constexpr unsigned kEditorNoticeWaitMs = 5000;
