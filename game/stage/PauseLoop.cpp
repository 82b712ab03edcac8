// The pause and ranking sub-loops and their start from the game thread.
#include "game/stage/PauseLoop.h"

#include "base/ReportLog.h"
#include "common/FrameClock.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/Input.h"
#include "game/records/GameGlobals.h"
#include "game/records/Ranking.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/PlayState.h"
#include "records/SystemData.h"

#include <windows.h>

namespace {

constexpr std::uint32_t kQuitTimeout = 2000;  // ms after a close request until the loop ends itself
// The start post is tried with a yield between tries, then with 1 ms sleeps: about 2 s in all
// before a thread whose queue never appears is given up.
constexpr int kStartPostYields = 1000;
constexpr int kStartPostTries = kStartPostYields + 2000;
constexpr uint16_t kButton1 = 1, kButton4 = 8;
constexpr int kSoundConfirm = 1, kSoundPage = 6, kSoundMessageAdvance = 12;
constexpr int kRankingPanelX = 184, kRankingPanelY = 64;

const SubLoopServices* g_pServices = nullptr;


// Paces the frame and restores lost surfaces; when they cannot be restored the game is asked to
// close and the loop goes on until the close request ends it.
void BeginFrame()
{
    if (g_pServices && g_pServices->waitFrame)
        g_pServices->waitFrame();
    if (g_pServices && g_pServices->restoreLostSurfaces && !g_pServices->restoreLostSurfaces())
        DDPostClose();
}

void ReadKeys(cCheckedVector<cInput>& input)
{
    if (g_pServices && g_pServices->readInput)
        g_pServices->readInput(input);
}

int PausedReplayKeys()
{
    return g_pServices && g_pServices->handleReplayKeys ? g_pServices->handleReplayKeys() : 0;
}

void Present()
{
    if (g_pServices && g_pServices->presentFrame)
        g_pServices->presentFrame();
}

std::uint32_t Now()
{
    return g_pServices && g_pServices->now ? g_pServices->now() : ReadSystemMilliseconds();
}

// The pause loop's own copy of player 1's input: no history and nothing pressed. A button held
// when the sequence starts counts as down in the frame before its first, so that only a new
// press ends a key wait.
void PrepareInput(cInput& player)
{
    const uint16_t held = player.m_wButton;
    player.ClearRing();
    player.ResetHistory();
    player.ClearDirections();
    player.ClearButtons();
    player.m_Ring[1][0] = {held, 1};
}

// Removes one message; true when it was WM_QUIT. Other messages are dropped.
bool TakeMessage(bool& quit)
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    quit = msg.message == WM_QUIT;
    return true;
}

// Posts the start message until the new thread's queue takes it. False when it never does
// while the thread runs; a thread that ended before it took the post counts as started.
bool PostStart(cThread& thread)
{
    for (int tries = 0; tries < kStartPostTries; ++tries) {
        if (PostThreadMessageA(thread.GetThreadID(), WM_APP, 0, 0))
            return true;
        if (!thread.IsRunning())
            return true;
        Sleep(tries < kStartPostYields ? 0 : 1);
    }
    return false;
}

} // namespace

int IsSubLoopAppActive()
{
    return g_pServices && g_pServices->isAppActive ? g_pServices->isAppActive() : 1;
}

void SetSubLoopServices(const SubLoopServices* services)
{
    g_pServices = services;
}

unsigned __stdcall PauseLoopProc(void*)
{
    StageScene& scene = *g_pStageScene;
    if (scene.m_bQuit)
        return 0;
    cCheckedVector<cInput> input = g_Input;
    PrepareInput(input.At(0));
    bool quitTimer = false;
    std::uint32_t quitSince = 0;
    for (;;) {
        bool quit = false;
        if (TakeMessage(quit)) {
            if (quit)
                return 1;
            continue;
        }
        if (!IsSubLoopAppActive()) {
            Sleep(1);
            continue;
        }
        if (scene.m_bQuit) {
            if (!quitTimer) {
                quitTimer = true;
                quitSince = Now();
            } else if (Now() - quitSince >= kQuitTimeout) {
                PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
            }
            Sleep(1);
            continue;
        }
        BeginFrame();
        ReadKeys(input);
        cInput& player = input.At(0);
        player.PushRing();
        player.LatchButtons(0);
        if (PausedReplayKeys())
            continue;
        PauseSequence& sequence = scene.m_PauseSeq;
        const int pressed = !(player.GetRingState(1, 1) & kButton1) && (player.m_wButton & kButton1);
        if (sequence.Advance(pressed)) {
            if (sequence.m_bWaitKey) {
                PlaySystemSound(sequence.m_nMode == PAUSE_MESSAGE ? kSoundMessageAdvance : kSoundConfirm);
                scene.m_bButtonLatch = 1;
            }
            return 1;
        }
        scene.Draw(0, 1, 0, 1);
        Present();
    }
}

unsigned __stdcall RankingLoopProc(void*)
{
    StageScene& scene = *g_pStageScene;
    g_PlayState.NextEnabledEntry(g_nRuleMode, 0);
    for (;;) {
        bool quit = false;
        if (TakeMessage(quit)) {
            if (quit)
                return 1;
            continue;
        }
        if (!IsSubLoopAppActive()) {
            Sleep(1);
            continue;
        }
        BeginFrame();
        ReadKeys(g_Input);
        cInput& player = g_Input.At(0);
        player.LatchButtons(0);
        player.ApplyRepeat();
        if (player.m_wButton & kButton1) {
            PlaySystemSound(kSoundConfirm);
            return 1;
        }
        if ((player.m_wButton & kButton4) && g_System.CountEnabledEntries(g_nRuleMode) >= 2) {
            PlaySystemSound(kSoundPage);
            g_PlayState.NextEnabledEntry(g_nRuleMode, 1);
        }
        scene.Draw(0, 1, 0, 1);
        const int column = g_PlayState.m_nRankingColumn;
        const bool ranked = column >= 0 && column < static_cast<int>(scene.m_RankPos.size());
        const int place = ranked ? scene.m_RankPos[column] : -1;
        DrawRankingTable(g_Ranking, &BackBuffer, kRankingPanelX, kRankingPanelY, column, place);
        Present();
    }
}

int RunSubLoop(cThread& thread, cThread::Procedure procedure, StageScene* scene, int postStart)
{
    if (!thread.Start(procedure, scene)) {
        ReportLogPrintf("sub-loop: the thread could not be started; the sequence is skipped");
        return 0;
    }
    if (postStart && !PostStart(thread)) {
        ReportLogPrintf("sub-loop: the thread never took its start message; the sequence is skipped");
        // One that does not end either is left to the game's close, which stops it once more and
        // ends the game without its release.
        if (!thread.Exit())
            DDPostClose();
        return 0;
    }
    thread.Wait();
    return 1;
}
