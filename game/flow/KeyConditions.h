// Key conditions: matching a flow's key sequence against a player's key history.
#pragma once

#include "game/platform/Input.h"

// The first direction slot (0..9) whose newest history run is pressed; 0 when none.
int FirstPressedDirection(const cCheckedVector<InputHistory>& history);
