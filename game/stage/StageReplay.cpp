// Recording and playing back the stage's input, and the replay keys.
#include "game/stage/StageReplay.h"

#include "game/platform/Input.h"
#include "game/records/GameGlobals.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageSounds.h"
#include "records/SystemData.h"

#include <windows.h>

namespace {

constexpr int kErrorSoundCalls = 60;

// The key states of the last call: a save acts only on a new press, so a held key saves once.
int g_bF1WasDown = 0, g_bF2WasDown = 0;
int g_nErrorSoundWait = 0;

// 1 when the key is down now and was not in the last call.
int NewPress(int virtualKey, int& wasDown)
{
    const int down = AsyncKeyDown(virtualKey) ? 1 : 0;
    const int pressed = down && !wasDown;
    wasDown = down;
    return pressed;
}

} // namespace

int IsReplayRecording()
{
    return g_nGameMode != kGameReplay && g_System.m_bReplayKeys;
}

void RecordFrameInput(const cInput& input)
{
    if (IsReplayRecording())
        g_Replay.RecordReplayInput(input.m_wDir, input.m_wButton);
}

int PlayBackFrameInput(cInput& input)
{
    input.ClearDirections();
    input.ClearButtons();
    uint16_t dir = 0, buttons = 0;
    if (g_Replay.NextInput(dir, buttons))
        return 0;
    input.m_wDir = dir;
    input.m_wButton = buttons;
    input.m_nDirNum = DirectionToNumber(dir);
    return 1;
}

int HandleReplayKeys()
{
    const int f1 = NewPress(VK_F1, g_bF1WasDown);
    const int f2 = NewPress(VK_F2, g_bF2WasDown);
    if (!IsReplayRecording())
        return 0;
    if (g_nErrorSoundWait > 0)
        --g_nErrorSoundWait;
    if (!f1 && !f2)
        return 0;
    const int which = f1 ? 0 : 1;
    const cReplay& replay = which == 0 ? g_Replay : g_PrevReplay;
    // Only an empty recording is refused: an attempt whose direction never changed is one entry
    // and replays as well as any other.
    if (replay.m_DirStates.empty()) {
        if (g_nErrorSoundWait <= 0) {
            PlaySystemSound(3);
            g_nErrorSoundWait = kErrorSoundCalls;
        }
        return 0;
    }
    PlaySystemSound(1);
    g_bRequestDone = 0;
    SendMainWindowRequest(UM_SAVEREPLAY, static_cast<uintptr_t>(which), 0);
    while (!g_bRequestDone)
        Sleep(1);
    return 1;
}
