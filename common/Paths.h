// Path helpers: relative and absolute paths, taking paths apart, numbered files.
// Paths are Shift-JIS; a trail byte equal to a backslash is never a separator.
#pragma once

// Finds the newest numbered copy of a file: `path` with its extension replaced by `extension`,
// then "_NNN" with NNN tried from 999 down to 000. Writes it to out (260 bytes) and gives true.
bool FindLastNumberedFile(char* out, const char* path, const char* extension);

// Copies path to out (260 bytes) and replaces what follows the last dot of the file-name part
// by extension (null removes the dot too). False, with the unchanged copy, without a dot.
bool ChangeExtension(char* out, const char* path, const char* extension);

// True when a file or folder of that name exists.
bool PathExists(const char* path);
