// What saving a stage of an older data version again does with its old file: move it aside,
// keep it or delete it, but only once the new file is known to be whole.
#pragma once

// The folder old stage files are moved into, relative to the project folder.
extern const char* const kOldStageFolder;

// True when path holds a whole stage file of the current data version: it reads completely and
// ends with the end marker.
bool IsWholeStageFile(const char* path);

// Applies OldStagePolicy to oldPath after the stage was saved to newPath. Nothing happens to the
// old file unless newPath is a whole stage file; a move never replaces a file of the same name in
// oldFolder (created when missing). Gives 1 when the policy was carried out, 0 when the old file
// was left where it is for any reason.
int ApplyOldStagePolicy(int policy, const char* oldPath, const char* newPath, const char* oldFolder);
