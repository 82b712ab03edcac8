// Doubles of the sound requests, until the unit that builds them replaces this file.
#pragma once

#include <vector>

// The numbers asked for, in order; tests clear them.
extern std::vector<int> g_DoubleSystemSounds;
extern std::vector<int> g_DoubleUserSounds;
