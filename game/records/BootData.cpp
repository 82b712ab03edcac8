// The start-up choice of the drawing back end and its file.
#include "game/records/BootData.h"

#include "base/ReportLog.h"
#include "records/ProjectPaths.h"
#include "records/WholeFile.h"

// Holds the drawing-mode choice as a two-integer record, filled with defaults on construction,
// read back through the whole-file reader and written by the record's own Save.
cBootData::cBootData()
{
    RegisterFields(g_nDataVersion);
    SetDefaults();
}

void cBootData::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nDrawMode);
    RegisterInt32(&m_bHideDialog);
}

void cBootData::SetDefaults()
{
    Clear();
    m_nDrawMode = 1;
}

int LoadBootFile(cBootData& boot)
{
    const char* path = ProjectPaths[kPathBoot];
    // The check accepts any pair of integers, because every mode value has a meaning: 1 is
    // Direct3D, the rest DirectDraw.
    const WholeFileRead read = ReadWholeRecordFile(boot, path, [](const cBootData&) { return true; });
    if (read == WholeFileRead::Damaged)
        ReportLogPrintf("%s is damaged: the display mode is asked again", path);
    return read == WholeFileRead::Taken;
}

int SaveBootFile(cBootData& boot) { return boot.Save(ProjectPaths[kPathBoot]); }
