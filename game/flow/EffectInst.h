// Effect instances of a running stage: the character effect of a character, the screen effect
// of the stage, the effect objects and the pictures.
#pragma once

#include "common/AnimeSeq.h"
#include "base/CheckedVector.h"

#include <cstdint>

class cEdCharaEffect;
class cEdScrEffect;

// The value that a character's draw mode runs from a start to an end. Prototypes of it, one per
// CharaEffect entry, are built at start-up; starting an effect copies one.
class cCharaEffectInst {
public:
    // Starts CharaEffect entry `effect` with the "実行タイプ" order (0 normal, 1 reversed, 2 back
    // and forth) and the loop switch.
    void Set(int16_t effect, int order, int loop);
    // No effect.
    void Reset();

    int16_t m_nEffect = 0;                 // CharaEffect entry; 0 = none
    const cEdCharaEffect* m_pEntry = nullptr;
    int m_nOrder = 0;
    int m_bLoop = 0;
    int m_bReversed = 0;
    int m_nStart = 0, m_nEnd = 0;
    double m_dValue = 0;
    double m_dStep = 0;
    int m_nWork1 = 0, m_nWork2 = 0;
};

// The running screen effect of the stage.
class cScrEffectInst {
public:
    void Reset();

    int m_nEffect = 0;                     // ScrEffect entry; 0 = none
    const cEdScrEffect* m_pEntry = nullptr;
    int m_nOrder = 0;
    int m_bLoop = 0;
    int m_bReversed = 0;
    double m_dValue = 0;
    double m_dWork = 0;
    double m_dStep = 0;
    int m_nWork1 = 0, m_nWork2 = 0;
};

// An effect shown at a stage position; finished when its sequence reaches the end mark −4. The
// members its drawing needs beyond these come with the effect command.
class cEffectObj {
public:
    int m_nEffect = 0;      // Effect entry
    double m_dX = 0, m_dY = 0;
    cAnimeSeq m_Seq;
    int m_bPauseRun = 0;    // animates while play is held
    int m_bFinished = 0;
};

// A picture shown by the picture command; its surface is the element at the same index of the
// stage's picture surface list. The members its drawing needs beyond these come with the command.
class cPictureObj {
public:
    int m_nPicture = 0;     // Picture entry
    int m_bFront = 0;       // drawn in front of the stage objects
    int m_bFixed = 0;       // at a fixed screen position instead of a stage position
    double m_dX = 0, m_dY = 0;
    int m_nFrames = 0;      // frames left of a timed picture
    int m_bPauseRun = 0;
};

// The prototypes of the effect instances, one per CharaEffect (ScrEffect) entry, forward and
// reversed; built at start-up, copied by every start of an effect.
extern cCheckedVector<cCharaEffectInst>& g_CharaEffectInsts;
extern cCheckedVector<cScrEffectInst>& g_ScrEffectInsts;
extern cCheckedVector<cCharaEffectInst>& g_CharaEffectInstsRev;
extern cCheckedVector<cScrEffectInst>& g_ScrEffectInstsRev;
