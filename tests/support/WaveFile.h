// A WAVE file made in memory for sound tests: a 440 Hz tone, 22050 Hz, 8-bit, mono.
#pragma once

#include "tests/support/TempDir.h"

// formatTag 1 is plain PCM; other tags make files the loaders must refuse.
Bytes ToneWave(double seconds, uint16_t formatTag = 1);
