// SceneManager: the scene table, the frame step and the frame-level pieces the pause and ranking
// loops share.
#include "game/app/SceneManager.h"

#include "base/ReportLog.h"
#include "common/ErrorReports.h"
#include "common/MessageBoxes.h"
#include "common/WndClass.h"
#include "game/app/ColourAnimation.h"
#include "game/app/GameStartup.h"
#include "game/app/OptionScene.h"
#include "game/app/StageSelectScene.h"
#include "game/app/TitleScene.h"
#include "game/app/WorldMapScene.h"
#include "game/app/WorldMenuScene.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/DirectDrawFrame.h"
#include "game/platform/Font.h"
#include "game/platform/Input.h"
#include "game/platform/KeyConfig.h"
#include "game/platform/LostDevice.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/StageScene.h"

#include <cstdio>
#include <new>

// Carries the game forward one frame at a time and owns the scene that is live. Step paces the
// frame, restores lost surfaces, reads input, brings in the scene named by g_nSceneRequest, runs
// it and presents the result. A scene asks for another by writing that request, as
// OptionScene::Exit does, and the next Step carries it out. g_pStageScene is a second pointer to
// the stage scene, so it has to be set and cleared together with the table slot.
int32_t g_bBltPresent = 0;

namespace {

constexpr int kSmallFont = 0;
constexpr int kSceneManagerNormalFont = 1;
constexpr int kJoystickRetryFrames = 60;
constexpr int kBothSources = 3;  // joystick and keyboard

Scene* CreateTitleScene() { return new TitleScene; }
Scene* CreateWorldMapScene() { return new WorldMapScene; }
Scene* CreateWorldMenuScene() { return new WorldMenuScene; }
Scene* CreateStageSelectScene() { return new StageSelectScene; }
Scene* CreateOptionScene() { return new OptionScene; }

Scene* CreateStageScene()
{
    StageScene* scene = new StageScene;
    // The stage scene receives these two functions as pointers, set before the scene is handed to
    // the manager and can run.
    scene->m_pfnReloadStage = LoadStageDirect;
    scene->m_pfnAnimateColours = AnimateColours;
    return scene;
}

// Switch picks a row by its index and does not compare nType, so a row out of order would create
// the wrong scene.
const SceneRow kGameScenes[kSceneTypeCount] = {
    {kSceneTitle, CreateTitleScene, "TitleScene"},
    {kSceneWorldMap, CreateWorldMapScene, "WorldMapScene"},
    {kSceneWorldMenu, CreateWorldMenuScene, "WorldMenuScene"},
    {kSceneStageSelect, CreateStageSelectScene, "StageSelectScene"},
    {kSceneStage, CreateStageScene, "StageScene"},
    {kSceneOption, CreateOptionScene, "OptionScene"},
};

bool StageAbove60()
{
    // The rate in the load buffer counts only while a stage scene is live, so a value left from an
    // earlier load does not affect the menus.
    return g_pStageScene && g_StageLoadBuffer.m_nFrameRate > 60;
}

template <typename Container>
bool RestoreAll(Container& surfaces)
{
    for (DDSURFACEDATA& surface : surfaces)
        if (!RestoreSurface(surface))
            return false;
    return true;
}

void RestoreDigitSurfaces()
{
    for (int i = 0; i < kFontCount; ++i) {
        DDSURFACEDATA& digits = g_DigitSurfaces[i];
        // Digit strips are drawn from the fonts, so a restored one is painted again here instead
        // of being reloaded like the picture surfaces.
        if (!DDRestoreLostSurface(&digits) || digits.nDDMemType != 0)
            continue;
        DrawDigits(&digits, g_Fonts[i]);
    }
}

} // namespace

const SceneRow* GameSceneTable()
{
    return kGameScenes;
}

std::string FpsText(unsigned fps, unsigned averageFrameTime)
{
    char text[32];
    // Both numbers are padded to two places: 60 and 9 give "FPS60( 9)". Even two ten-digit numbers
    // make only 25 characters, which fit the buffer.
    std::snprintf(text, sizeof text, "FPS%2u(%2u)", fps, averageFrameTime);
    return text;
}

SceneManager::SceneManager(const SceneRow* table) : m_pTable(table) {}

SceneManager::~SceneManager()
{
    DeleteScenes();
}

void SceneManager::DeleteScenes()
{
    for (Scene*& scene : m_pScenes) {
        if (scene == g_pStageScene)
            g_pStageScene = nullptr;
        delete scene;
        scene = nullptr;
    }
}

Scene* SceneManager::SceneOf(int type) const
{
    return type >= 0 && type < kSceneTypeCount ? m_pScenes[type] : nullptr;
}

int SceneManager::LiveCount() const
{
    int count = 0;
    for (Scene* scene : m_pScenes)
        count += scene != nullptr;
    return count;
}

