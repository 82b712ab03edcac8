// Data files of a project: the version word, bounded reads and checked writes.
#include "records/DataFile.h"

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

FILE* OpenDataFileRead(const char* name)
{
    if (!name || !*name)
        name = "err";
    if (std::strlen(name) >= 260)
        return nullptr;
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return nullptr;
    uint32_t version = 0;
    if (!ReadU32(file, version)) {
        std::fclose(file);
        return nullptr;
    }
    g_nFileVersion = version;
    return file;
}

FILE* OpenDataFileWrite(const char* name)
{
    if (!name || !*name)
        return nullptr;
    FILE* file = std::fopen(name, "wb");
    if (!file)
        return nullptr;
    if (!WriteU32(file, g_nDataVersion)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

int CloseDataFile(FILE* file)
{
    if (!file)
        return 1;
    bool failed = std::ferror(file) != 0;
    failed = (std::fclose(file) != 0) || failed;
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
    return size == 0 || std::fwrite(buffer, 1, size, file) == size;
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

void TemporaryPathFor(const char* path, char* out, size_t outSize)
{
    std::snprintf(out, outSize, "%s.tmp", path);
}

int CommitTemporaryFile(const char* temporaryPath, const char* path, int written)
{
    if (!written) {
        std::remove(temporaryPath);
        return 0;
    }
    // rename() replaces the target at once on POSIX; the Windows C library refuses an existing
    // target, so there the old file steps aside first and comes back if the new one cannot go in.
    if (std::rename(temporaryPath, path) == 0)
        return 1;
    char aside[300];
    std::snprintf(aside, sizeof aside, "%s.old", path);
    std::remove(aside);
    if (std::rename(path, aside) != 0) {
        std::remove(temporaryPath);
        return 0;
    }
    if (std::rename(temporaryPath, path) != 0) {
        std::rename(aside, path);
        std::remove(temporaryPath);
        return 0;
    }
    std::remove(aside);
    return 1;
}
