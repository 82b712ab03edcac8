// MenuScene: what the menu scenes share: the state table with its fade-in and exit, the input of
// each frame, the scene's pictures, the menu cursor and the hand-over to the next scene.
#pragma once

#include "base/CheckedVector.h"
#include "game/platform/MenuCursor.h"
#include "game/stage/Scene.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

struct DDSURFACEDATA;
class cEdSysMenuItem;
class cInput;

// The sounds of the menus (the system sound table's first entries).
enum MenuSound : int {
    kSoundCursor = 0, kSoundDecide = 1, kSoundCancel = 2, kSoundError = 3, kSoundMenu = 4, kSoundSave = 5,
    kSoundPage = 6
};

// The buttons of player 1's input record (button 1 confirms, button 2 cancels; the world map and
// the stage select turn the ranking with buttons 3 and 4).
constexpr uint16_t kButtonConfirm = 1, kButtonCancel = 2, kButton3 = 4, kButton4 = 8;

// The indices of the enabled entries of a System menu, in list order; the single action 0 when
// none is enabled.
std::vector<int> EnabledActions(const std::vector<int32_t>& enabled);
std::vector<int> EnabledActions(const cCheckedVector<cEdSysMenuItem>& menu);

// A menu scene runs on the frame-loop thread. States: 0 fades in, the scene's own states follow
// from 1, the last one fades out and hands over: the previous scene becomes this scene's type and
// the requested one g_nNextScene. Scene pictures are loaded at Init and released with the scene,
// together with the scene's work surfaces (g_SceneSurfaces).
class MenuScene : public Scene {
public:
    struct Setup {
        int32_t nType;          // SceneType
        int nMusicSlot;         // the music requested at Init
        uint16_t wLatchMask;    // buttons that report one press while held
        std::vector<int> vPictures;  // entries of g_Surfaces loaded at Init
    };

    explicit MenuScene(Setup setup);
    ~MenuScene() override;

    // The frame: the input's repeat and latch, Init on the first frame (a thrown text closes the
    // game), then the handler of the current state.
    int Run() override;
    int Init() override;
    int FadeIn() override;
    int Exit() override;

protected:
    // The scene's own start: actions, off-screen pictures and the starting cursor.
    virtual void InitScene() = 0;
    // The scene's normal frame, drawn under the fade-in.
    virtual void DrawFrame() = 0;
    // Renders the scene's off-screen pictures again (an 8-bit display needs it every fade step).
    virtual void RenderOffScreen() {}

    // Fills the state table: the fade-in, the scene's own handlers as states 1.., the exit.
    void SetStates(std::initializer_list<StateHandler> own);
    // Chooses the next scene and moves to the exit state.
    void Leave(int nextScene);
    cInput& Player();
    // The menu cursor of the menu on screen (the top of g_StateStack).
    MenuCursor Cursor() const;
    // The cursor of the parent menu while a sub-menu is open (the entry below the top).
    MenuCursor ParentCursor() const;
    void SetCursor(const MenuCursor& cursor);
    // Asks the main window to close the game.
    static void CloseGame();
    // The scene's work surface (g_SceneSurfaces[0]); nullptr while there is none.
    static DDSURFACEDATA* SceneSurface();
    // Replaces the scene's work surfaces with one of width × height dots, colour-keyed when
    // `colourKey`; false, and the game asked to close, when it cannot be made.
    static bool MakeSceneSurface(int width, int height, int colourKey);

    Setup m_Setup;
    int m_nSubState = 0;
    int m_nExitState = 0;
};
