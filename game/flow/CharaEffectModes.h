// The draw modes of character effects: how a character's cell is drawn while a character effect
// of each kind runs on it, and the advance of that effect.
#pragma once

struct DDSURFACEDATA;
class cCharaBase;
class cDrawFrame;

// A draw mode: draws the character's cell (frame, selected for this drawn frame) onto dst unless
// draw is 0, then advances the effect unless frozen; 1 when the effect has finished. The value,
// phase counter and toggle are the character's m_CharaEffect.
using CharaEffectDrawMode = int (*)(cCharaBase& chara, DDSURFACEDATA* dst, const cDrawFrame& frame, int frozen,
                                    int draw);

// Indexed by the kind of the running CharaEffect entry (0 plain drawing, which never finishes;
// 1 破裂 … 16 ぼかし). The numbers are those stored in the CharaEffect database.
constexpr int kCharaEffectKinds = 17;
extern const CharaEffectDrawMode CharaEffectDrawTable[kCharaEffectKinds];

// The table index for the character's running effect: 0 without an effect, and for a kind that
// the table does not hold (a damaged database entry), which then draws plainly.
int CharaEffectKind(const cCharaBase& chara);
