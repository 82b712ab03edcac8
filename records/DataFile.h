// Data files of a project: the version word, bounded reads and checked writes.
#pragma once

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

// Opens for reading and reads the version word into g_nFileVersion. A null or empty name is
// replaced by "err"; a name longer than kMaxDataFilePath, or a file without a version word,
// gives null.
FILE* OpenDataFileRead(const char* name);
// Creates or truncates the file and writes g_nDataVersion; null when it cannot be created or
// the name is not a data-file path. Savers write through SaveDataFileSafely (records/SafeSave.h).
FILE* OpenDataFileWrite(const char* name);
// Closes the file; gives 0 when the close failed to write everything. A null file is ignored (1).
int CloseDataFile(FILE* file);

// Bytes between the read position and the end of the file.
uint64_t BytesLeft(FILE* file);

// Exact reads and writes: 0 when fewer bytes moved than asked. Writes go through the
// file-system seam.
int ReadBytes(FILE* file, void* buffer, size_t size);
int WriteBytes(FILE* file, const void* buffer, size_t size);
int ReadU32(FILE* file, uint32_t& value);
int WriteU32(FILE* file, uint32_t value);

// Reads a count word and checks that `count` elements of at least `minBytes` bytes each can
// still follow in the file and that the count stays below `maxCount`; 0 for a damaged count.
int ReadCount(FILE* file, uint32_t& count, uint32_t minBytes, uint32_t maxCount = 1u << 24);
