// Block collision of a character against the stage's block grid after it moved, the hero's
// view clamps on a scrolling or flying view, and the test whether an object stands in something
// solid.
#pragma once

class cCharaBase;
class cHero;

// Flying with block contact 0 the object passes through blocks and block characters; with 2 it
// dies on them.
bool PassesThroughBlocks(const cCharaBase& object);
bool DiesOnBlocks(const cCharaBase& object);
// A character that others collide with as with a block: block flag, alive, present, and not
// the object itself.
bool IsLiveBlockChara(const cCharaBase& chara, const cCharaBase& object);
// Before the rider's horizontal step: the carrier's movement since the last collision becomes
// the rider's speed (vertically only when the carrier flies or falls); the carrier's flows of
// being ridden start. Nothing for a flyer.
int RideOnCharacter(cCharaBase& rider);

// Each test gives 0, or 2 when the character dies or is squeezed (the caller's death).
// By vx (vy) the side the character moves toward is tested first; a flyer colliding with blocks
// tests right then left (foot then head).
int TestBlockCollisionX(cCharaBase& chara);
int TestBlockCollisionY(cCharaBase& chara);
// After something pushed the character: both sides (both ends) again, without the fall count.
int TestSqueezeX(cCharaBase& chara);
int TestSqueezeY(cCharaBase& chara);
// On an auto-scrolling axis or while the hero flies: the hero stays inside the 640 × 480 view.
// Pushed off the bottom, a hero that does not fly dies (2).
void ClampHeroToViewX(cHero& hero);
int ClampHeroToViewY(cHero& hero);
