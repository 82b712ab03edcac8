// Saving and loading replay files and proposing their names.
#include "game/records/ReplayFile.h"

#include "base/ReportLog.h"
#include "common/Paths.h"
#include "game/records/Replay.h"
#include "records/DataFile.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/PlayerFile.h"
#include "records/SafeSave.h"

#include <cstdio>
#include <string>

namespace {

// Files before this version hold no play state after the input.
constexpr uint32_t kPlayStateVersion = 173;
constexpr const char* kReplayFolder = "user_data\\rpl4\\";

// Every numbered name in the order they are proposed: the digits 0-8 first, then 89-99.
bool NumberedName(char* out, const char* path, int order)
{
    // Orders 0 to 80 are counted in base 9, so neither digit ever becomes 9: order 8 gives _08,
    // order 9 gives _10 and order 80 gives _88.
    if (order < 81)
        return MakeNumberedFileName(out, path, order / 9, order % 9);
    // The remaining eleven orders run on in decimal: 81 gives 89 and 91 gives 99.
    const int number = 89 + (order - 81);
    return MakeNumberedFileName(out, path, number / 10, number % 10);
}

constexpr int kNumberedNames = 81 + 11;
constexpr int kLastPlainName = 80;  // _88

} // namespace

bool SaveReplayFile(cReplay& replay, const char* path, cEdStage& buffer, cEdStage& stage, cPlayState& state)
{
    // The parts are written in the order LoadReplayFile reads them, and the first failed write
    // ends the chain and fails the whole save.
    return SaveDataFileSafely(path, [&](FILE* file) {
               return buffer.SaveWithSettingsOf(file, stage) && replay.Save(file) && state.Save(file);
           }) != 0;
}

bool LoadReplayFile(cReplay& replay, const char* path, cEdStage& buffer, cEdStage& stage, cPlayState& state)
{
    const cPlayerFileRead playerFile;
    FILE* file = OpenDataFileRead(path);
    if (!file)
        return false;
    // Taken right after the open, while the global still describes this file.
    const uint32_t version = g_nFileVersion;
    // Everything is read into locals first, so the caller's objects stay untouched until the whole
    // file has proved good.
    cEdStage readStage;
    cReplay readReplay;
    // Starts as a copy of the caller's state, so a file too old to hold a play state leaves that
    // state as it was.
    cPlayState readState(state);
    bool whole = readStage.Load(file) && readReplay.Load(file);
    if (whole && version >= kPlayStateVersion)
        whole = readState.Load(file) != 0;
    // Bytes left over after the last part count as damage too.
    whole = whole && BytesLeft(file) == 0;
    CloseDataFile(file);
    if (!whole) {
        ReportLogPrintf("replay file %s is damaged: not played", path);
        return false;
    }

    // The move below replaces the whole buffer, so its load state is set aside here and put back
    // afterwards.
    const std::string loadedPath = buffer.m_strPath;
    const int32_t numbered = buffer.m_bNumbered;
    const int32_t loadDone = buffer.m_bLoadDone;
    buffer = std::move(readStage);
    buffer.m_strPath = loadedPath;
    buffer.m_bNumbered = numbered;
    buffer.m_bLoadDone = loadDone;
    // Must follow the move, since the settings are taken from the newly read stage.
    stage.CopySettings(buffer, 1);
    replay = std::move(readReplay);
    replay.RewindPlayback();
    state = readState;
    return true;
}

bool ProposeReplayFileName(char* out, std::size_t size, const char* stageFile)
{
    if (size == 0)
        return false;
    // Emptied before the other tests, so every later early return leaves an empty string.
    out[0] = '\0';
    if (!stageFile || !stageFile[0])
        return true;
    char renamed[kMaxPath];
    ChangeExtension(renamed, stageFile, "rpl4_668");
    GetFileNamePart(renamed);
    const std::string inFolder = std::string(kReplayFolder) + renamed;
    if (inFolder.size() >= kMaxPath)
        return false;

    char numbered[kMaxPath];
    // Stays in force when the loop finds no free name; _88 is then proposed although it exists.
    int chosen = kLastPlainName;
    for (int order = 0; order < kNumberedNames; ++order) {
        if (NumberedName(numbered, inFolder.c_str(), order) && !PathExists(numbered)) {
            chosen = order;
            break;
        }
    }
    // Built again because the loop leaves its last attempt behind: when all names exist that is
    // _99, not the chosen _88.
    NumberedName(numbered, inFolder.c_str(), chosen);
    GetFileNamePart(numbered);
    const int length = std::snprintf(out, size, "%s", numbered);
    // A name that was cut short is dropped, not proposed.
    if (length < 0 || static_cast<std::size_t>(length) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}
