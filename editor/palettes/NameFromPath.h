// The name a database record takes from its file ("ファイル名と同じ"): the file name without its
// folder and extension, within the 12-character limit of a name. No window calls.
#pragma once

#include <string>

// A name edit holds at most this many characters (a double-byte character counts as one).
constexpr int kDatabaseNameLength = 12;

// The file name after the last backslash (the trail byte of a Shift-JIS character is no
// separator), up to its last dot, cut to the name length on a character boundary. False, name
// unchanged, when the file name has no dot.
bool NameFromPath(const std::string& path, std::string& name);
