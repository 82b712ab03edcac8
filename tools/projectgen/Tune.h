// The sample project's music: one short looping tune, written as a Standard MIDI File.
#pragma once

#include <string>

// Where the tune lies; the editor's music slot starts on this file.
extern const char* const kTunePath;
// The name of its Bgm database entry.
extern const char* const kTuneName;

// Writes the tune into the output folder; false when it could not be written.
bool WriteTune(const std::string& folder);
