// cShotObject: a shot, or the blade of a sword command, in a running stage.
#pragma once

#include "game/stage/GameObject.h"
#include "game/stage/HitBox.h"

#include <cstdint>
#include <vector>

class cCharaBase;

// Owned by the stage scene's shot list and filed in the faction list of its faction. The
// shooter is a character of the stage's lists (cleared when it leaves). Stage thread only. The
// trajectory members come with the shot objects.
class cShotObject : public cGameObject {
public:
    int m_nKind = 0;              // 0 a shot of the hero, else an enemy shot
    int m_bSword = 0;             // the blade of a sword command, not a shot
    cCharaBase* m_pShooter = nullptr;
    int m_nPower = 0;             // "威力"
    signed char m_cImpact = 0;    // "衝撃(hbl)"
    uint8_t m_bPierceChara = 0;
    uint8_t m_bPierceBlockChara = 0;
    uint8_t m_bVanishOnShot = 0;
    uint8_t m_cVanishValue = 0;
    uint8_t m_cItemSource = 0;    // "取得アイテム": 0 none, 1 common, 2 stage palette
    int16_t m_sItemIndex = 0;
    int16_t m_sEffect = 0;        // hit effect
    int m_bVanish = 0;            // the shot is finished
    HitBox m_Hit;
    std::vector<int> m_HitCharas; // ids of the characters already hit
};
