// The sample project's music: a stage tune and a title tune, eight looping bars each, rendered as
// Ogg Vorbis files for the Ogg player, and the stage tune once more as a Standard MIDI File for
// the MIDI path.
#pragma once

#include <string>

// A tune file and the name of its Bgm database entry.
struct TuneFile {
    const char* name;
    const char* path;
};

// The Bgm database's entries from entry 1 on, in this order.
enum SampleTune { kTuneStageOgg, kTuneTitleOgg, kTuneStageMidi, kSampleTuneCount };
const TuneFile& TuneFileAt(SampleTune tune);

// Writes the tune files into the output folder; false when one could not be written.
bool WriteTune(const std::string& folder);
