// SceneManager: the game's screens and the frame step that runs the current one.
#pragma once

#include "base/CheckedVector.h"
#include "common/FrameClock.h"
#include "game/stage/Scene.h"
#include "game/stage/SceneValues.h"

#include <string>

class cInput;

// One row of the scene table: how a scene of the type is made.
struct SceneRow {
    int32_t nType;
    Scene* (*pfnCreate)();
    const char* szName;
};

// The game's scene table, one row per SceneType in type order.
const SceneRow* GameSceneTable();

// Owns at most one live scene at a time. Step runs on the frame-loop thread (thGame); WaitFrame,
// RestoreLostSurfaces, ReadInput and PresentFrame also serve the pause and ranking loops, which
// run only while thGame waits for them.
class SceneManager {
public:
    static constexpr unsigned kFpsRing = 16;

    explicit SceneManager(const SceneRow* table = GameSceneTable());
    ~SceneManager();  // deletes the live scene
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // One frame: pace, restore lost DirectDraw surfaces, read input, switch to the requested
    // scene, run it, count the frame rate and present. False when the lost surfaces could not
    // be restored (the caller closes the game).
    bool Step();
    // Makes the scene of `type` the only live scene: every other is deleted first; a missing one
    // is created. A text thrown while scenes are deleted or created goes to the error-capture log
    // and closes the game (WM_CLOSE to the main window).
    void Switch(int type);
    // Deletes every scene (the shutdown; the destructor then finds nothing).
    void DeleteScenes();
    // DirectDraw: sleeps in 1 ms steps until the frame clock says the next frame is due.
    static void WaitFrame();
    // Player 1 only: the key configuration's bindings, or the fixed keys and joystick 0. Each read
    // is counted in the main window's user data, so that a program pressing keys for the game (the
    // program tests) can hold a key until a frame has read it, however slowly the frames come.
    static void ReadInput(cCheckedVector<cInput>& input);

    // The live scene of a type (null when none); the count of live scenes.
    Scene* SceneOf(int type) const;
    int LiveCount() const;

    // The frame-rate text (0 none, 2 plain at the bottom right, other values in a text window),
    // set from System.ini at start-up.
    int32_t m_nShowFps = 0;
    // The frame-time ring behind the average of the frame-rate text.
    cSampleRing m_FrameTimes;

private:
    void SwitchGuarded(int type);
    void DrawFps(unsigned fps, unsigned frameTime);

    const SceneRow* m_pTable;
    Scene* m_pScenes[kSceneTypeCount] = {};
};

extern SceneManager& g_SceneManager;

// The frame-rate text of the step: "FPS%2d(%2d)" with the last second's frames and the average
// frame time.
std::string FpsText(unsigned fps, unsigned averageFrameTime);

// Restores every lost DirectDraw surface of the game and reloads its picture; false when the
// display or a picture could not be restored. True at once under any other back end.
bool RestoreLostSurfaces();
// Restores one lost surface and reloads its picture unless the record forbids reloading; false
// only when the reload failed.
bool RestoreSurface(DDSURFACEDATA& surface);
// Shows the back buffer: Direct3D presents (a lost device asks the main window to recover it),
// DirectDraw waits for the vertical blank in a window and flips or blits in full screen.
void PresentFrame();
// DirectDraw full screen presents with a blit instead of a flip (start-up decides).
extern int32_t g_bBltPresent;
