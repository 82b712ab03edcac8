// The generator of the sample project that ships in project/.
#pragma once

#include <string>

// Writes the whole sample project into `folder`: the data files in default\ (the programs copy
// them to data\ on their first start), the game's System.ini, the pictures in bmp\ and the
// editor's toolbar strips in e_bmp\, the sounds in wave\ and the music in bgm\. Every run writes
// the same bytes. Files already in the folder are replaced; files the generator does not write
// are left alone. False, with the reason on stderr, when anything could not be built or written.
// Sets the data version to the current one, and uses the records' other process-wide state
// (installed palettes, options, database sizes, the bad-index handler) while it runs, putting it
// back before it returns. Main thread only.
bool GenerateSampleProject(const std::string& folder);
