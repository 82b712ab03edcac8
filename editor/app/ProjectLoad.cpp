// Reading a whole project into the editor's global objects at start-up, and reopening the
// stage that was open when the editor last ended.
#include "editor/app/ProjectLoad.h"

#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "editor/app/CharaExcBitmaps.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorPictures.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageLoad.h"
#include "records/GValInfo.h"
#include "records/ProjectPaths.h"

#include <cstdio>
#include <cstring>

RGBQUAD g_ConvPalette[256];

namespace {

const char* const kProjectLoadGValInfoPath = ProjectPaths[kPathGValInfo];
const char* const kSystemPath = ProjectPaths[kPathSystem];
const char* const kPrjOptionPath = ProjectPaths[kPathPrjOption];
const char* const kCommonPalettePath = ProjectPaths[kPathCommonPalette];
const char* const kWorldMapPath = ProjectPaths[kPathWorldMap];
const char* const kDataDefaultStage = ProjectPaths[kPathDefaultStage];
const char* const kShippedDefaultStage = ProjectPaths[kPathShippedDefaultStage];
const char* const kMainPalettePath = "bmp\\plt\\Palette.bmp";
const char* const kConvPalettePath = "bmp\\plt\\Palette2.bmp";
const char* const kPaletteMissing = "パレットの生成に失敗！\n%s が見つかりません！";

constexpr int kDefaultStageCells = 32;

void ReportMissing(const char* path)
{
    ReportMissingDataFile(path);
}

// The record files after the databases. The project options come before the common palette:
// an entry that a palette file lacks is filled from the project's own default entry.
int LoadDataFiles()
{
    struct DataFile {
        cSerialRecord& record;
        const char* path;
    };
    const DataFile files[] = {
        {g_System, kSystemPath},
        {g_PrjOption, kPrjOptionPath},
        {g_CommonPalette, kCommonPalettePath},
        {g_WorldMap, kWorldMapPath},
    };
    for (const DataFile& file : files) {
        if (!file.record.Load(file.path)) {
            ReportMissingDataFile(file.path);
            return 0;
        }
    }
    return 1;
}

// A project without a default stage receives the newest one shipped in default\stg4\. A copy
// that fails is passed over: the editor can still run without it.
void ProvideDefaultStage()
{
    const char* extension = ExtensionNames[kExtStage];
    char found[MAX_PATH];
    if (FindLastNumberedFile(found, kDataDefaultStage, extension))
        return;
    if (!FindLastNumberedFile(found, kShippedDefaultStage, extension))
        return;
    // The same number in data\: the data entry with the extension put in, then "_NNN".
    char stem[MAX_PATH];
    ChangeExtension(stem, kDataDefaultStage, extension);
    const size_t length = std::strlen(found);
    std::string target = std::string(stem) + "_" + (found + (length >= 3 ? length - 3 : 0));
    CopyFileA(found, target.c_str(), TRUE);
}

int LoadPalettes()
{
    if (!LoadBmpPalette(kMainPalettePath)) {
        ErrorBoxF(kPaletteMissing, kMainPalettePath);
        return 0;
    }
    SetTransColor(PaletteColor(g_Palette[0]));
    FindPaletteColor(g_Palette[15].rgbBlue, g_Palette[15].rgbGreen, g_Palette[15].rgbRed);
    if (!LoadBmpColorTable(kConvPalettePath, g_ConvPalette)) {
        ErrorBoxF(kPaletteMissing, kConvPalettePath);
        return 0;
    }
    SetMaskColor((uint32_t(g_System.m_cTransR) << 16) | (g_System.m_cTransG << 8) | g_System.m_cTransB);
    return 1;
}

// The picture the project chooses for row 0 or 23; empty when it has none.
std::string ProjectPictureOf(int row)
{
    if (row == kWorldBackPicture)
        return g_WorldMap.m_strBackImage;
    return g_Stage.m_vBacks.empty() ? std::string() : g_Stage.m_vBacks.At(0).m_strFile;
}

int LoadPictures()
{
    for (int row = 0; row < kEditorPictureCount; ++row) {
        const bool projectPicture = row == kStageBackPicture || row == kWorldBackPicture;
        if (projectPicture) {
            const std::string path = ProjectPictureOf(row);
            if (path.empty()) {
                g_EditorPictures[row].Release();
                continue;
            }
            std::snprintf(EditorPictureTable[row].m_szPath, sizeof EditorPictureTable[row].m_szPath, "%s", path.c_str());
        }
        if (!LoadEditorPicture(g_EditorPictures, row) && !projectPicture) {
            ErrorBoxF("%s が読み込めません！", EditorPictureTable[row].m_szPath);
            return 0;
        }
    }
    ComposeEditorPictures(g_EditorPictures);
    return 1;
}

void CloseStageFile()
{
    g_EditState.g_bStageOpen = 0;
    g_EditState.m_strStagePath.clear();
}

} // namespace

void ReportMissingDataFile(const std::string& path)
{
    ErrorBox(MissingDataFileMessage(path.c_str()).c_str());
}

int LoadProject()
{
    SetMissingDataFileReporter(ReportMissing);
    if (!LoadGValInfo(g_GValInfo, kProjectLoadGValInfoPath)) {
        ReportMissingDataFile(kProjectLoadGValInfoPath);
        return 0;
    }
    if (!g_Database.LoadDatabases(DatabasePathsFrom(ProjectPaths.Data())))
        return 0;
    if (!LoadDataFiles())
        return 0;
    ProvideDefaultStage();
    if (!LoadPalettes() || !LoadPictures())
        return 0;
    if (!LoadCharaExcBitmaps(g_CharaExcPictures, g_Database.m_vBmpCharaExcs))
        return 0;
    CloseStageFile();
    return 1;
}

int ReopenLastStage(const std::string& path)
{
    int loaded = 0;
    CloseStageFile();
    if (!path.empty()) {
        RecoverDamagedFile(path.c_str());
        loaded = g_Stage.Load(path.c_str());
        if (loaded) {
            g_EditState.g_bStageOpen = 1;
            g_EditState.m_strStagePath = path;
        } else {
            g_Stage.SetDefaults();
            g_Stage.SetSize(kDefaultStageCells, kDefaultStageCells, 0, 0);
        }
    }
    g_EditState.InitUndo(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
    return loaded;
}
