// Data files of a project: the version word, bounded reads and checked writes.
#pragma once

#include "records/DataStream.h"

#include <cstdint>
#include <cstdio>

// The data version of this system: written at the head of every data file.
constexpr uint32_t kDataVersion = 668;

// Process-wide stream state: one data file is read at a time.
extern uint32_t g_nDataVersion;  // the version written; 668 once start-up has set it
extern uint32_t g_nFileVersion;  // version word of the file most recently opened for reading
extern int32_t g_bStripCR;       // non-zero: carriage returns are removed from loaded strings

void SetDataVersion(uint32_t version, int stripCR);

// The longest data-file path, in bytes, that is read or written; longer ones are refused.
constexpr size_t kMaxDataFilePath = 259;
// A path that names a data file: not null or empty, and not longer than kMaxDataFilePath.
bool IsDataFilePath(const char* name);

// A data file opened here is read or written through a large buffer of its own, so every read
// or write below is a copy in memory; read, write, move in and close such a file only with
// these functions. They also take a FILE* opened elsewhere, which they read and write through
// the C library directly.

// Opens for reading and reads the version word into g_nFileVersion. A null or empty name is
// replaced by "err"; a name longer than kMaxDataFilePath, or a file without a version word,
// gives null. The file's size is learnt once here.
FILE* OpenDataFileRead(const char* name);
// Creates or truncates the file and writes g_nDataVersion; null when it cannot be created or
// the name is not a data-file path. Savers write through SaveDataFileSafely (records/SafeSave.h).
FILE* OpenDataFileWrite(const char* name);
// Writes what the buffer still holds, then pushes the file to the disk (the file-system seam's
// Flush); 0 when a write or the flush failed.
int FlushDataFile(FILE* file);
// Writes what the buffer still holds and closes the file; gives 0 when anything written since
// the opening failed to reach the file. A null file is ignored (1).
int CloseDataFile(FILE* file);

// Bytes between the read position and the end of the file.
uint64_t BytesLeft(FILE* file);
// Moves the read position to `bytes` before the end of the file; 0 when the file is shorter.
int SeekFromEnd(FILE* file, uint32_t bytes);

// Reads of a file opened elsewhere, through the C library: ReadBytes and ReadCount below.
int ReadBytesUnbuffered(FILE* file, void* buffer, size_t size);
int ReadCountUnbuffered(FILE* file, uint32_t& count, uint32_t minBytes, uint32_t maxCount);

// Exact reads and writes: 0 when fewer bytes moved than asked (a short read still fills what
// it found). Writes go through the file-system seam. After a failed write nothing more is
// written to the file. Reads are inline, wherever they are called: a stage's records read their
// counts, flags and cell positions by the million, and a call costs more than the read.
[[gnu::always_inline]] inline int ReadBytes(FILE* file, void* buffer, size_t size)
{
    if (cDataStream* stream = ReadingStreamOf(file))
        return size == 0 || stream->Read(buffer, size);
    return ReadBytesUnbuffered(file, buffer, size);
}
int WriteBytes(FILE* file, const void* buffer, size_t size);
[[gnu::always_inline]] inline int ReadU32(FILE* file, uint32_t& value) { return ReadBytes(file, &value, sizeof value); }
// Little-endian, as held in memory on every target of this system. Inline: the count and flag
// words of a stage are written by the million.
inline int WriteU32(FILE* file, uint32_t value)
{
    if (cDataStream* stream = WritingStreamOf(file))
        return stream->Write(&value, sizeof value);
    return WriteBytes(file, &value, sizeof value);
}

// Reads a count word and checks that `count` elements of at least `minBytes` bytes each can
// still follow in the file and that the count stays below `maxCount`; 0 for a damaged count.
[[gnu::always_inline]] inline int ReadCount(FILE* file, uint32_t& count, uint32_t minBytes, uint32_t maxCount = 1u << 24)
{
    cDataStream* stream = ReadingStreamOf(file);
    if (!stream)
        return ReadCountUnbuffered(file, count, minBytes, maxCount);
    if (!stream->Read(&count, sizeof count) || count > maxCount)
        return 0;
    return static_cast<uint64_t>(count) * minBytes <= stream->BytesLeft();
}

// The next `size` bytes of a file opened by OpenDataFileRead, taken in one step without a copy;
// valid until the next call on the file. Null, with nothing taken, when fewer bytes are left,
// when they do not fit the buffer, or for a file opened elsewhere: then read with ReadBytes.
const void* TakeBytes(FILE* file, size_t size);
// Room for the next `size` bytes of a file opened by OpenDataFileWrite, counted as written: the
// caller fills it before the next call on the file. Null, with nothing written, after a failed
// write, when the bytes do not fit the buffer, or for a file opened elsewhere: then write
// with WriteBytes.
inline void* PutBytes(FILE* file, size_t size)
{
    cDataStream* stream = WritingStreamOf(file);
    return stream ? stream->Put(size) : nullptr;
}
