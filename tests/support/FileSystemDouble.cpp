// The test file system: numbered steps, injected failures and stops, Windows rules anywhere.
#include "tests/support/FileSystemDouble.h"

#include <unistd.h>

// Passes file calls on to the native file system and brackets those that change files with Begin
// and End. Begin logs the step and may refuse it; after it returns true, End must run once, even
// when the operation failed, because it advances the count and applies a stop set for after the
// step. Streams opened here stay in a map until Close, which gives the log its paths and tells
// which files are held open.
cFileSystemDouble::cFileSystemDouble() : m_Native(NativeFileSystem()) { SetFileSystem(this); }

cFileSystemDouble::~cFileSystemDouble() { SetFileSystem(nullptr); }

void cFileSystemDouble::StopAt(int step, bool after)
{
    m_nStopStep = step;
    m_bStopAfter = after;
}

void cFileSystemDouble::LimitBytes(uint64_t bytes)
{
    m_bLimited = true;
    m_nBytesLeft = bytes;
}

void cFileSystemDouble::HoldOpen(const std::string& path, int moves)
{
    m_vHeldMoves[NativePath(path.c_str())] = moves;
}

void cFileSystemDouble::LockFolder(const std::string& folder) { m_strLocked = NativePath(folder.c_str()); }

bool cFileSystemDouble::Begin(const std::string& what)
{
    // Once stopped, a step is neither logged nor counted, so Log and Steps keep their state from
    // the stop.
    if (m_bStopped)
        return false;
    m_vLog.push_back(what);
    // With StopAt(2, false), steps 0 and 1 run and the third is logged but refused. The count goes
    // up here, to 3, because a caller that gets false returns without calling End.
    if (m_nSteps == m_nStopStep && !m_bStopAfter) {
        m_bStopped = true;
        ++m_nSteps;
        return false;
    }
    return true;
}

void cFileSystemDouble::End()
{
    // With StopAt(2, true), step 2 has already taken effect and its caller still returns the real
    // result; the next step is the first refused.
    if (m_nSteps == m_nStopStep && m_bStopAfter)
        m_bStopped = true;
    ++m_nSteps;
}

bool cFileSystemDouble::IsLocked(const char* path) const
{
    // Searching from position 0 can match only at the start, so this is a prefix test. The empty
    // check matters because an empty prefix would match every path.
    return !m_strLocked.empty() && NativePath(path).rfind(m_strLocked, 0) == 0;
}

bool cFileSystemDouble::IsHeld(const char* path) const
{
    const std::string native = NativePath(path);
    // The map keeps paths as the caller spelled them, so both sides are converted before
    // comparing.
    for (const auto& open : m_vOpen)
        if (NativePath(open.second.m_strPath.c_str()) == native)
            return true;
    return false;
}

bool cFileSystemDouble::RefusedByRules(const char* path)
{
    if (IsLocked(path))
        return true;
    return m_bWindowsRules && (m_Native.IsReadOnly(path) || IsHeld(path));
}

std::string cFileSystemDouble::PathOf(FILE* file) const
{
    auto found = m_vOpen.find(file);
    return found == m_vOpen.end() ? std::string("?") : found->second.m_strPath;
}

PathKind cFileSystemDouble::Kind(const char* path) { return m_Native.Kind(path); }

bool cFileSystemDouble::IsReadOnly(const char* path) { return m_Native.IsReadOnly(path); }

bool cFileSystemDouble::MakeFolder(const char* path)
{
    return !m_bStopped && !IsLocked(path) && m_Native.MakeFolder(path);
}

bool cFileSystemDouble::RemoveFile(const char* path)
{
    if (!Begin(std::string("remove ") + path))
        return false;
    const bool removed = !RefusedByRules(path) && m_Native.RemoveFile(path);
    End();
    return removed;
}

