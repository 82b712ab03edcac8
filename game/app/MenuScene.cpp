// MenuScene: the common frame, start, fades and hand-over of the menu scenes.
#include "game/app/MenuScene.h"

#include "common/ErrorReports.h"
#include "common/WndClass.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/Input.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "records/SystemItems.h"

#include <string>

namespace {

// Runs a menu scene as a table of state handlers, one call per frame. The first Run calls Init,
// which requests music, loads pictures and lets the derived scene prepare itself; later calls go
// through the fade-in, the scene's own states and the fade-out. SetStates must have filled the
// table before the fade-in can run. Cursors live in the shared g_StateStack, and the next scene is
// passed on through globals.
constexpr int kClearColour = 16;

// Both lists are emptied together, so the next surface added becomes entry 0, the one SceneSurface
// returns.
void ReleaseSceneSurfaces()
{
    DDReleaseSurfaceVector(g_SceneSurfaces);
    g_SceneSurfaces.clear();
    g_SceneImages.clear();
}

} // namespace

// Flags {0, 1, 1} give {1, 2}; {0, 0} or an empty list gives {0}, so callers can index the result
// without checking for empty.
std::vector<int> EnabledActions(const std::vector<int32_t>& enabled)
{
    std::vector<int> actions;
    for (size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i])
            actions.push_back(int(i));
    if (actions.empty())
        actions.push_back(0);
    return actions;
}

std::vector<int> EnabledActions(const cCheckedVector<cEdSysMenuItem>& menu)
{
    std::vector<int32_t> enabled;
    for (const cEdSysMenuItem& item : menu)
        enabled.push_back(item.m_bEnabled);
    return EnabledActions(enabled);
}

MenuScene::MenuScene(Setup setup) : m_Setup(std::move(setup)) {}

MenuScene::~MenuScene()
{
    for (int picture : m_Setup.vPictures)
        DDReleaseSurface(&g_Surfaces[picture]);
    ReleaseSceneSurfaces();
}

void MenuScene::CloseGame()
{
    // Posted, not sent: the caller carries on at once and must cope with running further until the
    // window acts.
    if (g_hMainWnd)
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
}

DDSURFACEDATA* MenuScene::SceneSurface()
{
    return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces[0];
}

bool MenuScene::MakeSceneSurface(int width, int height, int colourKey)
{
    // Pointers obtained earlier from SceneSurface are invalid from here on.
    ReleaseSceneSurfaces();
    if (DDAddSurface(g_SceneSurfaces, g_SceneImages, width, height, colourKey, 0, 0, 0))
        return true;
    CloseGame();
    return false;
}

// With two own handlers the table is 0 fade-in, 1 and 2 own, 3 exit, and m_nExitState is 3.
void MenuScene::SetStates(std::initializer_list<StateHandler> own)
{
    int state = 0;
    m_Handlers[state++] = &Scene::FadeIn;
    for (StateHandler handler : own)
        m_Handlers[state++] = handler;
    m_nExitState = state;
    m_Handlers[state] = &Scene::Exit;
}

void MenuScene::Leave(int nextScene)
{
    g_nNextScene = nextScene;
    m_nState = m_nExitState;
}

cInput& MenuScene::Player()
{
    return g_Input.At(0);
}

namespace {

MenuCursor CursorOf(const StateEntry* entry)
{
    if (!entry)
        return MenuCursor{};
    return MenuCursor{entry->m_nValue[0], entry->m_nValue[1], entry->m_nValue[2], entry->m_nValue[3]};
}

} // namespace

MenuCursor MenuScene::Cursor() const
{
    return CursorOf(g_StateStack.Current());
}

MenuCursor MenuScene::ParentCursor() const
{
    return CursorOf(g_StateStack.Below());
}

void MenuScene::SetCursor(const MenuCursor& cursor)
{
    StateEntry* entry = g_StateStack.Current();
    if (!entry)
        return;
    entry->m_nValue[0] = cursor.nIndex1;
    entry->m_nValue[1] = cursor.nIndex2;
    entry->m_nValue[2] = cursor.nX;
    entry->m_nValue[3] = cursor.nY;
}

int MenuScene::Run()
{
    cInput& player = Player();
    player.ApplyRepeat();
    player.LatchButtons(m_Setup.wLatchMask);
    if (m_nState == -1) {
        try {
            Init();
        } catch (const char* text) {
            ECLogFatal(g_hMainWnd, "%s", text);
        } catch (const std::string& text) {
            ECLogFatal(g_hMainWnd, "%s", text.c_str());
        }
        // Set after Init, so a state chosen inside InitScene, by Leave for instance, is
        // overwritten.
        m_nState = 0;
    }
    StateHandler handler = m_Handlers[m_nState];
    return handler ? (this->*handler)() : 1;
}

int MenuScene::Init()
{
    // The last argument is the stage's BGM entry, which the window reads only for slot 4.
    SendMainWindowRequest(UM_PLAYBGM, uintptr_t(m_Setup.nMusicSlot), 0);
    if (!m_Setup.vPictures.empty() &&
        !DDLoadImages(g_Surfaces, m_Setup.vPictures.data(), int(m_Setup.vPictures.size())))
        CloseGame();
    g_StateStack.Reset();
    InitScene();
    m_nSubState = 0;
    return 1;
}

int MenuScene::FadeIn()
{
    if (g_DD.nBpp == 8)
        RenderOffScreen();
    DrawFrame();
    if (DDFadeIn(g_DD.palDisplay, 0, 255, 0, 0, 0, double(g_nFadeFrames), g_DD.palSource, false))
        m_nState = 1;
    return 1;
}

int MenuScene::Exit()
{
    if (!DDFadeOut(g_DD.palDisplay, 0, 255, 0, 0, 0, double(g_nFadeFrames), g_DD.palSource, false))
        return 1;
    DDFillSurface(&BackBuffer, kClearColour);
    g_StateStack.Reset();
    // MusicRestarts compares these two values to let the story music carry on between world map
    // and world menu.
    g_nPrevScene = m_Setup.nType;
    g_nSceneRequest = g_nNextScene;
    return 1;
}
