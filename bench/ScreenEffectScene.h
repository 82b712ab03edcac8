// The screen effects of the effect scene: each case of ScreenEffectCases run on the real display
// in a process of its own (a case that exhausts memory or stalls ends only its own process), its
// worst frame beside the floor of the same process.
#pragma once

// The flag of bench_effect_scene's command line that makes it run one case:
// `--screen-effect <direct3D 0 or 1> <case>`.
constexpr char kScreenEffectCaseFlag[] = "--screen-effect";

// In the process of one case: the case on the display, printed as one row. The process's exit
// status: 0 when it ran, kScreenEffectCaseFailed when its row says why it did not.
constexpr int kScreenEffectCaseFailed = 4;
int RunScreenEffectCase(int direct3D, int index);

// Every case on both displays, each in a process of this program; the rows a failed case did not
// print itself are printed for it. False when a case failed.
bool MeasureScreenEffects();
