// The character and item lists of a running stage and the removal of a character.
#pragma once

#include "base/CheckedVector.h"
#include "game/flow/CharaObject.h"
#include "game/flow/ItemObject.h"

// Placed characters in layer order, then summoned ones appended; every pass walks the list in
// this order. Erasing a node destroys its character. Stage thread only.
extern cCheckedList<cCharaObject>& g_Charas;
// Placed items, then summoned ones.
extern cCheckedList<cItemObject>& g_Items;

// Breaks every link between the character and the other objects of the stage, as its death or
// removal does: its watchers lose their target, it leaves its target's watchers and has no target,
// what it summoned or fired loses its summoner; its own watcher and summon lists are emptied.
void UnlinkChara(cCharaBase& chara);
// Erases the character at `position` and gives the position after it. First every link that
// other objects hold to it is broken (UnlinkChara) and it leaves its faction's list in the stage
// scene.
cCheckedList<cCharaObject>::iterator EraseChara(cCheckedList<cCharaObject>::iterator position);
