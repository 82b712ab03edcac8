// The POSIX side of the file-system seam, for the host build: '\' separators become '/'.
#include "common/FileSystem.h"

#include "common/Paths.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Carries out the file operations with POSIX calls and std::filesystem. Paths arrive with '\'
// separators and are converted just before a system call, while listed names go back out with '\'
// so they can be passed in again. The object holds no state between calls, and failures come back
// as plain results, without a reason.
bool Stat(const char* path, struct stat& info) { return stat(NativePath(path).c_str(), &info) == 0; }

// A folder named with or without its final separator.
fs::path FolderPath(const char* path)
{
    std::string native = NativePath(path);
    // Stops at one character so that the root "/" survives; "data\default\" becomes
    // "data/default".
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return native;
}

class cPosixFileSystem : public cFileSystem {
public:
    PathKind Kind(const char* path) override
    {
        struct stat info;
        if (!Stat(path, info))
            return PathKind::Missing;
        // Anything that exists and is no folder counts as a file; links are followed, so a link to
        // a missing target is Missing.
        return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::File;
    }

    bool IsReadOnly(const char* path) override
    {
        struct stat info;
        return Stat(path, info) && !S_ISDIR(info.st_mode) && !(info.st_mode & S_IWUSR);
    }

    bool MakeFolder(const char* path) override { return mkdir(NativePath(path).c_str(), 0777) == 0; }

    bool RemoveFile(const char* path) override
    {
        return Kind(path) == PathKind::File && unlink(NativePath(path).c_str()) == 0;
    }

    // POSIX replaces a file that others hold open, so a move is never refused as held open.
    MoveResult MoveReplacingOnce(const char* from, const char* to) override
    {
        // Without the check on `from`, rename would move a folder too.
        if (Kind(from) != PathKind::File || Kind(to) == PathKind::Folder)
            return MoveResult::Failed;
        // rename cannot cross file systems; such a move gives Failed.
        return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0 ? MoveResult::Moved
                                                                                   : MoveResult::Failed;
    }

    bool ListFiles(std::vector<std::string>& list, const char* folder, const char* extension) override
    {
        DIR* directory = opendir(FolderPath(folder).c_str());
        if (!directory)
            return false;
        const std::string pattern = std::string("*.") + extension;
        bool found = false;
        while (const dirent* entry = readdir(directory)) {
            // Extension "bmp" also takes "A.BMP". Extension "*" makes "*.*", which skips names
            // without a dot but matches the entries "." and "..".
            if (fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
                continue;
            list.push_back(std::string(folder) + "\\" + entry->d_name);
            found = true;
        }
        closedir(directory);
        return found;
    }

    bool CopyFolderTree(const char* from, const char* to) override
    {
        std::error_code error;
        // Without an overwrite option, a file already present under `to` is an error; what was
        // copied before it stays.
        fs::copy(FolderPath(from), FolderPath(to), fs::copy_options::recursive, error);
        return !error;
    }

    bool RemoveFolderTree(const char* path) override
    {
        std::error_code error;
        // A path that does not exist is no error to remove_all, so the result is true.
        fs::remove_all(FolderPath(path), error);
        return !error;
    }

    FILE* OpenRead(const char* path) override { return std::fopen(NativePath(path).c_str(), "rb"); }
    FILE* OpenWrite(const char* path) override { return std::fopen(NativePath(path).c_str(), "wb"); }

    // fflush has to come first: fsync writes out only what has already left the C library's
    // buffer.
    bool Flush(FILE* file) override { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }
};

} // namespace

std::string NativePath(const char* path) { return WithSeparator(path, '/'); }

cFileSystem& NativeFileSystem()
{
    // Built on the first call and kept until the program ends; callers get a reference and must
    // not delete it.
    static cPosixFileSystem s_FileSystem;
    return s_FileSystem;
}
