// cCharaObject: an ordinary character of a running stage, placed or summoned.
#pragma once

#include "game/flow/CharaBase.h"
#include "game/flow/ItemObject.h"

// Owned by g_Charas and filed in its faction's list of the stage scene. Stage thread only.
class cCharaObject : public cCharaBase {
public:
    cItemObject* GetItem() override { return m_Item.m_bPresent ? &m_Item : nullptr; }

    int m_bInActiveRange = 0;
    int m_bActing = 0;
    cItemObject m_Item;           // the carried item; not present when nothing is carried
    int m_nIconCounter = 0;
    int m_bIgnoreRangeX = 0, m_bIgnoreRangeY = 0;
    int m_bHasActed = 0;
};
