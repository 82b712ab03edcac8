// The palette entries of the sample.
#include "tools/projectgen/SampleEntries.h"

#include "records/CommandNames.h"
#include "records/FlowNames.h"
#include "records/PaletteNames.h"
#include "tools/projectgen/SampleData.h"
#include "tools/projectgen/Sounds.h"
#include "tools/projectgen/Sprites.h"

namespace {

// Codes of the name tables the commands below use.
constexpr int kKeyPressed = 1;          // KeyState "押"
constexpr int kKeyAnyOf = 1;            // KeyCombine "1つ以上のキーが真なら成立"
constexpr int kTriggerAlways = 0;       // "常時"
constexpr int kTriggerSideBlock = 10;   // "自分の左右にブロックが当たった時"
constexpr int kDirectionLeft = 2;       // MoveDirection "左"
constexpr int kDirectionRight = 3;      // "右"
constexpr int kFaceAwayFromBlock = 5;   // FacingKind "最後にブロックが当たった方の逆を向く"
constexpr int kJumpByKey = 1;           // JumpHeightMode "高さがキーで調節できる(主人公のみ有効)"
constexpr int kBlockSolid = 1;          // BlockType "当たる"
constexpr int kBlockDeadly = 2;         // "主人公が当たると即死"
constexpr int kNextStage = 0;           // StageClearKind "次のステージへ"
constexpr int kSubjectSelf = 0;
constexpr int kSubjectSystem = 2;
constexpr int kCharaHp = 1;            // CharaStatus "HP"
constexpr int kSystemStatusScore = 3;         // SystemStatus "スコア"
constexpr int kOpAdd = 1;               // "＋"
constexpr int kItemFamily = 1;
constexpr int kFormationLineA = 0;      // SpawnPattern "直進A"
constexpr int kDirectionFront = 0;      // shot direction "前"
constexpr int kPlayNormal = 0;          // EffectPlayMode "通常実行"
constexpr int kAtHero = 2;              // EffectPosition "主人公の中心に表示"
constexpr int kAboveHero = 4;           // message position: above the hero
constexpr int kForTenths = 2;           // message time kind: shown for a time
// Values a dialog keeps in range although the sample never uses them: a key press time (1/60 s)
// beside an unbounded hold, a move's distance (hbl) under timing by time and speed, a shot's
// lifetime and vanish value with both switched off, a message's update interval without updates.
constexpr int kShortestHold = 1;
constexpr int kUnusedDistance = 1;
constexpr int kUnusedLifetime = 1;
constexpr int kUnusedVanishValue = 1;
constexpr int kUnusedUpdateInterval = 1;

// A key step pressed in any of the given slots, for as long as it is held. The press times
// count only without the unbounded hold; they hold the smallest time the key dialog allows.
cEdKeyCond HeldKeys(std::initializer_list<int> slots)
{
    cEdKeyCond keys;
    for (int slot : slots)
        keys.m_vKeys.At(slot) = kKeyPressed;
    keys.m_cCombine = kKeyAnyOf;
    keys.m_bHoldUnbounded = 1;
    keys.m_sHoldMin = kShortestHold;
    keys.m_sHoldMax = kShortestHold;
    return keys;
}

cEdFlow Flow(int trigger, const cEdCommand& command)
{
    cEdFlow flow;
    flow.m_cTrigger = uint8_t(trigger);
    flow.m_vCommands.push_back(command);
    return flow;
}

cEdCommand Command(int kind, int time, std::initializer_list<int32_t> params)
{
    cEdCommand command;
    command.m_cKind = uint8_t(kind);
    command.m_sTime = int16_t(time);
    command.m_vParams.assign(params.begin(), params.end());
    return command;
}

// 直線移動 for 0.1 s, again and again while the direction is held.
cEdFlow HeroWalk(int direction, std::initializer_list<int> slots)
{
    cEdCommand walk = Command(CMD_MOVE_STRAIGHT, 1, {});
    cEdMove& move = walk.NewMove();
    move.m_cDirection = uint8_t(direction);
    move.m_sSpeed = kHeroWalkSpeed;
    move.m_sDistance = kUnusedDistance;
    cEdFlow flow = Flow(kTriggerAlways, walk);
    flow.m_vKeyConds.push_back(HeldKeys(slots));
    flow.m_bHoldRepeat = 1;
    return flow;
}

// One jump per press of the first button; holding it longer jumps higher.
cEdFlow HeroJump()
{
    cEdCommand jump = Command(CMD_JUMP, 1, {kJumpByKey, 0, kHeroJumpHeight, 0, 2});
    jump.m_sSound = int16_t(SoundEntry(kSoundJump));
    cEdFlow flow = Flow(kTriggerAlways, jump);
    flow.m_vKeyConds.push_back(HeldKeys({KEY_BUTTON1}));
    return flow;
}

cEdChara Hero()
{
    cEdChara hero;
    hero.m_strName = "主人公";
    hero.m_cOperation = 0;
    hero.m_cForce = 0;
    hero.m_bFacingRight = 1;
    hero.m_sGraphic = kCharaGraphicHero;
    hero.m_sAnimeSet = kAnimeSetHero;
    hero.m_bFixedDirection = 0;  // turns to the way it walks
    hero.m_nHP = kHeroHp;
    hero.m_vFlows.push_back(HeroWalk(kDirectionLeft, {KEY_LEFT, KEY_LEFT_UP, KEY_LEFT_DOWN}));
    hero.m_vFlows.push_back(HeroWalk(kDirectionRight, {KEY_RIGHT, KEY_RIGHT_UP, KEY_RIGHT_DOWN}));
    hero.m_vFlows.push_back(HeroJump());
    return hero;
}

// The slime walks along the ground, turning back at the edge of a ledge (地上折り返し移動 does
// that by itself) and at a wall (the turn of its second flow).
cEdChara Slime()
{
    cEdChara slime;
    slime.m_strName = "スライム";
    slime.m_sGraphic = kCharaGraphicEnemy;
    slime.m_sAnimeSet = kAnimeSetSlime;
    slime.m_nTacklePower = kSlimeTacklePower;
    slime.m_nScore = 100;
    slime.m_sDeathEffect = kCharaEffectBurst;
    cEdCommand walk = Command(CMD_MOVE_GROUND, 10, {});
    cEdMove& move = walk.NewMove();
    move.m_sSpeed = kSlimeWalkSpeed;
    move.m_sDistance = kUnusedDistance;
    slime.m_vFlows.push_back(Flow(kTriggerAlways, walk));
    slime.m_vFlows.push_back(Flow(kTriggerSideBlock, Command(CMD_FACING, 1, {kFaceAwayFromBlock})));
    return slime;
}

// The turret stands still and fires a fireball ahead of it every 2 s.
cEdChara Turret()
{
    cEdChara turret;
    turret.m_strName = "砲台";
    turret.m_sGraphic = kCharaGraphicEnemy;
    turret.m_sAnimeSet = kAnimeSetSlime;
    turret.m_nTacklePower = kSlimeTacklePower;
    turret.m_nScore = 200;
    turret.m_sDeathEffect = kCharaEffectBurst;
    cEdCommand fire = Command(CMD_SHOT, 1, {});
    fire.m_sSound = int16_t(SoundEntry(kSoundJump));
    cEdShot& shot = fire.NewShot();
    shot.m_cCount = 1;
    shot.m_cFormation = kFormationLineA;
    shot.m_cDirection = kDirectionFront;
    shot.m_sGraphic = kShotFireball;
    shot.m_sSpeed = kTurretShotSpeed;
    shot.m_nPower = kTurretShotPower;
    shot.m_bSameFaction = 1;
    shot.m_cGiant = 1;
    shot.m_sLifetime = kUnusedLifetime;
    shot.m_cVanishValue = kUnusedVanishValue;
    cEdFlow flow = Flow(kTriggerAlways, Command(CMD_WAIT, kTurretPause, {}));
    flow.m_vCommands.push_back(fire);
    turret.m_vFlows.push_back(flow);
    return turret;
}

cEdBlock Block(const char* name, BlockGraphic graphic, int type)
{
    cEdBlock block;
    block.m_strName = name;
    block.m_sGraphic = int16_t(graphic);
    block.m_cGraphicKind = GRAPHIC_BLOCK;
    block.m_cBlockType = uint8_t(type);
    return block;
}

// A status operation of an item: `status` of `subject` plus a constant.
cEdCommand AddToStatus(int subject, int status, int amount)
{
    cEdCommand command;
    command.m_cFamily = kItemFamily;
    command.m_cKind = uint8_t(CMD_STATUS - kItemKindOffset);
    command.m_vParams.assign(uint32_t(CommandKindAt(0, CMD_STATUS).paramCount), 0);
    command.m_vParams.At(3) = subject;
    command.m_vParams.At(4) = status;
    command.m_vParams.At(5) = kOpAdd;
    command.m_vParams.At(7) = amount;
    return command;
}

// A code line run by an item: it counts the coins taken in common variable 1.
cEdCommand CountCoin()
{
    cEdCommand command;
    command.m_cFamily = kItemFamily;
    command.m_cKind = uint8_t(CMD_CODE - kItemKindOffset);
    command.m_strText = "C1 = C1 + 1";
    return command;
}

cEdCommand ClearStage()
{
    cEdCommand command;
    command.m_cFamily = kItemFamily;
    command.m_cKind = uint8_t(CMD_STAGE_CLEAR - kItemKindOffset);
    command.m_vParams.assign({kNextStage, 1, 0, 0, 0});
    return command;
}

// An item command of the kind that stands for character command `kind`.
cEdCommand ItemCommand(int kind, std::initializer_list<int32_t> params)
{
    cEdCommand command;
    command.m_cFamily = kItemFamily;
    command.m_cKind = uint8_t(kind - kItemKindOffset);
    command.m_vParams.assign(params.begin(), params.end());
    return command;
}

// The hero blinks once (キャラエフェクトの実行).
cEdCommand Blink()
{
    return ItemCommand(CMD_CHARA_EFFECT, {kCharaEffectBlink, kPlayNormal, 0});
}

// A command that does not pause runs beside what follows it, as its dialog's OK makes it.
cEdCommand Parallel(cEdCommand command)
{
    command.m_bParallel = 1;
    return command;
}

// The explosion over the hero at its own size, without holding the play (エフェクトの実行).
cEdCommand ExplosionCommand()
{
    return Parallel(ItemCommand(CMD_EFFECT, {kEffectExplosion, kAtHero, 0, 0, 0, 0, 100, 0}));
}

// "ゴール！" in a window above the hero for 2 s, without holding the play (メッセージ).
cEdCommand GoalMessage()
{
    cEdCommand command = Parallel(ItemCommand(
        CMD_MESSAGE, {kAboveHero, 0, 0, 0, 0, 1, kForTenths, 20, 0, 0, 0, 0, 0, 0, 1, 0, kUnusedUpdateInterval}));
    command.m_strText = "ゴール！";
    return command;
}

cEdItem Item(const char* name, ItemGraphic graphic, int sound, std::initializer_list<cEdCommand> effects)
{
    cEdItem item;
    item.m_strName = name;
    item.m_sGraphic = int16_t(graphic);
    item.m_cGraphicKind = GRAPHIC_ITEM;
    item.m_sSound = int16_t(sound);
    for (const cEdCommand& effect : effects)
        item.m_vCommands.push_back(effect);
    return item;
}

} // namespace

