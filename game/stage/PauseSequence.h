// PauseSequence: the request for the blocking in-stage sequence that the pause thread runs.
#pragma once

// Modes of a pause sequence, the same for every sequence that a command or the stage starts:
// 0 the game wait (timed, no key), 1 message, 2 effect, 3 picture, 4 extra life.
enum PauseMode {
    PAUSE_GAME_WAIT = 0,   // timed, no key
    PAUSE_MESSAGE = 1,
    PAUSE_EFFECT = 2,
    PAUSE_PICTURE = 3,
    PAUSE_EXTRA_LIFE = 4,
};

// Written by Set on the stage thread just before the pause thread starts; read and counted down
// only by the pause thread while the stage thread waits for it.
struct PauseSequence {
    // Stores the request; a message that waits for the key without chaining to the previous one
    // first shows 10 frames in which no key is accepted.
    void Set(int mode, int waitKey, int frames, int chain);
    // One frame of the sequence: a pending delay counts down; a sequence waiting for the key ends
    // when advancePressed (the advance key newly pressed) is set; a timed one counts its frames
    // down and ends when they fall below 0. Gives 1 when the sequence has ended this frame.
    int Advance(int advancePressed);

    int m_nMode = 0;      // PauseMode
    int m_nDelay = 0;     // frames shown before a key press is accepted
    int m_bWaitKey = 0;   // ends on a key press (else after m_nFrames)
    int m_nFrames = 0;    // frames to run when not waiting for a key
};
