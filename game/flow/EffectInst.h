// Character-effect and screen-effect instances: the value that an effect runs from its start to
// its end, set up once per database entry as forward and reverse prototypes and copied by every
// start of an effect.
#pragma once

#include "base/CheckedVector.h"

#include <cstdint>

class cEdCharaEffect;
class cEdScrEffect;

// "実行タイプ" of an effect start.
enum EffectPlayMode {
    EFFECT_PLAY_NORMAL = 0,   // "通常実行": once forward
    EFFECT_PLAY_REVERSE = 1,  // "反転実行": once backward
    EFFECT_PLAY_RETURN = 2,   // "往復実行": forward, then backward
};

// The character effect of one character (its m_CharaEffect). Kinds 1-5, 7-13, 15 and 16 run the
// value from p1 to p2 in p0 × 6 frames; kinds 6 and 14 count tenths of a second from 0 to p0.
// The value grows by repeated double additions of the step (never as a multiple of it), so the
// frame in which an effect ends is the same in every build. Stage thread only.
class cCharaEffectInst {
public:
    // Makes this the forward (reverse 0) or reverse (reverse 1) prototype of CharaEffect entry
    // `entry`: the forward one refers to the entry of g_Database, the reverse one to the entry of
    // g_Database.m_CharaEffectRev, whose start and end it swaps in place first (not for kinds 6
    // and 14). Only while the prototype tables are built, once per entry and direction.
    void Prepare(int16_t entry, int reverse);
    // Starts CharaEffect entry `effect`: a copy of its reverse prototype for order
    // EFFECT_PLAY_REVERSE, else of its forward one.
    void Set(int16_t effect, int order, int loop);
    // Starts the current effect again; with EFFECT_PLAY_RETURN in the other direction.
    void Restart();
    // One frame; 1 when the effect has ended (not for a loop, nor after the forward half of a
    // back-and-forth run, which restart instead).
    int Step();
    // Takes the entry and the run values of a prototype; the effect, order, loop and direction
    // stay.
    void CopyParams(const cCharaEffectInst& prototype);
    // No effect.
    void Reset();

    int16_t m_nEffect = 0;                  // CharaEffect entry; 0 = none
    const cEdCharaEffect* m_pEntry = nullptr;
    int m_nOrder = 0;                       // EffectPlayMode
    int m_bLoop = 0;                        // "ループ実行"
    int m_bReversed = 0;                    // the reverse prototype is in use
    int m_nStart = 0, m_nEnd = 0;
    double m_dValue = 0;
    double m_dStep = 0;                     // per frame
    int m_nWork1 = 0, m_nWork2 = 0;         // the draw modes' phase counter and toggle
};

// The screen effect of the running stage. The same run as a character effect, except that the
// stage's screen-effect handlers give the start, end and step to every Step, and that the end is
// tested on the value truncated toward zero.
class cScrEffectInst {
public:
    // As cCharaEffectInst::Prepare over the ScrEffect list and m_ScrEffectRev: kind 1 swaps its
    // start and end points, kinds 4-7 and 9-13 p1 and p2, kinds 2, 3 and 8 nothing.
    void Prepare(int16_t entry, int reverse);
    void Set(int16_t effect, int order, int loop);
    void Restart();
    int Step(int start, int end, double step);
    void CopyParams(const cScrEffectInst& prototype);
    // No effect (the stage set-up).
    void Reset();

    int m_nEffect = 0;                      // ScrEffect entry; 0 = none
    const cEdScrEffect* m_pEntry = nullptr;
    int m_nOrder = 0;
    int m_bLoop = 0;
    int m_bReversed = 0;
    double m_dValue = 0;
    double m_dWork = 0;
    double m_dStep = 0;
    int m_nWork1 = 0, m_nWork2 = 0;
};

// The prototypes, one per CharaEffect (ScrEffect) entry, forward and reversed; built once at
// start-up, read-only afterwards.
extern cCheckedVector<cCharaEffectInst>& g_CharaEffectInsts;
extern cCheckedVector<cScrEffectInst>& g_ScrEffectInsts;
extern cCheckedVector<cCharaEffectInst>& g_CharaEffectInstsRev;
extern cCheckedVector<cScrEffectInst>& g_ScrEffectInstsRev;

// Rebuild both tables from g_Database, one zeroed element per entry, each prepared forward and
// reverse in entry order. g_Database.m_CharaEffectRev (m_ScrEffectRev) must hold a fresh copy of
// the list (FillReverseEffectLists) and must not change size afterwards: the prototypes point
// into it.
void BuildCharaEffectInsts(cCheckedVector<cCharaEffectInst>& forward, cCheckedVector<cCharaEffectInst>& reverse);
void BuildScrEffectInsts(cCheckedVector<cScrEffectInst>& forward, cCheckedVector<cScrEffectInst>& reverse);
