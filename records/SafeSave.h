// Saving data files so that a failed or broken-off save loses nothing: each file is written whole
// to its own temporary file beside it and pushed to the disk, and only then moved over the old
// file in one step. Every file operation goes through the file-system seam.
#pragma once

#include "records/DataFile.h"

#include <cstdint>
#include <string>
#include <vector>

// The temporary file of a data file: the same path with the last character of the file name
// replaced by '~' ('#' when it is '~' already; a double-byte character by two of them). It is
// exactly as long as the path, so a save can write every path a loader can open. Empty when
// the path has no file name.
std::string TemporaryPathFor(const char* path);

// The saves of several data files as one unit, as far as files allow. Write writes and checks
// the temporary file of each; Commit then replaces the old files, but only when every Write
// succeeded, so a failure while writing leaves every old file as it was. Each file is replaced
// in one step: at any moment each path holds its whole old file or its whole new one. A save
// touches nothing but its targets and their temporary files, and every failure is written to
// the report log with the path.
class cDataFileSaves {
public:
    cDataFileSaves() = default;
    // Removes the temporary files of a set that was not committed.
    ~cDataFileSaves();
    cDataFileSaves(const cDataFileSaves&) = delete;
    cDataFileSaves& operator=(const cDataFileSaves&) = delete;

    // Refuses a path that the loaders do not accept (IsDataFilePath), a target that is a folder
    // or read-only, and a temporary name that a folder holds. Otherwise writes the temporary
    // file: the version word, then `write` (given the open file, 1 on success), pushed to the
    // disk and closed. 0 when refused or when anything failed; the temporary is then removed.
    template <typename WriteFn>
    int Write(const char* path, WriteFn write);
    // The same for a file of another kind (a picture): its bytes as they are, without the
    // version word.
    int WriteBytes(const char* path, const std::vector<uint8_t>& bytes);

    // When every Write succeeded, moves each temporary file over its target, in the order
    // written; a replace that fails leaves that target old (its temporary is removed) and the
    // others are still replaced. A target that another program holds open is tried again for
    // about two seconds (MoveReplacing) before it fails. When a Write failed, removes every
    // temporary and replaces nothing. 1 when every file was written and replaced.
    int Commit();

    // The paths that failed, in the order they failed.
    const std::vector<std::string>& FailedPaths() const { return m_vFailed; }

private:
    struct Pending {
        std::string m_strPath;
        std::string m_strTemporary;
    };

    // The checks and the opening of the temporary file; null (the failure noted) when refused.
    FILE* Begin(const char* path, bool versionWord = true);
    // Pushes the temporary file to the disk and closes it; a failure removes it.
    int Finish(FILE* file, int written);
    int Fail(const std::string& path, const char* why);
    void RemoveTemporaries();

    std::vector<Pending> m_vPending;  // written temporaries, in order; the last one may be open
    std::vector<std::string> m_vFailed;
};

template <typename WriteFn>
int cDataFileSaves::Write(const char* path, WriteFn write)
{
    FILE* file = Begin(path);
    if (!file)
        return 0;
    return Finish(file, write(file));
}

// Saves one file of another kind through cDataFileSaves: 1 when the new file replaced the old one.
int SaveFileBytesSafely(const char* path, const std::vector<uint8_t>& bytes);

// Saves one data file through cDataFileSaves: 1 when the new file replaced the old one.
template <typename WriteFn>
int SaveDataFileSafely(const char* path, WriteFn write)
{
    cDataFileSaves save;
    save.Write(path, write);
    return save.Commit();
}
