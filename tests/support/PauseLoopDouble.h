// The double of the pause loop, until the unit that builds it replaces G08PauseDoubles.cpp.
#pragma once

#include "game/stage/PauseSequence.h"

#include <vector>

// Every sequence the double ran, as it was requested; tests clear it. The double runs a sequence
// to its end without drawing, a key-wait one ending on its first frame that accepts a key.
extern std::vector<PauseSequence> g_DoublePauseRuns;
