// The editor's global data objects: the open project, its pictures and the editing state.
#pragma once

#include "base/CheckedVector.h"
#include "common/AnimeSeq.h"
#include "common/Bgm.h"
#include "common/Dib.h"
#include "common/Mci.h"
#include "common/Thread.h"
#include "common/WndManager.h"
#include "editor/app/EditorPictures.h"
#include "records/Database.h"
#include "records/EdPalette.h"
#include "records/EdPrjOption.h"
#include "records/EdStage.h"
#include "records/EditConfig.h"
#include "records/StageRecords.h"
#include "records/SystemData.h"
#include "records/WorldMap.h"

#include <string>

class cCursorState;
class cStageEditState;
class cWorldMapEditState;
class cEditorFrame;

// A record without members: nothing reads or writes the one instance.
class cEdEmptyRecord : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cEdEmptyRecord();
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    int Save(FILE* file) override;
};

// Every object lives in one program-wide instance of cEditorData; the members are constructed
// in declaration order before the entry point runs and destroyed in reverse after it returns.
// All of them belong to the main thread, except g_Stage, which the stage-loading thread fills
// while the main thread waits.
extern std::string& g_StartFolder;
extern cCursorState& g_CursorState;
extern cStageEditState& g_EditState;
extern cEditConfig& g_EditConfig;
extern cEdPrjOption& g_PrjOption;
extern cCheckedVector<cEdValInfo>& g_GValInfo;
extern cWorldMapEditState& g_WorldMapEditState;
extern cWndManager& g_WndManager;
extern cEditorFrame& g_EditorFrame;
extern cThread& g_StageLoadThread;
extern cEdEmptyRecord& g_EmptyRecord;
extern cEdStage& g_Stage;
extern cEdWorldMap& g_WorldMap;
extern cEdPalette& g_CommonPalette;
extern cEdSystem& g_System;
extern cEdDatabase& g_Database;
extern cCheckedVector<cDib>& g_CharaExcPictures;
extern cDib (&g_EditorPictures)[kEditorPictureCount];
extern cAnimeSeq& g_AnimePreview;
extern cBgm& g_Bgm;
extern cMci& g_Mci;
