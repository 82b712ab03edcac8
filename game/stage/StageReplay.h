// The replay side of the stage's frame: recording player 1's input, feeding a replay back, and
// the F1 / F2 keys that save the current or the previous attempt.
#pragma once

class cInput;

// Replays are recorded and F1 / F2 save them while the System data allows the replay keys and
// no replay is played back.
int IsReplayRecording();

// Appends the frame's final input (directions and buttons) to g_Replay while recording.
void RecordFrameInput(const cInput& input);
// Game mode 4: the frame's input becomes the next recorded one (with its direction number).
// 0 once the recording is exhausted (the input is then left cleared).
int PlayBackFrameInput(cInput& input);

// Once per frame of the stage's states. Outside replay playback and with the replay keys
// allowed, a new press of F1 saves g_Replay and one of F2 g_PrevReplay: system sound 1, the
// save request (UM_SAVEREPLAY, wParam 0 or 1) sent to the main window and waited for; 1 then
// (the caller skips the rest of the frame), whether or not a file was written. A recording with
// nothing in it gives the error sound instead, at most once in 60 calls. Stage thread only.
int HandleReplayKeys();
