// Data files of a project: the version word, bounded reads and checked writes.
#include "records/DataFile.h"

#include "common/FileSystem.h"
#include "records/DataStream.h"

#include <sys/stat.h>

#include <cstring>

// Opens, reads, writes and closes data files that begin with a version word, buffering them
// through a cDataStream found by its FILE*. Opening attaches the stream and then moves the version
// word through it; later calls look the stream up and use the C library or the file-system seam
// directly when there is none. Closing detaches the stream and pushes its remaining bytes before
// the file itself is closed. The version globals are shared by the whole process, so a second
// successful read-open replaces g_nFileVersion.
uint32_t g_nDataVersion = kDataVersion;
uint32_t g_nFileVersion = 0;
int32_t g_bStripCR = 0;

namespace {

// The size of an open file; 0 when it cannot be learnt.
uint64_t FileSize(FILE* file)
{
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || info.st_size < 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

} // namespace

void SetDataVersion(uint32_t version, int stripCR)
{
    g_nDataVersion = version;
    g_bStripCR = stripCR;
}

bool IsDataFilePath(const char* name) { return name && *name && std::strlen(name) <= kMaxDataFilePath; }

FILE* OpenDataFileRead(const char* name)
{
    if (!name || !*name)
        name = "err";
    if (!IsDataFilePath(name))
        return nullptr;
    FILE* file = FileSystem().OpenRead(name);
    if (!file)
        return nullptr;
    // The stream reads in blocks of its own; the C library's buffer would only cost a block and a
    // system call to size it. A file without a stream keeps it for its many small reads.
    if (AttachStream(file, cDataStream::ForReading(file, FileSize(file), 0)))
        std::setvbuf(file, nullptr, _IONBF, 0);
    // This is the first read on the file; setvbuf has to come before it, as the C library allows
    // the call only ahead of other operations.
    uint32_t version = 0;
    if (!ReadU32(file, version)) {
        CloseDataFile(file);
        return nullptr;
    }
    // Set only after a complete version word, so a failed open leaves the previous file's version
    // in place.
    g_nFileVersion = version;
    return file;
}

FILE* OpenDataFileWrite(const char* name)
{
    if (!IsDataFilePath(name))
        return nullptr;
    FILE* file = FileSystem().OpenWrite(name);
    if (!file)
        return nullptr;
    // The result can be ignored: when no place is free, WriteBytes finds no stream and writes
    // straight through the seam.
    AttachStream(file, cDataStream::ForWriting(file));
    if (!WriteU32(file, g_nDataVersion)) {
        CloseDataFile(file);
        return nullptr;
    }
    return file;
}

int FlushDataFile(FILE* file)
{
    bool failed = false;
    if (cDataStream* stream = WritingStreamOf(file))
        failed = !stream->Push();
    // Flush stands first in the expression so that it runs even after a failed push; the earlier
    // failure is still reported.
    failed = !FileSystem().Flush(file) || failed;
    return failed ? 0 : 1;
}

int CloseDataFile(FILE* file)
{
    if (!file)
        return 1;
    bool failed = false;
    // The stream writes through the FILE*, so its push must come before the close.
    if (std::unique_ptr<cDataStream> stream = DetachStream(file))
        failed = stream->IsWriting() && !stream->Push();
    // The error flag has to be read while the FILE* is still valid. Close then runs whatever has
    // failed so far.
    failed = std::ferror(file) != 0 || failed;
    failed = !FileSystem().Close(file) || failed;
    return failed ? 0 : 1;
}

uint64_t BytesLeft(FILE* file)
{
    if (cDataStream* stream = ReadingStreamOf(file))
        return stream->BytesLeft();
    const uint64_t size = FileSize(file);
    long position = std::ftell(file);
    // A position past the end gives 0; the unsigned subtraction below would otherwise wrap to a
    // huge count.
    if (position < 0 || static_cast<uint64_t>(position) > size)
        return 0;
    return size - static_cast<uint64_t>(position);
}

int SeekFromEnd(FILE* file, uint32_t bytes)
{
    // In a 100-byte file, 4 bytes from the end means position 96. The size test comes first
    // because the subtraction is unsigned.
    if (cDataStream* stream = ReadingStreamOf(file))
        return bytes <= stream->Size() && stream->SeekTo(stream->Size() - bytes);
    return std::fseek(file, -static_cast<long>(bytes), SEEK_END) == 0;
}

int ReadBytesUnbuffered(FILE* file, void* buffer, size_t size)
{
    return size == 0 || std::fread(buffer, 1, size, file) == size;
}

int WriteBytes(FILE* file, const void* buffer, size_t size)
{
    if (size == 0)
        return 1;
    if (cDataStream* stream = WritingStreamOf(file))
        return stream->Write(buffer, size);
    return FileSystem().Write(file, buffer, size);
}

int ReadCountUnbuffered(FILE* file, uint32_t& count, uint32_t minBytes, uint32_t maxCount)
{
    if (!ReadBytesUnbuffered(file, &count, sizeof count) || count > maxCount)
        return 0;
    // The product is taken in 64 bits: 16777216 elements of 1024 bytes would wrap to 0 in 32 bits
    // and pass the check.
    return static_cast<uint64_t>(count) * minBytes <= BytesLeft(file);
}

const void* TakeBytes(FILE* file, size_t size)
{
    cDataStream* stream = ReadingStreamOf(file);
    return stream ? stream->Take(size) : nullptr;
}
