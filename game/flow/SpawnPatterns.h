// The commands ショット, ブロック召喚, キャラ召喚 and アイテム召喚: each firing fills a cSpawnInfo, one
// of the six spawn patterns places the objects and SpawnObject creates each of them.
#pragma once

class cCharaBase;
class cCommandInst;
class cEdShot;
struct cSpawnInfo;

// The handlers of command kinds 11, 13, 14 and 15: a firing on the command's first pass and then
// every 6 × k passes (k update passes per frame) while the command runs, counted in the
// instance's pass counter. A firing plays the command's sound (not for a character off screen
// when "使用者が画面外なら再生しない" is set), then creates the shots or places the summon.
void ExecShot(cCharaBase& chara, cCommandInst& inst);
void ExecSummonBlock(cCharaBase& chara, cCommandInst& inst);
void ExecSummonChara(cCharaBase& chara, cCommandInst& inst);
void ExecSummonItem(cCharaBase& chara, cCommandInst& inst);

// One firing of a shot: "分身数" + 1 volleys, each by the pattern of "フォーメーション", the angle
// offset drawn again per volley (the stage's random generator) and speed, distance and lifetime
// growing by their steps.
void CreateShot(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot);
// One placement of a summon from the chosen palette entry: nothing for an entry outside its
// palette, and for a character entry that is not computer-controlled.
void SummonBlock(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot);
void SummonChara(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot);
void SummonItem(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot);

// A spawn pattern: places and creates the objects of one volley. A count ("発射数") below 1 counts
// as 1; 落雷 and 包囲 place nothing without a target.
using SpawnPattern = void (*)(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn);
constexpr int SPAWN_PATTERN_COUNT = 6;
// 0 直進A, 1 直進B, 2 拡散, 3 落雷, 4 爆発, 5 包囲; a formation outside the table places nothing.
extern const SpawnPattern SpawnPatternTable[SPAWN_PATTERN_COUNT];

// The direction code of a "方向" choice (0 前, 1 後, 4 前Y, 5 後Y by the facing, 12 入力方向 by
// the key that started the flow, any other choice itself).
int SpawnDirectionCode(int choice, int facingRight, int inputKeySlot);
// The angle in degrees toward the target from stage point (x, y): without a target straight ahead
// (0 facing left, 180 facing right). Against an auto-scroll that the target follows and the
// shot does not, the aim leads the target and rewrites the spawn's speed.
int AimAngle(int x, int y, cCharaBase& shooter, const cEdShot& shot, cSpawnInfo& spawn);
// Creates the object of the command's kind at the spawn's position: a shot (filed with its
// target when its trajectory aims), or a summoned block, character or item.
void SpawnObject(cSpawnInfo& spawn, cCharaBase& shooter, cCommandInst& inst, cEdShot& shot);
