// The screen effects of a running stage: one handler per ScrEffect kind and the arithmetic they
// share.
#pragma once

class StageScene;

constexpr int kScreenEffectKinds = 14;  // kind 0 (none) and kinds 1..13

// A handler draws the effect over the finished frame and, unless drawOnly, advances it; 1 when
// the effect has ended. Kind 0 switches the virtual back buffer off and never ends.
using ScreenEffectHandler = int (*)(StageScene& scene, int drawOnly);
extern const ScreenEffectHandler ScreenEffectTable[kScreenEffectKinds];

// Dots per frame of a shake of width `width`, `swings` swings and run time `tenths`:
// swings × width × 4 over tenths × 6 frames; 0 (the shake stands still) without a run time.
double ShakeSpeed(int tenths, int width, int swings);
// One step of a shake's offset toward +width (direction 0) or −width (direction 1), turning at
// either end.
void StepShake(double& offset, int& direction, double speed, int width);
// The strip size of a split over `extent` dots in `splits` parts, rounded up; one strip over the
// whole extent when there are no parts.
int SplitStripSize(int extent, int splits);