bool cFileSystemDouble::HeldByOther(const char* from, const char* to)
{
    bool held = false;
    // Both paths are looked up without stopping at the first hit, so one try counts down both.
    // After HoldOpen(p, 2), two moves of p are refused and the third goes on.
    for (const char* path : {from, to}) {
        auto found = m_vHeldMoves.find(NativePath(path));
        if (found != m_vHeldMoves.end() && found->second > 0) {
            --found->second;
            held = true;
        }
    }
    return held;
}

MoveResult cFileSystemDouble::MoveReplacingOnce(const char* from, const char* to)
{
    if (!Begin(std::string("move ") + from + " > " + to))
        return MoveResult::Failed;
    MoveResult result = MoveResult::Failed;
    // Holding is tested before the other rules, since RefusedByRules also covers open files and
    // would turn HeldOpen into Failed.
    if (HeldByOther(from, to) || (m_bWindowsRules && (IsHeld(from) || IsHeld(to))))
        result = MoveResult::HeldOpen;
    else if (!RefusedByRules(from) && !RefusedByRules(to))
        result = m_Native.MoveReplacingOnce(from, to);
    End();
    return result;
}

void cFileSystemDouble::Wait(int milliseconds) { m_vWaits.push_back(milliseconds); }

bool cFileSystemDouble::ListFiles(std::vector<std::string>& list, const char* folder, const char* extension)
{
    return m_Native.ListFiles(list, folder, extension);
}

bool cFileSystemDouble::CopyFolderTree(const char* from, const char* to)
{
    return !m_bStopped && !IsLocked(to) && m_Native.CopyFolderTree(from, to);
}

bool cFileSystemDouble::RemoveFolderTree(const char* path)
{
    return !m_bStopped && !IsLocked(path) && m_Native.RemoveFolderTree(path);
}

FILE* cFileSystemDouble::OpenRead(const char* path)
{
    FILE* file = m_Native.OpenRead(path);
    // Readers are recorded too, because under Windows rules they also block replacing and
    // removing; false keeps their Close unnumbered.
    if (file)
        m_vOpen[file] = {path, false};
    return file;
}

FILE* cFileSystemDouble::OpenWrite(const char* path)
{
    if (!Begin(std::string("open ") + path))
        return nullptr;
    FILE* file = RefusedByRules(path) ? nullptr : m_Native.OpenWrite(path);
    if (file)
        m_vOpen[file] = {path, true};
    End();
    return file;
}

bool cFileSystemDouble::Write(FILE* file, const void* data, size_t size)
{
    if (!Begin("write " + PathOf(file)))
        return false;
    bool written = true;
    // With 10 bytes left, a write of 6 leaves 4; another of 6 stores 4 and fails. This test also
    // keeps the unsigned subtraction below from wrapping.
    if (m_bLimited && size > m_nBytesLeft) {
        m_Native.Write(file, data, static_cast<size_t>(m_nBytesLeft));
        m_nBytesLeft = 0;
        written = false;
    } else {
        written = m_Native.Write(file, data, size);
        if (m_bLimited)
            m_nBytesLeft -= size;
    }
    End();
    return written;
}

bool cFileSystemDouble::Flush(FILE* file)
{
    if (!Begin("flush " + PathOf(file)))
        return false;
    const bool flushed = m_Native.Flush(file);
    End();
    return flushed;
}

bool cFileSystemDouble::Close(FILE* file)
{
    // The path is read before the entry is erased, as the step's log line needs it afterwards.
    const std::string path = PathOf(file);
    auto found = m_vOpen.find(file);
    const bool writing = found != m_vOpen.end() && found->second.m_bWriting;
    if (found != m_vOpen.end())
        m_vOpen.erase(found);
    if (!writing)
        return m_Native.Close(file);
    if (!Begin("close " + path)) {
        // The stream dies with the process: its handle goes first, so the close cannot write
        // what the C library still buffered.
        close(fileno(file));
        // This still releases the FILE; its result is ignored, as the descriptor is already
        // closed.
        m_Native.Close(file);
        return false;
    }
    const bool closed = m_Native.Close(file);
    End();
    return closed;
}
