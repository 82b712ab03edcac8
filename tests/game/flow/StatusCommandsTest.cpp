// The status and item commands: the state switches of ステータスの操作2 on the running character,
// its target, the hero and the system, and アイテムの取得's clear request.
#include "game/flow/CommandTables.h"
#include "game/flow/ItemEffects.h"
#include "game/flow/StatusCommands.h"
#include "game/records/GameGlobals.h"
#include "records/EdCommand.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

namespace {

const std::vector<std::string> kStatusCommandsMap = {"......", ".P.E..", "######"};

cEdCommand StateCommand(int subject, int state, int value)
{
    cEdCommand command = MakeCommand(23, 0);
    command.m_vParams.assign(3, 0);
    command.m_vParams[0] = subject;
    command.m_vParams[1] = state;
    command.m_vParams[2] = value;
    return command;
}

cEdCommand GetItemCommand(int palette, int number)
{
    cEdCommand command = MakeCommand(24, 0);
    command.m_vParams.assign(2, 0);
    command.m_vParams[0] = palette;
    command.m_vParams[1] = number;
    return command;
}

cEdCommand ItemCommand(int kind)
{
    cEdCommand command;
    command.m_cFamily = 1;
    command.m_cKind = static_cast<uint8_t>(kind);
    command.m_vParams.resize(command.ParamCount());
    return command;
}

// While alive, item kind 2 (ステージクリア) ends the effect list as a stage clear.
class cClearingItems {
public:
    cClearingItems() : m_Saved(ItemEffectTable[ITEM_STAGE_CLEAR]) { ItemEffectTable[ITEM_STAGE_CLEAR] = Clear; }
    ~cClearingItems() { ItemEffectTable[ITEM_STAGE_CLEAR] = m_Saved; }
    cClearingItems(const cClearingItems&) = delete;
    cClearingItems& operator=(const cClearingItems&) = delete;

private:
    static int Clear(cHero&, const cEdCommand&) { return 1; }
    ItemEffect m_Saved;
};

} // namespace

TEST_CASE("ステータスの操作2: the byte switches of the subject's record copy")
{
    cStageFixture stage(kStatusCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    stage.Scene().m_pCurChara = &chara;
    struct Case {
        const char* name;
        int state, value;
        int (*read)(const cCharaBase&);
    };
    const Case cases[] = {
        {"透明", STATE_TRANSPARENT, 1, [](const cCharaBase& c) { return int(c.m_Rec.m_bTransparent); }},
        {"向き固定", STATE_FIXED_FACING, 1, [](const cCharaBase& c) { return int(c.m_Rec.m_bFixedDirection); }},
        {"無敵", STATE_INVINCIBLE, 2, [](const cCharaBase& c) { return int(c.m_Rec.m_cInvincible); }},
        {"シンクロ, record copy", STATE_SCROLL_SYNC, 1, [](const cCharaBase& c) { return int(c.m_Rec.m_bAutoScrollSync); }},
        {"シンクロ, the copy movement reads", STATE_SCROLL_SYNC, 1, [](const cCharaBase& c) { return c.m_bScrollSync; }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SELF, c.state, c.value));
        CHECK(c.read(chara) == c.value);
        ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SELF, c.state, 0));
        CHECK(c.read(chara) == 0);
    }
    // A target subject without a target, and an unknown state, change nothing.
    chara.m_pTarget = nullptr;
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_TARGET, STATE_TRANSPARENT, 1));
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SELF, 7, 1));
    CHECK(chara.m_Rec.m_bTransparent == 0);
    CHECK(chara.m_nHp == 100);
    CHECK(chara.m_bRemoved == 0);
}

TEST_CASE("ステータスの操作2 消滅: the hero dies, a computer target is removed at the next death check")
{
    cStageFixture stage(kStatusCommandsMap);
    cHero& hero = stage.Hero();
    cCharaObject& chara = stage.Chara(0);
    stage.Scene().m_pCurChara = &hero;
    hero.m_pTarget = &chara;
    ExecStatusOp2(hero, StateCommand(STATE_SUBJECT_TARGET, STATE_VANISH, 0));
    CHECK(chara.m_bRemoved == 1);
    CHECK(chara.m_nHp == 100);
    CHECK(stage.Scene().m_bHpCheck == 1);

    stage.Scene().m_bHpCheck = 0;
    ExecStatusOp2(hero, StateCommand(STATE_SUBJECT_SELF, STATE_VANISH, 0));
    CHECK(hero.m_nHp == 0);
    CHECK(hero.m_bRemoved == 0);
    CHECK(stage.Scene().m_bHpCheck == 0);  // the running character's own flow step sees it

    // Run through its flow, the hero's HP of 0 ends its flow step as a death.
    hero.m_nHp = 100;
    GiveFlows(hero, {MakeFlow(0, {StateCommand(STATE_SUBJECT_SELF, STATE_VANISH, 0)})});
    hero.StartFlowsByTrigger(0);
    CHECK(hero.UpdateFlows(0) == 1);
}

TEST_CASE("ステータスの操作2 飛行 changes hero 1 only, and only from a player-controlled subject")
{
    cStageFixture stage(kStatusCommandsMap);
    cHero& hero = stage.Hero();
    cCharaObject& chara = stage.Chara(0);
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SELF, STATE_FLYING, 1));
    CHECK(chara.m_Rec.m_cFly == 0);
    CHECK(chara.m_bFly == 0);
    CHECK(hero.m_bFly == 0);

    chara.m_pTarget = &hero;  // a computer character's flow with the hero as its target
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_TARGET, STATE_FLYING, 2));
    CHECK(hero.m_Rec.m_cFly == 2);
    CHECK(hero.m_bFly == 1);
    CHECK(hero.m_nBlockHit == 1);

    hero.m_dVX = 3;
    hero.m_dVY = -2;
    ExecStatusOp2(hero, StateCommand(STATE_SUBJECT_SELF, STATE_FLYING, 0));
    CHECK(hero.m_bFly == 0);
    CHECK(hero.m_dVX == 0);
    CHECK(hero.m_dVY == 0);
}

