// The old-file policy of stage saves, guarded by a check of the new file.
#include "records/OldStagePolicy.h"

#include "common/Paths.h"
#include "records/EdPrjOption.h"
#include "records/EdStage.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

const char* const kOldStageFolder = "data\\stg4\\old_ver\\";

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The file-name part of a Shift-JIS path: what follows the last separator that is not a trail byte.
std::string FileNamePart(const char* path)
{
    size_t start = 0;
    for (size_t i = 0; path[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(c) && path[i + 1]) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/')
            start = i + 1;
    }
    return std::string(path + start);
}

bool EndsWithMarker(const char* path)
{
    FILE* file = OpenDataFileRead(path);
    if (!file)
        return false;
    uint32_t marker = 0;
    const bool current = g_nFileVersion == kDataVersion;
    const bool read = std::fseek(file, -4, SEEK_END) == 0 && ReadU32(file, marker);
    CloseDataFile(file);
    return current && read && marker == kStageEndMarker;
}

} // namespace

bool IsWholeStageFile(const char* path)
{
    if (!EndsWithMarker(path))
        return false;
    cEdStage check;
    return check.Load(path) == 1;
}

int ApplyOldStagePolicy(int policy, const char* oldPath, const char* newPath, const char* oldFolder)
{
    if (policy == OLDSTAGE_KEEP || !oldPath || !*oldPath || !IsWholeStageFile(newPath))
        return policy == OLDSTAGE_KEEP ? 1 : 0;
    if (policy == OLDSTAGE_DELETE)
        return std::remove(oldPath) == 0 ? 1 : 0;
    std::error_code error;
    std::filesystem::create_directories(oldFolder, error);
    const std::string target = std::string(oldFolder) + FileNamePart(oldPath);
    if (PathExists(target.c_str()))
        return 0;
    return std::rename(oldPath, target.c_str()) == 0 ? 1 : 0;
}
