// Path helpers: relative and absolute paths, taking paths apart, file listing, numbered files.
// Paths are Shift-JIS of at most 259 bytes; a trail byte equal to a backslash is never a
// separator. Buffers named `out` or `path` hold 260 bytes unless a size is given. The string
// forms copy into a 260-byte buffer, run the buffer form and assign the result back.
#pragma once

#include <string>
#include <vector>

constexpr unsigned kMaxPath = 260;

// Keeps the part after the last separator; unchanged without one.
void GetFileNamePart(char* path);
void GetFileNamePart(std::string& path);

// Cuts the path after its last separator, which stays ("a\b\c.txt" -> "a\b\"). A bare name
// has no folder part and becomes empty.
void CutToDirectory(char* path);

// Copies path to out and replaces what follows the last dot of the file-name part by extension
// (null removes the dot too). False, with the unchanged copy, without a dot.
bool ChangeExtension(char* out, const char* path, const char* extension);

// Removes the last dot of the file-name part and what follows; false (unchanged) without one.
bool RemoveExtension(char* path);
bool RemoveExtension(std::string& path);

// The text after the last dot of the file-name part; false (out empty) without one.
bool GetExtension(char* out, const char* path);

// True when the path's extension equals `extension` exactly (case-sensitive).
bool IsExtension(const char* path, const char* extension);

// Finds the newest numbered copy of a file: `path` with its extension replaced by `extension`,
// then "_NNN" with NNN tried from 999 down to 000. Writes it to out and gives true.
bool FindLastNumberedFile(char* out, const char* path, const char* extension);

// "name.ext" -> "name_ab.ext" with the digits a and b (0-9) before the last dot of the file
// name. False (out = the unchanged copy) without a dot, or with an extension of 32 bytes or more.
bool MakeNumberedFileName(char* out, const char* path, int a, int b);

// The path with every separator ('\' or '/', never a trail byte) replaced by `separator`.
std::string WithSeparator(const char* path, char separator);

// True when a file or folder of that name exists (through the file-system seam).
bool PathExists(const char* path);

// Appends "folder\name" for every name that matches "folder\*.extension", in the order the
// system lists them (the extension may hold wildcards). False when nothing matches. Through the
// file-system seam.
bool ListFiles(std::vector<std::string>& list, const char* folder, const char* extension);

// Windows builds only (PathsWin32.cpp): they ask the system how paths resolve.
// Rewrites an absolute path relative to the current directory (".\name" for a file inside it);
// a relative path stays as it is (true). False, path unchanged, when the current directory
// cannot be read or no relative path exists (another drive).
bool ToRelativePath(char* path);
bool ToRelativePath(std::string& path);

// Replaces a relative path by its full form against the current directory; an absolute path
// stays. False only when the full path cannot be built.
bool ToAbsolutePath(char* path);