TEST_CASE("ステータスの操作2 巨大化 to ×9 scales from the old factor 1")
{
    cStageFixture stage(kStatusCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    const int width = chara.m_nWidth, height = chara.m_nHeight;
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SELF, STATE_GIANT, 3));
    CHECK(chara.m_Rec.m_cGiant == 3);
    CHECK(chara.m_nWidth * chara.m_nHeight == 9 * width * height);
    // A second change scales from the factor now in force, not from the base.
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SELF, STATE_GIANT, 1));
    CHECK(chara.m_nWidth == width);
    CHECK(chara.m_nHeight == height);

    cHero& hero = stage.Hero();
    hero.m_HitBoxViews.clear();
    ExecStatusOp2(hero, StateCommand(STATE_SUBJECT_SELF, STATE_GIANT, 2));
    CHECK(hero.m_Rec.m_cGiant == 2);
    CHECK(hero.m_HitBoxViews.size() == 4);  // the shown boxes are rebuilt at the new size
}

TEST_CASE("ステータスの操作2 システム: 横/縦スクロール switch the axis at the stage's own speed")
{
    cStageFixture stage(kStatusCommandsMap);
    StageScene& scene = stage.Scene();
    g_StageLoadBuffer.m_nAutoScrollX = 0;
    g_StageLoadBuffer.m_nAutoScrollY = 20;
    cCharaObject& chara = stage.Chara(0);
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SYSTEM, STATE_SCROLL_X, 1));
    CHECK(g_StageLoadBuffer.m_nScrollTypeX == 1);
    CHECK(scene.m_ScrollX.m_bAuto == 1);
    CHECK(scene.m_ScrollX.m_dSpeed == 0);  // on, at the stage's speed 0

    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SYSTEM, STATE_SCROLL_Y, 1));
    CHECK(scene.m_ScrollY.m_bAuto == 1);
    CHECK(scene.m_ScrollY.m_dSpeed > 0);
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SYSTEM, STATE_SCROLL_Y, 0));
    CHECK(g_StageLoadBuffer.m_nScrollTypeY == 0);
    CHECK(scene.m_ScrollY.m_bAuto == 0);
    CHECK(scene.m_ScrollY.m_dSpeed == 0);
    // The system subject never touches the running character.
    ExecStatusOp2(chara, StateCommand(STATE_SUBJECT_SYSTEM, STATE_TRANSPARENT, 1));
    CHECK(chara.m_Rec.m_bTransparent == 0);
    g_StageLoadBuffer.m_nScrollTypeX = 0;
    g_StageLoadBuffer.m_nAutoScrollY = 0;
}

TEST_CASE("アイテムの取得: hero 1 takes the entry, and its result becomes the clear request")
{
    cStageFixture stage(kStatusCommandsMap);
    StageScene& scene = stage.Scene();
    cClearingItems clearing;
    cEdItem clears, empty, kills;
    clears.m_vCommands = {ItemCommand(ITEM_STAGE_CLEAR)};
    cEdCommand hpToZero = ItemCommand(7);
    hpToZero.m_vParams[4] = 1;  // HP
    hpToZero.m_vParams[5] = 0;  // ＝ 0
    kills.m_vCommands = {hpToZero};
    g_CommonPalette.m_vItemPalette.assign({empty, clears});
    g_StageLoadBuffer.m_vItemPalette.assign({empty, kills});
    cCharaObject& chara = stage.Chara(0);

    ExecGetItem(chara, GetItemCommand(0, 1));
    CHECK(scene.m_nClearRequest == 1);
    // An item without effects leaves the request of an earlier command of the frame as it is.
    ExecGetItem(chara, GetItemCommand(1, 0));
    CHECK(scene.m_nClearRequest == 1);
    // The stage palette; the taker is hero 1 whoever runs the command.
    scene.m_nClearRequest = 0;
    ExecGetItem(chara, GetItemCommand(1, 1));
    CHECK(stage.Hero().m_nHp == 0);
    CHECK(chara.m_nHp == 100);
    CHECK(scene.m_nClearRequest == 2);
    // A palette number the editor never writes takes nothing.
    scene.m_nClearRequest = 0;
    ExecGetItem(chara, GetItemCommand(2, 1));
    CHECK(scene.m_nClearRequest == 0);

    // As an item effect it lets the outer list go on.
    stage.Hero().m_nHp = 100;
    cEdCommand nested = ItemCommand(ITEM_GET_ITEM);
    nested.m_vParams[0] = 0;
    nested.m_vParams[1] = 1;
    CHECK(RunItemEffect(stage.Hero(), nested) == 0);
    CHECK(scene.m_nClearRequest == 1);
    g_CommonPalette.m_vItemPalette.clear();
    g_StageLoadBuffer.m_vItemPalette.clear();
}

TEST_CASE("the status, item and presentation kinds have their entries in both tables")
{
    for (int kind = 22; kind <= 35; ++kind) {
        CAPTURE(kind);
        const bool handled = CommandHandlerTable[kind] && CommandHandlerTable[kind] != UnknownCommandKind;
        CHECK(handled);
        const bool effect = ItemEffectTable[kind - 15] != nullptr;
        CHECK(effect);
    }
}
