// A file system for tests: it passes every call to the native side, numbers the steps that
// change files, and can make one fail or stop there as a crash would.
#pragma once

#include "common/FileSystem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Installs itself for its lifetime (one at a time). The steps it numbers, from 0: opening for
// writing, each write, flush, close of a stream opened for writing, each try of a move, and
// remove. Queries (Kind, IsReadOnly, listing), folders and reading pass through unnumbered;
// waits are only noted (Waits).
class cFileSystemDouble : public cFileSystem {
public:
    cFileSystemDouble();
    ~cFileSystemDouble() override;
    cFileSystemDouble(const cFileSystemDouble&) = delete;
    cFileSystemDouble& operator=(const cFileSystemDouble&) = delete;

    // The process stops just before step `step` (it is never made) or just after it: from then
    // on every step is refused and has no effect. A stream still open is closed the way a dying
    // process loses it: what the C library still buffered never reaches the file.
    void StopAt(int step, bool after);
    // The disk holds only this many more bytes: the write that crosses the limit moves the
    // bytes up to it and fails, as do the writes after it (a full disk, a file size limit).
    void LimitBytes(uint64_t bytes);
    // Creating, moving and removing files in this folder fails, as in a folder the user may not
    // write to (an administrator may write to any folder, so tests cannot make one for real).
    void LockFolder(const std::string& folder);
    // Windows rules on every platform: a file that is read-only or held open cannot be opened
    // for writing, replaced or removed. A move refused because a file is held open through this
    // double says HeldOpen.
    void UseWindowsRules() { m_bWindowsRules = true; }
    // Another program holds `path` open for the next `moves` tries to move it or onto it: each
    // is a step that changes nothing and says HeldOpen (on every platform).
    void HoldOpen(const std::string& path, int moves);

    int Steps() const { return m_nSteps; }
    bool Stopped() const { return m_bStopped; }
    // One line a step: "open x", "write x", "flush x", "close x", "move x > y", "remove x".
    const std::vector<std::string>& Log() const { return m_vLog; }
    // The waits asked for between tries of a move, in milliseconds; none of them waits.
    const std::vector<int>& Waits() const { return m_vWaits; }

    PathKind Kind(const char* path) override;
    bool IsReadOnly(const char* path) override;
    bool MakeFolder(const char* path) override;
    bool RemoveFile(const char* path) override;
    MoveResult MoveReplacingOnce(const char* from, const char* to) override;
    void Wait(int milliseconds) override;
    bool ListFiles(std::vector<std::string>& list, const char* folder, const char* extension) override;
    bool CopyFolderTree(const char* from, const char* to) override;
    bool RemoveFolderTree(const char* path) override;
    FILE* OpenRead(const char* path) override;
    FILE* OpenWrite(const char* path) override;
    bool Write(FILE* file, const void* data, size_t size) override;
    bool Flush(FILE* file) override;
    bool Close(FILE* file) override;

private:
    // Numbers a step and says whether it may be made; End marks it made.
    bool Begin(const std::string& what);
    void End();
    bool IsLocked(const char* path) const;
    bool IsHeld(const char* path) const;
    bool RefusedByRules(const char* path);
    // Counts down the held tries of both paths; true when either is still held.
    bool HeldByOther(const char* from, const char* to);
    std::string PathOf(FILE* file) const;

    cFileSystem& m_Native;
    int m_nSteps = 0;
    int m_nStopStep = -1;
    bool m_bStopAfter = false;
    bool m_bStopped = false;
    bool m_bLimited = false;
    uint64_t m_nBytesLeft = 0;
    bool m_bWindowsRules = false;
    std::string m_strLocked;
    std::map<std::string, int> m_vHeldMoves;  // native path → tries still refused
    std::vector<int> m_vWaits;
    struct OpenFile {
        std::string m_strPath;
        bool m_bWriting;
    };
    std::map<FILE*, OpenFile> m_vOpen;
    std::vector<std::string> m_vLog;
};
