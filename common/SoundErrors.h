// How the music and sound units show an error box and report a failed allocation. The program
// installs its message-box functions at start-up; until then both only write the report log.
#pragma once

using SoundErrorBoxFn = void (*)(const char* text);
using SoundOutOfMemoryFn = void (*)();

// Either may be null for the report-log default.
void SetSoundErrorHandlers(SoundErrorBoxFn errorBox, SoundOutOfMemoryFn outOfMemory);

void SoundErrorBox(const char* text);
void SoundOutOfMemory();
