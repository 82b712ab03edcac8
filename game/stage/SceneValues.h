// The values of a run that the scenes hand to each other: the scene types, the requested,
// chosen and last-left scene, the mode of the run and its rule and the fade speed (the frame rate is in GameGlobals.h).
#pragma once

#include <atomic>
#include <cstdint>

// The scene types, as the scene table numbers them.
enum SceneType : int32_t {
    kSceneTitle = 0,
    kSceneWorldMap = 1,
    kSceneWorldMenu = 2,
    kSceneStageSelect = 3,
    kSceneStage = 4,
    kSceneOption = 5,
    kSceneTypeCount = 6,
};

// What started the run (the title's action): 0 new story game, 1 continued story, 2 challenge,
// 3 one stage file (also the stage named at start-up), 4 replay; 5 options and 6 quit are stored
// while the title acts on them.
enum GameMode : int32_t {
    kGameNewStory = 0,
    kGameContinue = 1,
    kGameChallenge = 2,
    kGameStageFile = 3,
    kGameReplay = 4,
    kGameOptions = 5,
    kGameQuit = 6,
};

// Written and read by the frame-loop thread that runs the current scene (one at a time); the main
// thread reads g_nSceneRequest and g_nPrevScene while it serves a music request the scene sent.
extern int32_t g_nSceneRequest;   // the type the scene manager runs
extern int32_t g_nNextScene;      // the type a state handler chose; the exit copies it
extern int32_t g_nPrevScene;      // the type of the scene left last
extern int32_t g_nGameMode;       // GameMode
extern int32_t g_nRuleMode;       // the System data's mode rule in force (PlayModeIndex)
extern int32_t g_nStageSelectRow; // the stage-select cursor, kept across scenes
extern int32_t g_nStageSelectTop;
extern int32_t g_bRankingOn;      // the ranking switch of the rule in force
extern int32_t g_nFadeFrames;     // the speed of every scene fade
// The fade speed the game starts with: degrees a frame.
constexpr int32_t kGameFadeStep = 10;
// The stage named at start-up is played (the run ends with that stage).
extern int32_t g_bTestPlay;
// The editor started the program (shown with SW_SHOW) for a test play of a stage or of the whole
// game; the entry point sets it before any data is read, read-only afterwards.
extern int32_t g_bStartedByEditor;

// The done and result flags of the requests that wait for the main window (the sender clears
// done, sends, and polls it; the main window writes the result before done).
extern std::atomic<int32_t> g_bRequestDone;
extern std::atomic<int32_t> g_bRequestResult;
extern std::atomic<int32_t> g_bNameEntryDone;
