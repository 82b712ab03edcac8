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

// Erases the character at `position` and gives the position after it. First every link that
// other objects hold to it is broken: its watchers lose their target, what it summoned loses its
// summoner, it leaves its target's watchers and its faction's list in the stage scene.
cCheckedList<cCharaObject>::iterator EraseChara(cCheckedList<cCharaObject>::iterator position);
