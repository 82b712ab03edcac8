// Key conditions: matching a flow's key sequence against a player's run-length key histories.
#pragma once

#include "game/platform/Input.h"

#include <cstdint>

class cEdKeyCond;

constexpr int kKeySlotCount = 19;  // 10 direction slots, then 9 button slots

// The history of key slot 0..18 (0..9 directions, 10..18 buttons) of one player.
const InputHistory& KeySlotHistory(const cInput& input, int slot);

// A point in the past of every slot's history: the run holding it and how many frames of that
// run lie at or before it (1..run length). At the present every slot is at run 0 with its whole
// length. Local to one match.
struct KeyHistoryWindow {
    int nRun[kKeySlotCount] = {};
    int nFrames[kKeySlotCount] = {};
};
KeyHistoryWindow KeyWindowAtPresent(const cInput& input);
// Moves the window by delta frames (negative: into the past). Never past run 0 toward the
// present; a move beyond the oldest run stops there with no frame left to match.
void ShiftKeyWindow(KeyHistoryWindow& window, const cInput& input, int delta);

// One slot against a run seen f frames into it: "押" needs a pressed run with f in the hold
// range (or f ≥ 1 with the any-length flag), "離" a released run with f ≥ 1.
int MatchKeySlot(const InputRun& run, int f, const cEdKeyCond& step, uint8_t state);
// One step at the window, by its combine mode; hold gets the frames that the step was held for
// (mode 0 the smallest of the matched slots, 1 the largest, 2 the last). mirrorLeft: the
// character faces left and the step's mirror flag swaps the left and right direction slots.
int MatchKeyStep(const cEdKeyCond& step, const KeyHistoryWindow& window, const cInput& input, int mirrorLeft,
                 int& hold);
// The whole sequence, its last step now, each earlier step within `slack` frames before the
// next one. steps may hold null entries only if the caller checks them first.
int MatchKeySequence(const cCheckedVector<cEdKeyCond*>& steps, int slack, const cInput& input, int mirrorLeft);

// The first direction slot (0..9) whose newest history run is pressed; 0 when none.
int FirstPressedDirection(const cCheckedVector<InputHistory>& history);
// The step's keys in their newest runs only (no hold times, no mirror): the variable jump's test
// whether the keys of its flow are still held.
int CheckKeyState(const cInput& input, const cEdKeyCond& step);
