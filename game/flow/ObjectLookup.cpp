// Finding a hero or character of the running stage by its serial id.
#include "game/flow/ObjectLookup.h"

#include "game/flow/CharaList.h"
#include "game/stage/Hero.h"

cGameObject* FindObjectById(int id)
{
    for (cHero& hero : Player) {
        if (hero.m_nId == id)
            return &hero;
    }
    for (cCharaObject& chara : g_Charas) {
        if (chara.m_nId == id)
            return &chara;
    }
    return nullptr;
}