void BuildCommonPalette(cEdPalette& palette)
{
    palette.SetDefaults();
    palette.m_vBlockPalette.resize(1);
    palette.m_vBlockPalette.push_back(Block("草地", kBlockGrass, kBlockSolid));
    palette.m_vBlockPalette.push_back(Block("土", kBlockDirt, kBlockSolid));
    palette.m_vBlockPalette.push_back(Block("レンガ", kBlockBrick, kBlockSolid));
    palette.m_vBlockPalette.push_back(Block("石", kBlockStone, kBlockSolid));
    palette.m_vBlockPalette.push_back(Block("トゲ", kBlockSpikes, kBlockDeadly));
    palette.m_vBlockPalette.push_back(Block("雲", kBlockCloud, kBlockSolid));

    palette.m_vCharaPalette.resize(1);
    palette.m_vCharaPalette.push_back(Hero());
    palette.m_vCharaPalette.push_back(Slime());
    palette.m_vCharaPalette.push_back(Turret());

    palette.m_vItemPalette.resize(1);
    const cEdCommand addScore = AddToStatus(kSubjectSystem, kSystemStatusScore, kCoinScore);
    cEdItem coin = Item("コイン", kItemCoin, SoundEntry(kSoundCoin), {addScore});
    coin.m_vCommands.push_back(CountCoin());
    palette.m_vItemPalette.push_back(coin);
    const cEdCommand addHp = AddToStatus(kSubjectSelf, kCharaHp, kHeartHp);
    palette.m_vItemPalette.push_back(Item("ハート", kItemHeart, SoundEntry(kSoundHeal), {addHp, Blink()}));
    cEdItem goal = Item("ゴール", kItemGoal, 0, {ExplosionCommand(), GoalMessage(), ClearStage()});
    goal.m_bShowOverHead = 0;
    palette.m_vItemPalette.push_back(goal);
}
