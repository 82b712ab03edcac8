// File-name checks of the music and sound units.
#pragma once

// The text after the last dot of the whole path (a dot of a folder counts), or null without a
// dot or for a null path. Points into path.
const char* FindExtension(const char* path);
