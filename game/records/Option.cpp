// The player's options and their file.
#include "game/records/Option.h"

#include "base/ReportLog.h"
#include "records/ProjectPaths.h"
#include "records/WholeFile.h"

cOption::cOption()
{
    RegisterFields(g_nDataVersion);
    SetDefaults();
}

void cOption::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nBrightness);
    RegisterInt32(&m_bBgm);
    RegisterInt32(&m_nSeVolume);
    RegisterInt32(&m_nRankingMode);
    RegisterString(&m_strRankingName);
}

void cOption::SetDefaults()
{
    Clear();
    m_bBgm = 1;
    m_nSeVolume = 7;
    m_strRankingName = "aaa";
}

namespace {

// The volume indexes an 11-entry table and the mode a 4-entry one: a value outside them can
// only come from a damaged file.
bool InRange(const cOption& option)
{
    return option.m_nSeVolume >= 0 && option.m_nSeVolume < cOption::kSeVolumeLevels &&
           option.m_nRankingMode >= 0 && option.m_nRankingMode < kRankingModeCount;
}

} // namespace

int LoadOptionFile(cOption& option)
{
    const char* path = ProjectPaths[kPathOption];
    const WholeFileRead read = ReadWholeRecordFile(option, path, InRange);
    if (read == WholeFileRead::Damaged)
        ReportLogPrintf("%s is damaged: the options stay as they were", path);
    return read == WholeFileRead::Taken;
}

int SaveOptionFile(cOption& option) { return option.Save(ProjectPaths[kPathOption]); }
