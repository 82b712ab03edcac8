// cItemObject: an item standing in a running stage or carried by a character.
#pragma once

#include "game/stage/GameObject.h"
#include "game/stage/HitBox.h"
#include "records/EdItem.h"

// Owned by g_Items, or embedded in the character that carries it. Stage thread only. Its set-up,
// drawing and pick-up come with the item objects.
class cItemObject : public cGameObject {
public:
    cEdItem m_Rec;
    int m_bCarried = 0;
    HitBox m_Hit;
};
