// Data files of a project: the version word, bounded reads and checked writes.
#include "records/DataFile.h"

#include "common/FileSystem.h"

#include <sys/stat.h>

#include <cstring>

uint32_t g_nDataVersion = kDataVersion;
uint32_t g_nFileVersion = 0;
int32_t g_bStripCR = 0;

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
    uint32_t version = 0;
    if (!ReadU32(file, version)) {
        FileSystem().Close(file);
        return nullptr;
    }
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
    if (!WriteU32(file, g_nDataVersion)) {
        FileSystem().Close(file);
        return nullptr;
    }
    return file;
}

int CloseDataFile(FILE* file)
{
    if (!file)
        return 1;
    bool failed = std::ferror(file) != 0;
    failed = !FileSystem().Close(file) || failed;
    return failed ? 0 : 1;
}

uint64_t BytesLeft(FILE* file)
{
    struct stat info;
    if (fstat(fileno(file), &info) != 0)
        return 0;
    long position = std::ftell(file);
    if (position < 0 || static_cast<uint64_t>(position) > static_cast<uint64_t>(info.st_size))
        return 0;
    return static_cast<uint64_t>(info.st_size) - static_cast<uint64_t>(position);
}

int ReadBytes(FILE* file, void* buffer, size_t size)
{
    return size == 0 || std::fread(buffer, 1, size, file) == size;
}

int WriteBytes(FILE* file, const void* buffer, size_t size)
{
    return size == 0 || FileSystem().Write(file, buffer, size);
}

// Values are stored little-endian, as held in memory on every target of this system.
int ReadU32(FILE* file, uint32_t& value) { return ReadBytes(file, &value, sizeof value); }
int WriteU32(FILE* file, uint32_t value) { return WriteBytes(file, &value, sizeof value); }

int ReadCount(FILE* file, uint32_t& count, uint32_t minBytes, uint32_t maxCount)
{
    if (!ReadU32(file, count))
        return 0;
    if (count > maxCount)
        return 0;
    return static_cast<uint64_t>(count) * minBytes <= BytesLeft(file);
}
