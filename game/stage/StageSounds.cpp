// Sound and stage music requests of the game threads, sent to the main window.
#include "game/stage/StageSounds.h"

#include "game/records/GameGlobals.h"
#include "game/stage/MainWindowRequests.h"

namespace {

constexpr uintptr_t kStageMusicSlot = 4;

} // namespace

void PlaySystemSound(int n)
{
    if (n < 0 || n >= kSystemSoundCount)
        return;
    SendMainWindowRequest(UM_PLAYSOUND, static_cast<uintptr_t>(n), 0);
}

void PlayUserSound(int16_t n)
{
    if (n < 1 || n >= static_cast<int>(g_Database.m_vSounds.size()))
        return;
    SendMainWindowRequest(UM_PLAYSOUND, static_cast<uintptr_t>(n + kSystemSoundCount - 1), 0);
}

intptr_t RequestStageBgm(int index, int loop)
{
    // The set-up compares the next stage's music with this number ("ステージのBGMが変わらないなら
    // 再生し直さない"), so it is kept with the loop flag before the request goes out.
    g_PlayState.m_nStageBgm = index;
    g_PlayState.m_bStageBgmLoop = loop;
    return SendMainWindowRequest(UM_PLAYBGM, kStageMusicSlot, index);
}
