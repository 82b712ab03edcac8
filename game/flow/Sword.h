// The sword: the command ソード that attaches a blade to its character, the blade's motion
// through the positions of its sword type, and its drawing.
#pragma once

class cCharaBase;
class cCommandInst;
class cEdSwordPos;
class cShotObject;
struct DDSURFACEDATA;

// Position `index` of SwordType entry `swordType`, both through the checked access (a bad index
// is reported and the first element, or a default one, is used).
const cEdSwordPos& SwordPosition(int swordType, int index);

// The handler of command kind 12: on the first pass of a run of the command plays its sound
// (unless "使用者が画面外なら再生しない" and the character is off screen) and appends one sword to
// the stage's shot list; later passes of the same run only count.
void ExecSword(cCharaBase& chara, cCommandInst& inst);
// One update pass of a sword: it follows its owner to the anchor and offset of its current
// position, the sizes of a position taken on its first pass; a position lasts display time × 6
// × N + 1 passes. 1 when the sword must go (the last position ran out or the owner is gone).
int UpdateSword(cShotObject& sword);
// Draws the current position's rectangle of the sword type's picture for the sword's facing
// (stretched from the position's size when "巨大化" is above 1).
void DrawSword(cShotObject& sword, DDSURFACEDATA* dst);