void SceneManager::Switch(int type)
{
    // Runs before the type is checked, so a type outside the table, such as -1, deletes every
    // scene and creates none. For a scene that is already live nothing changes, which lets Step
    // call this in each frame.
    for (int other = 0; other < kSceneTypeCount; ++other) {
        if (other == type || !m_pScenes[other])
            continue;
        Scene* scene = m_pScenes[other];
        // The slot and the stage pointer are emptied before the delete, so a text thrown during it
        // leaves no pointer to a dead scene behind.
        m_pScenes[other] = nullptr;
        if (scene == g_pStageScene)
            g_pStageScene = nullptr;
        delete scene;
    }
    if (type < 0 || type >= kSceneTypeCount || m_pScenes[type])
        return;
    const SceneRow& row = m_pTable[type];
    Scene* scene = nullptr;
    try {
        scene = row.pfnCreate();
    } catch (const std::bad_alloc&) {
        // The slot stays empty, so SceneOf gives null and Step skips the run. The next Step with
        // the same request tries again.
        OutOfMemory();
        return;
    }
    m_pScenes[type] = scene;
    if (type == kSceneStage)
        g_pStageScene = static_cast<StageScene*>(scene);
}

void SceneManager::SwitchGuarded(int type)
{
    // Only thrown texts are caught, in both forms; an exception of another type passes on to the
    // caller.
    try {
        Switch(type);
    } catch (const char* text) {
        ECLogFatal(g_hMainWnd, "%s", text);
    } catch (const std::string& text) {
        ECLogFatal(g_hMainWnd, "%s", text.c_str());
    }
}

void SceneManager::WaitFrame()
{
    if (!DDIsDirectDraw())
        return;
    while (!IsFrameDue(g_nFrameRate))
        Sleep(1);
}

void SceneManager::ReadInput(cCheckedVector<cInput>& input)
{
    cInput& player = input.At(0);
    if (g_KeyConfig.dwUseBind)
        player.Poll(1, kJoystickRetryFrames);
    else
        player.PollJoystick(0, kBothSources, kJoystickRetryFrames);
    // Only the thread running the frames reads input, so a plain count serves.
    static LONG_PTR s_nInputReads = 0;
    SetWindowLongPtrA(g_hMainWnd, GWLP_USERDATA, ++s_nInputReads);
}

void SceneManager::DrawFps(unsigned fps, unsigned frameTime)
{
    // With the display off no sample is added either, so the average covers only frames for which
    // the text was drawn.
    if (!m_nShowFps)
        return;
    m_FrameTimes.Add(frameTime);
    const std::string text = FpsText(fps, m_FrameTimes.Average());
    if (m_nShowFps == 2)
        g_Fonts[kSmallFont].DrawText(&BackBuffer, 549, 469, text.c_str());
    else
        g_Fonts[kSceneManagerNormalFont].DrawTextWindow(&BackBuffer, 495, 463, 0, 0, text.c_str(), 0);
}

bool SceneManager::Step()
{
    WaitFrame();
    StartFrameClock();
    // Comes before the scene runs, because the scene draws on these surfaces. On failure the frame
    // ends with no input read and nothing presented.
    if (DDIsDirectDraw() && !RestoreLostSurfaces())
        return false;
    ReadInput(g_Input);
    SwitchGuarded(g_nSceneRequest);
    // A request the scene makes while running is served by the next Step; this frame still
    // finishes with the scene's picture.
    if (Scene* scene = SceneOf(g_nSceneRequest))
        scene->Run();
    const unsigned fps = CountFps(1);
    const unsigned frameTime = GetFrameTime(1);
    DrawFps(fps, frameTime);
    PresentFrame();
    DrawLostDigitStrips();
    return true;
}

bool RestoreSurface(DDSURFACEDATA& surface)
{
    if (!DDRestoreLostSurface(&surface) || surface.nDDMemType != 0)
        return true;
    // Tells the owner to draw again, as OptionScene::Present does. A blank surface has no picture
    // to reload and relies on this mark alone.
    surface.bLost = 1;
    if (DDIsBlankSurface(&surface))
        return true;
    return DDReloadSurface(&surface, g_DD.nBpp);
}

bool RestoreLostSurfaces()
{
    if (!DDIsDirectDraw() || !DDPrimaryLost())
        return true;
    if (!DDRestore())
        return false;
    // Stops at the first surface that cannot be reloaded, leaving the later groups untouched.
    if (!RestoreAll(g_CharaExcSurfaces) || !RestoreAll(g_EffectSurfaces) || !RestoreAll(g_SwordSurfaces) ||
        !RestoreAll(g_PictureSurfaces) || !RestoreAll(g_SceneSurfaces) || !RestoreAll(g_MessageSurfaces))
        return false;
    RestoreDigitSurfaces();
    if (!g_MessageSurfaces.empty())
        ECLogPrintf("if ( !RestoreSurface(Off_Msg) ) Off_Msg[0].bLost = %d", g_MessageSurfaces.front().bLost);
    return true;
}

void PresentFrame()
{
    if (DDIsD3D()) {
        if (!DDPresent(g_nFrameRate, 0, 0))
            SendMainWindowRequest(UM_DEVICELOST, 0, 0);
        return;
    }
    if (!DDIsDirectDraw())
        return;
    // With a live stage at a rate of 100 the arguments are false and true; at 60 they are true and
    // whatever g_bBltPresent holds.
    DDPresentBackBuffer(!StageAbove60(), g_bBltPresent || StageAbove60());
}
