// Finding a character of the running stage again by its serial id, for the objects that follow
// another one (display objects drawn beside it, swords moving with their owner).
#pragma once

class cGameObject;

// The hero with that id (kHeroId in a running stage), else the first character of g_Charas with
// that serial id, else null (also for ids that only items or shots carry, and once the character
// has left the stage). Changes
// nothing. Stage thread only.
cGameObject* FindObjectById(int id);
