// The editor's global data objects: the open project, its pictures and the editing state.
#include "editor/app/EditorGlobals.h"

#include "editor/app/CursorState.h"
#include "editor/app/EditorFrame.h"
#include "editor/app/StageEditState.h"
#include "editor/app/WorldMapEditState.h"
#include "records/DatabaseSizes.h"
#include "records/EdWindowPos.h"
#include "records/PaletteEntry.h"

#include <windows.h>

// Keeps the editor's shared data in one static object and gives the other units references to its
// members. Member order decides construction and destruction. The constructor body then hands the
// record code pointers and callbacks that lead into the finished members, and the destructor body
// withdraws them before the first member is destroyed. The record class defined first is a
// placeholder that registers no fields and leaves its file untouched.
cEdEmptyRecord::cEdEmptyRecord()
{
    // A virtual call made during construction runs this class's own version, which ignores the
    // number passed.
    RegisterFields(g_nDataVersion);
}

void cEdEmptyRecord::RegisterFields(uint32_t)
{
    ClearFields();
}

int cEdEmptyRecord::Load(FILE*)
{
    // Reports 1 without reading, so the file position stays where the caller left it.
    return 1;
}

int cEdEmptyRecord::Save(FILE*)
{
    return 1;
}

namespace {

void MeasureScreen(int& width, int& height)
{
    // These metrics give the client area of a full-screen window on the primary monitor, which is
    // less than the display resolution.
    width = GetSystemMetrics(SM_CXFULLSCREEN);
    height = GetSystemMetrics(SM_CYFULLSCREEN);
}

// Declared ahead because the constructor takes its address, while its body needs g_EditorData,
// which can only be defined after the struct.
uint32_t CountBgmEntries();

// The members in the order the objects must be constructed; the record services that need to
// see the project's own objects are pointed at them once all of them exist.
struct cEditorData {
    cEditorData()
    {
        SetDatabaseSizes(&m_DatabaseSizes);
        cEdSystem::SetBgmCountSource(CountBgmEntries);
        SetProjectOptions(&m_PrjOption);
        SetScreenSizeSource(MeasureScreen);
    }
    ~cEditorData()
    {
        SetDatabaseSizes(nullptr);
        cEdSystem::SetBgmCountSource(nullptr);
        SetProjectOptions(nullptr);
        SetScreenSizeSource(nullptr);
    }
    cEditorData(const cEditorData&) = delete;
    cEditorData& operator=(const cEditorData&) = delete;

    std::string m_strStartFolder;
    cCursorState m_CursorState;
    cStageEditState m_EditState;
    cEditConfig m_EditConfig;
    cEdPrjOption m_PrjOption;
    cCheckedVector<cEdValInfo> m_vGValInfo;
    cWorldMapEditState m_WorldMapEditState;
    cWndManager m_WndManager;
    // Must stay below m_WndManager: the frame's destructor deletes the stage edit window, which
    // was created with a pointer to that manager, so the manager has to be destroyed later.
    cEditorFrame m_EditorFrame;
    cThread m_StageLoadThread;
    cEdEmptyRecord m_EmptyRecord;
    cEdStage m_Stage;
    cEdWorldMap m_WorldMap;
    cEdPalette m_CommonPalette;
    cEdSystem m_System;
    cEdDatabase m_Database;
    cCheckedVector<cDib> m_vCharaExcPictures;
    cDib m_EditorPictures[kEditorPictureCount];
    cAnimeSeq m_AnimePreview;
    cBgm m_Bgm;
    cMci m_Mci;
    // Bound to m_Database, so it has to be declared after it.
    cDatabaseListSizes m_DatabaseSizes{m_Database};
    // Installed for as long as the palettes live: removed before they are destroyed.
    cScopedPaletteLists m_CommonLists{INHERIT_COMMON, m_CommonPalette.PaletteListsOf()};
    // Keep both list members below m_CommonPalette and m_Stage, since reverse destruction is what
    // removes them first.
    cScopedPaletteLists m_StageLists{INHERIT_STAGE, m_Stage.PaletteListsOf()};
};

cEditorData g_EditorData;

uint32_t CountBgmEntries()
{
    // Counts at the moment of the call, so entries added or removed later are seen without
    // installing the source again.
    return static_cast<uint32_t>(g_EditorData.m_Database.m_vBgms.size());
}

} // namespace

std::string& g_StartFolder = g_EditorData.m_strStartFolder;
cCursorState& g_CursorState = g_EditorData.m_CursorState;
cStageEditState& g_EditState = g_EditorData.m_EditState;
cEditConfig& g_EditConfig = g_EditorData.m_EditConfig;
cEdPrjOption& g_PrjOption = g_EditorData.m_PrjOption;
cCheckedVector<cEdValInfo>& g_GValInfo = g_EditorData.m_vGValInfo;
cWorldMapEditState& g_WorldMapEditState = g_EditorData.m_WorldMapEditState;
cWndManager& g_WndManager = g_EditorData.m_WndManager;
cEditorFrame& g_EditorFrame = g_EditorData.m_EditorFrame;
cThread& g_StageLoadThread = g_EditorData.m_StageLoadThread;
cEdEmptyRecord& g_EmptyRecord = g_EditorData.m_EmptyRecord;
cEdStage& g_Stage = g_EditorData.m_Stage;
cEdWorldMap& g_WorldMap = g_EditorData.m_WorldMap;
cEdPalette& g_CommonPalette = g_EditorData.m_CommonPalette;
cEdSystem& g_System = g_EditorData.m_System;
cEdDatabase& g_Database = g_EditorData.m_Database;
cCheckedVector<cDib>& g_CharaExcPictures = g_EditorData.m_vCharaExcPictures;
cDib (&g_EditorPictures)[kEditorPictureCount] = g_EditorData.m_EditorPictures;
cAnimeSeq& g_AnimePreview = g_EditorData.m_AnimePreview;
cBgm& g_Bgm = g_EditorData.m_Bgm;
cMci& g_Mci = g_EditorData.m_Mci;
