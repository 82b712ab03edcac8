// StageScene: construction of the records of a running stage, its state table and the frame
// entry that the scene manager calls.
#include "game/stage/StageScene.h"

#include "common/ErrorReports.h"
#include "common/WndClass.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "records/EdStage.h"

#include <string>

// Sets up the records of the stage scene, runs it through a table of state handlers and releases
// its surfaces at the end. Run calls the handler that m_nState selects, once per call, so a
// handler changes state by writing m_nState and the new one starts on the next call.
StageScene* g_pStageScene = nullptr;

StageScene::StageScene()
    : m_FactionCharas(kFactionCount), m_FactionShots(kFactionCount)
{
    m_ScrollX.m_nAxis = 0;
    m_ScrollX.m_nViewSize = 640;
    m_ScrollY.m_nAxis = 1;
    m_ScrollY.m_nViewSize = 480;
    m_StageVars.resize(kStageVarCount);
    m_GroupSwitches.resize(60);
    m_RankPos.assign(5, -1);
    m_RankValue.assign(5, 0);
    m_nTimeLeft = 999;
    m_Handlers[0] = &Scene::FadeIn;
    m_Handlers[1] = static_cast<StateHandler>(&StageScene::StateReady);
    // The cast to the table's handler type holds only while the handler is called on a StageScene,
    // as Run does with this.
    m_Handlers[2] = static_cast<StateHandler>(&StageScene::StatePlay);
    m_Handlers[3] = static_cast<StateHandler>(&StageScene::StatePause);
    m_Handlers[4] = static_cast<StateHandler>(&StageScene::StateResult);
    m_Handlers[5] = static_cast<StateHandler>(&StageScene::StateMenu);
    m_Handlers[6] = static_cast<StateHandler>(&StageScene::StateWaitKey);
    m_Handlers[7] = &Scene::Exit;
    // The stage music is requested anew by the first set-up of the scene.
    g_PlayState.m_nStageBgm = 0;
}

StageScene::~StageScene()
{
    for (int entry : StageImageEntries())
        DDReleaseSurface(&g_Surfaces[entry]);
    DDReleaseSurfaceVector(g_CharaExcSurfaces);
    DDReleaseSurfaceVector(g_SwordSurfaces);
    DDReleaseSurfaceVector(g_EffectSurfaces);
    ClearPictures();
    ClearMessageSurfaces();
}

const std::vector<int>& StageScene::StageImageEntries()
{
    // Built on the first call and shared afterwards. Both ranges follow the numbering of the image
    // entries: the first includes IMG_TITLE, the second stops before kImageCount.
    static const std::vector<int> entries = [] {
        std::vector<int> list;
        for (int entry = IMG_BLOCK; entry <= IMG_TITLE; ++entry)
            list.push_back(entry);
        list.insert(list.end(), {IMG_ACCESSORY, IMG_SYMBOL, IMG_WORD});
        for (int entry = IMG_BACKGROUND1; entry < kImageCount; ++entry)
            list.push_back(entry);
        return list;
    }();
    return entries;
}

int StageScene::Run()
{
    // State −1 means not yet set up. It becomes 0 even after a failure, so Init is not tried
    // again, and m_bBroken keeps the scene idle.
    if (m_nState == -1) {
        try {
            m_bBroken = !Init();
        } catch (const char* text) {
            ECLogFatal(g_hMainWnd, "%s", text);
            m_bBroken = 1;
        } catch (const std::string& text) {
            ECLogFatal(g_hMainWnd, "%s", text.c_str());
            m_bBroken = 1;
        }
        m_nState = 0;
    }
    // A scene whose start failed has asked the main window to close: it plays nothing.
    if (m_bBroken || m_nState < 0 || m_nState >= kStateCount)
        return 1;
    StateHandler handler = m_Handlers[m_nState];
    return handler ? (this->*handler)() : 1;
}
