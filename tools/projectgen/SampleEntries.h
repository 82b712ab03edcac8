// The palette entries of the sample: its blocks, the hero and the enemies with their behaviour,
// and its items, all in the common palette.
#pragma once

#include "records/EdPalette.h"

// Entries of the common palette's lists. Blocks and items have the entry number of their
// graphic (the Block and Item sheet cells of the same number).
enum SampleChara { kCharaHero = 1, kCharaSlime = 2, kCharaTurret = 3 };

// How the hero moves, in the units of the records: 直線移動 speed 30 (3 dots a frame) for
// 0.1 s while a direction key is held; ジャンプ up to 5 hbl (80 dots) while the first button is held.
constexpr int kHeroWalkSpeed = 30;
constexpr int kHeroJumpHeight = 5;
constexpr int kHeroHp = 30;
// The slime walks at speed 10 (1 dot a frame) and hurts by 10 at a touch.
constexpr int kSlimeWalkSpeed = 10;
constexpr int kSlimeTacklePower = 10;
// The turret waits 2 s, then fires a fireball ahead at speed 30 (3 dots a frame) hurting by 10.
constexpr int kTurretPause = 20;
constexpr int kTurretShotSpeed = 30;
constexpr int kTurretShotPower = 10;
// What a coin adds to the score and a heart to the taker's HP.
constexpr int kCoinScore = 10;
constexpr int kHeartHp = 10;

void BuildCommonPalette(cEdPalette& palette);
