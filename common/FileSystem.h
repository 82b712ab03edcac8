// The file-system seam: every file operation of the portable units goes through one object,
// whose native side the build picks (FileSystemWin32.cpp or FileSystemPosix.cpp) and which a
// test can replace by a double that fails or stops at a chosen step.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Paths are Shift-JIS, relative to the current directory (the project folder) or absolute, and
// use '\' as the separator as the project's files store them; the POSIX side reads each
// separator as '/' (NativePath). A trail byte equal to '\' is never a separator.
enum class PathKind {
    Missing,  // nothing of that name, or the path cannot be examined
    File,
    Folder,
};

// The outcome of a move (MoveReplacing).
enum class MoveResult {
    Moved,
    HeldOpen,  // another program holds a file open: the same move may succeed a moment later
    Failed,    // anything else: a missing source, a target that is a folder or read-only, ...
};

class cFileSystem {
public:
    virtual ~cFileSystem() = default;

    virtual PathKind Kind(const char* path) = 0;
    // A file with the read-only attribute (POSIX: without write permission for its owner).
    virtual bool IsReadOnly(const char* path) = 0;
    // Creates one folder; false when it exists already or cannot be created.
    virtual bool MakeFolder(const char* path) = 0;
    // Deletes a file; never a folder.
    virtual bool RemoveFile(const char* path) = 0;
    // Moves the file `from` to `to` in one step, replacing a file already there; written through
    // to the disk before it returns. Across drives Windows copies and then deletes the source.
    // When another program holds one of the files open (a virus scanner, an indexer, the other
    // program of the kit reading it), Windows refuses the replace for as long as it does: the
    // move is tried again after growing waits, ten tries in about two seconds, so the calling
    // thread may block that long. Anything but Moved leaves both files as they were.
    MoveResult MoveReplacing(const char* from, const char* to);
    // One try of MoveReplacing, without waiting.
    virtual MoveResult MoveReplacingOnce(const char* from, const char* to) = 0;
    // Blocks the calling thread for about this long before a move is tried again.
    virtual void Wait(int milliseconds);
    // Appends "folder\name" for every name matching "folder\*.extension" (the extension may hold
    // wildcards, letter case is ignored), in the order the system lists them. False when nothing
    // matches.
    virtual bool ListFiles(std::vector<std::string>& list, const char* folder, const char* extension) = 0;
    // Copies the folder `from` with everything below it to `to` (a new folder: afterwards `to`
    // holds what `from` holds). False when the copy failed or did not make `to` that copy; what
    // it made may be left behind.
    virtual bool CopyFolderTree(const char* from, const char* to) = 0;
    // Deletes a folder with everything below it (not into a recycle bin).
    virtual bool RemoveFolderTree(const char* path) = 0;

    // Binary streams: OpenRead reads an existing file, OpenWrite creates or empties one. Null
    // when the file cannot be opened. Every stream opened here is closed with Close.
    virtual FILE* OpenRead(const char* path) = 0;
    virtual FILE* OpenWrite(const char* path) = 0;
    // Writes all size bytes; false when fewer went. (Both sides: the C library's.)
    virtual bool Write(FILE* file, const void* data, size_t size);
    // Pushes everything written so far to the disk: the C library's buffer, then the system's.
    virtual bool Flush(FILE* file) = 0;
    // Closes the stream; false when it could not write what it still held. The stream is gone
    // either way. (Both sides: the C library's.)
    virtual bool Close(FILE* file);
};

// Windows builds only (FileSystemWin32.cpp): whether a move that failed with this system error
// (GetLastError), onto a target with these attributes (INVALID_FILE_ATTRIBUTES when it cannot be
// examined), failed because another program holds a file open.
bool IsHeldOpenFailure(unsigned long error, unsigned long targetAttributes);

// The path as the system's own calls take it: unchanged on Windows, with '/' for every
// separator on POSIX. For the few callers that reach files past the seam (tests' file helpers).
std::string NativePath(const char* path);

// The side of the platform the program runs on.
cFileSystem& NativeFileSystem();
// The installed file system: the native one unless a test installed a double.
cFileSystem& FileSystem();
// Installs a double (not owned; it must outlive its installation); null puts the native side
// back. Only while no other thread uses files.
void SetFileSystem(cFileSystem* fileSystem);
