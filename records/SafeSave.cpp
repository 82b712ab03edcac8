// Safe saves of data files: the checks, the temporary files and the one-step replace.
#include "records/SafeSave.h"

#include "base/ReportLog.h"
#include "common/EditText.h"
#include "common/FileSystem.h"
#include "common/Paths.h"

namespace {

// Bytes taken by the last character of a Shift-JIS name (0 for an empty name).
size_t LastCharacterWidth(const std::string& name)
{
    // Walked from the start, because the second byte of a Shift-JIS pair can have the value of a
    // single-byte character, so the last byte alone does not tell the width. A one-byte character
    // followed by a pair gives 1, then 2, and the result is 2.
    size_t width = 0;
    for (size_t i = 0; i < name.size(); i += width)
        width = IsDbcsPair(name.c_str() + i) ? 2 : 1;
    return width;
}

} // namespace

std::string TemporaryPathFor(const char* path)
{
    std::string name = path ? path : "";
    GetFileNamePart(name);
    const size_t width = LastCharacterWidth(name);
    if (width == 0)
        return std::string();
    std::string temporary = path;
    const size_t last = temporary.size() - width;
    // The mark must differ from the character it replaces, or the temporary file would be the
    // target itself: "a.dat" gives "a.da~", and "a.da~" gives "a.da#".
    const char mark = (width == 1 && temporary[last] == '~') ? '#' : '~';
    temporary.replace(last, width, width, mark);
    return temporary;
}

cDataFileSaves::~cDataFileSaves() { RemoveTemporaries(); }

FILE* cDataFileSaves::Begin(const char* path, bool versionWord)
{
    const std::string target = path ? path : "";
    const std::string temporary = TemporaryPathFor(path);
    if (!IsDataFilePath(path) || temporary.empty()) {
        Fail(target, "not a data file path");
        return nullptr;
    }
    cFileSystem& files = FileSystem();
    if (files.Kind(path) == PathKind::Folder) {
        Fail(target, "is a folder");
        return nullptr;
    }
    if (files.IsReadOnly(path)) {
        Fail(target, "is read-only");
        return nullptr;
    }
    if (files.Kind(temporary.c_str()) == PathKind::Folder) {
        Fail(target, "its temporary file is a folder");
        return nullptr;
    }
    FILE* file = versionWord ? OpenDataFileWrite(temporary.c_str()) : FileSystem().OpenWrite(temporary.c_str());
    if (!file) {
        Fail(target, "its temporary file cannot be created");
        return nullptr;
    }
    // Noted only once the file is open, so that cleaning up never removes a temporary this save
    // did not open. Finish takes the last entry as its own, so each Begin must be finished before
    // the next.
    m_vPending.push_back({target, temporary});
    return file;
}

int cDataFileSaves::WriteBytes(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* file = Begin(path, false);
    if (!file)
        return 0;
    // Empty content skips the write and counts as written, which leaves a file of no bytes.
    return Finish(file, bytes.empty() || FileSystem().Write(file, bytes.data(), bytes.size()));
}

int SaveFileBytesSafely(const char* path, const std::vector<uint8_t>& bytes)
{
    // The result of WriteBytes can be ignored: a failure is kept in m_vFailed, and Commit then
    // gives 0.
    cDataFileSaves save;
    save.WriteBytes(path, bytes);
    return save.Commit();
}

int cDataFileSaves::Finish(FILE* file, int written)
{
    // The calls stand left of && so that the file is flushed and closed even after a failed write;
    // it has to be closed before it is removed below.
    written = FlushDataFile(file) && written;
    written = CloseDataFile(file) && written;
    if (written)
        return 1;
    // A copy, since pop_back destroys the entry while both paths are still needed.
    const Pending failed = m_vPending.back();
    m_vPending.pop_back();
    FileSystem().RemoveFile(failed.m_strTemporary.c_str());
    return Fail(failed.m_strPath, "cannot be written whole");
}

int cDataFileSaves::Commit()
{
    // m_vFailed is not emptied, so after one failure every later Commit of this object also gives
    // 0.
    if (!m_vFailed.empty()) {
        RemoveTemporaries();
        return 0;
    }
    for (const Pending& pending : m_vPending) {
        const char* temporary = pending.m_strTemporary.c_str();
        const MoveResult moved = FileSystem().MoveReplacing(temporary, pending.m_strPath.c_str());
        if (moved == MoveResult::Moved)
            continue;
        FileSystem().RemoveFile(temporary);
        Fail(pending.m_strPath,
             moved == MoveResult::HeldOpen ? "cannot be replaced, held open by another program" : "cannot be replaced");
    }
    // Emptied so that the destructor finds no temporaries left to remove.
    m_vPending.clear();
    return m_vFailed.empty() ? 1 : 0;
}

int cDataFileSaves::Fail(const std::string& path, const char* why)
{
    ReportLogPrintf("SaveDataFile : %s : %s", path.c_str(), why);
    m_vFailed.push_back(path);
    return 0;
}

void cDataFileSaves::RemoveTemporaries()
{
    for (const Pending& pending : m_vPending)
        FileSystem().RemoveFile(pending.m_strTemporary.c_str());
    m_vPending.clear();
}
