// The presence pass: which characters, items and shots exist in the play, are in view and act.
#include "game/flow/CharaList.h"
#include "game/flow/ItemObject.h"
#include "game/flow/ShotObject.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"

#include <algorithm>

// Decides for one pass what takes part in the play: the hero first, then characters, items and
// shots. The hero and the shots count as present without a test, while a character or item must
// pass its appear check before it is tested for view.
void StageScene::UpdatePresence()
{
    cHero& hero = Player[0];
    hero.m_bPresent = 1;
    hero.m_bInView = 1;
    std::fill(m_GroupSwitches.begin(), m_GroupSwitches.end(), 0);
    for (cCharaObject& chara : g_Charas) {
        chara.m_bPresent = CheckCharaAppear(chara);
        chara.m_bInView = chara.m_bPresent ? chara.IsInView() : 0;
        if (chara.m_bPresent)
            chara.UpdateActiveRange();
    }
    // Runs as a second pass so that CanAct finds presence, view and range already updated for all
    // characters, not only for those earlier in the list.
    for (cCharaObject& chara : g_Charas)
        chara.m_bActing = chara.m_bPresent && chara.CanAct() ? 1 : 0;
    for (cItemObject& item : g_Items) {
        item.m_bPresent = CheckItemAppear(item);
        item.m_bInView = item.m_bPresent ? item.IsInView() : 0;
    }
    for (cShotObject& shot : m_Shots) {
        shot.m_bPresent = 1;
        shot.m_bInView = shot.IsInView();
    }
}
