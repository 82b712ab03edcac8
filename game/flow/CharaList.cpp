// Removal of a character from the stage's character list with every link to it.
#include "game/flow/CharaList.h"

#include "game/flow/ShotObject.h"
#include "game/stage/ListErase.h"
#include "game/stage/StageScene.h"

namespace {

// The summoner link of an object that a character summoned or fired.
void ClearSummoner(cGameObject* object, const cCharaBase* summoner)
{
    // A shot keeps the link to its summoner in m_pTarget, so it is handled first and returns
    // before the m_pSummoner test.
    if (auto* shot = dynamic_cast<cShotObject*>(object)) {
        if (shot->m_pTarget == summoner)
            shot->m_pTarget = nullptr;
        return;
    }
    if (auto* chara = dynamic_cast<cCharaBase*>(object))
        if (chara->m_pSummoner == summoner)
            chara->m_pSummoner = nullptr;
}

} // namespace

void UnlinkChara(cCharaBase& chara)
{
    // A watcher is changed only if it still aims at this character, so one that has since taken
    // another target keeps it.
    for (cCharaBase* watcher : chara.m_Watchers)
        if (watcher->m_pTarget == &chara)
            watcher->m_pTarget = nullptr;
    chara.m_Watchers.clear();
    if (chara.m_pTarget) {
        // The entry in the target's watcher list goes while m_pTarget still leads there; left
        // behind, it would point to a destroyed character after EraseChara.
        VectorEraseValue(chara.m_pTarget->m_Watchers, &chara);
        chara.m_pTarget = nullptr;
    }
    for (cGameObject* summoned : chara.m_Summons)
        ClearSummoner(summoned, &chara);
    chara.m_Summons.clear();
}

cCheckedList<cCharaObject>::iterator EraseChara(cCheckedList<cCharaObject>::iterator position)
{
    cCharaObject& chara = *position;
    UnlinkChara(chara);
    if (g_pStageScene) {
        // A faction outside 0..kFactionCount-1 has no list to leave, and the test keeps the index
        // in bounds.
        const int faction = chara.m_nForce;
        if (faction >= 0 && faction < kFactionCount)
            ListEraseValue(g_pStageScene->m_FactionCharas[faction], static_cast<cCharaBase*>(&chara));
    }
    // The erase comes last because `chara` refers into the node that it destroys.
    return g_Charas.erase(position);
}
