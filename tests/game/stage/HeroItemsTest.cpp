// Taking items: the effect list and its results, the message chain, the flow changes of an item
// (at once, or queued while the hero's flows run), nested takings and the taken item's display.
#include "game/flow/ItemEffects.h"
#include "game/stage/Hero.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The cases run TakeItem on a hero of a small built stage and check its result, the order in which
// effects ran and the flows left on the hero. Effects are swapped in ItemEffectTable for fakes
// that write to one shared log, while the flow cases use the table as it stands. A flow change
// taken while m_pCurChara is the hero waits in m_PendingFlowChanges; otherwise it is made at once.
// The tables and shared lists are global, so each case restores, clears or refills what it uses.
enum { ITEM_STATUS_OP = 7 };

// The fakes are plain functions in a table and can't carry state, so they and the checks share
// this log. It lives on between cases; cFakeEffects empties it when built.
std::vector<std::string>& Ran()
{
    static std::vector<std::string> ran;
    return ran;
}

// Stand-ins for the effects whose command kinds are built later: each records that it ran.
int FakeClear(cHero&, const cEdCommand&)
{
    Ran().push_back("clear");
    return 1;
}

int FakeMessage(cHero&, const cEdCommand&)
{
    Ran().push_back("message chain " + std::to_string(g_pStageScene->m_bItemMsgChain));
    g_pStageScene->m_bItemMsgChain = 1;
    return 0;
}

// Returns 0 although the HP is gone, so the result 2 expected for this effect must come from
// TakeItem's own HP check.
int FakeHpToZero(cHero& taker, const cEdCommand&)
{
    Ran().push_back("hp 0");
    taker.m_nHp = 0;
    return 0;
}

// アイテムの取得 of an item whose own effects take it again.
cCheckedVector<cEdCommand> g_SelfTaking;
// Takes the same list again without any stop of its own, so the recursion ends only through
// TakeItem's nesting limit. The inner result is dropped and 0 returned, which lets the outer list
// go on to its message.
int FakeGetItem(cHero& taker, const cEdCommand&)
{
    Ran().push_back("get");
    taker.TakeItem(g_SelfTaking);
    return 0;
}

// While alive, the fake entries stand in the table; the table comes back after.
class cFakeEffects {
public:
    // Saves the whole table, so the destructor can restore it without knowing which entries were
    // replaced.
    cFakeEffects()
    {
        for (int kind = 0; kind < ITEM_EFFECT_KIND_COUNT; ++kind)
            m_Saved[kind] = ItemEffectTable[kind];
        ItemEffectTable[ITEM_STAGE_CLEAR] = FakeClear;
        ItemEffectTable[ITEM_MESSAGE] = FakeMessage;
        ItemEffectTable[ITEM_STATUS_OP] = FakeHpToZero;
        ItemEffectTable[ITEM_GET_ITEM] = FakeGetItem;
        Ran().clear();
    }
    ~cFakeEffects()
    {
        for (int kind = 0; kind < ITEM_EFFECT_KIND_COUNT; ++kind)
            ItemEffectTable[kind] = m_Saved[kind];
    }
    // A copy would write its saved table back a second time when destroyed.
    cFakeEffects(const cFakeEffects&) = delete;
    cFakeEffects& operator=(const cFakeEffects&) = delete;

private:
    ItemEffect m_Saved[ITEM_EFFECT_KIND_COUNT];
};

cEdCommand Effect(int kind)
{
    cEdCommand command;
    command.m_cFamily = 1;
    // The kind is held in one byte: 200 stays 200, but 256 would become 0.
    command.m_cKind = static_cast<uint8_t>(kind);
    return command;
}

cCheckedVector<cEdCommand> Effects(std::initializer_list<int> kinds)
{
    cCheckedVector<cEdCommand> list;
    for (int kind : kinds)
        list.push_back(Effect(kind));
    return list;
}

// フローの変更 with its operation, flow id and the flows it brings.
cEdCommand ChangeFlows(int operation, int id, std::initializer_list<cEdFlow> flows)
{
    cEdCommand command = Effect(ITEM_CHANGE_FLOWS);
    // The first parameter is the operation (0 adds, 1 replaces, 2 deletes), the second the flow
    // id.
    command.m_vParams.assign({operation, id});
    for (const cEdFlow& flow : flows)
        command.m_vFlows.push_back(flow);
    return command;
}

// The ids of the hero's flows in order, one digit each; the instances must match the records.
std::string FlowIds(const cHero& hero)
{
    std::string ids;
    REQUIRE(hero.m_Flows.size() == hero.m_Rec.m_vFlows.size());
    for (std::size_t i = 0; i < hero.m_Flows.size(); ++i) {
        // Compares addresses, not contents: adding or deleting records can move the vector's
        // elements, and an instance still pointing to the old place fails here even when the ids
        // look right.
        REQUIRE(hero.m_Flows[i].m_pFlow == &hero.m_Rec.m_vFlows[i]);
        ids += std::to_string(hero.m_Rec.m_vFlows[i].m_cId);
    }
    return ids;
}

cEdFlow Flow(int id)
{
    return MakeFlow(TRIGGER_ALWAYS, {MakeCommand(1, 1)}, id);
}

} // namespace

TEST_CASE("TakeItem: the effect list's results, the HP check and the message chain")
{
    cStageFixture stage({"P..", "###"});
    cFakeEffects fakes;
    cHero& hero = stage.Hero();
    struct Case {
        const char* name;
        std::initializer_list<int> kinds;
        int result;
        std::vector<std::string> ran;
    };
    // Result 0 means the list ran to its end, 1 that an effect ended it, 2 that the hero's HP is
    // 0.
    const Case cases[] = {
        {"HP 0 stops the list before the message", {ITEM_STATUS_OP, ITEM_MESSAGE}, 2, {"hp 0"}},
        {"a clear ends the list", {ITEM_MESSAGE, ITEM_STAGE_CLEAR, ITEM_MESSAGE}, 1, {"message chain 0", "clear"}},
        {"the second message follows the first", {ITEM_MESSAGE, ITEM_MESSAGE}, 0,
         {"message chain 0", "message chain 1"}},
        {"kinds outside the table and kind 0 do nothing", {0, 22, 200}, 0, {}},
        {"an empty list", {}, 0, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The first case leaves the HP at 0, which would turn the results of the later ones into
        // 2.
        hero.m_nHp = 100;
        Ran().clear();
        // The cases whose first message logs chain 0 pass only if TakeItem lowers this flag before
        // running its list.
        stage.Scene().m_bItemMsgChain = 1;  // left from an earlier item
        CHECK(hero.TakeItem(Effects(c.kinds)) == c.result);
        CHECK(Ran() == c.ran);
    }
    // With no effect to run, the HP alone decides the result.
    hero.m_nHp = 0;
    CHECK(hero.TakeItem(Effects({})) == 2);
}

TEST_CASE("An item that takes itself again stops at the nesting limit")
{
    cStageFixture stage({"P..", "###"});
    cFakeEffects fakes;
    g_SelfTaking = Effects({ITEM_GET_ITEM, ITEM_MESSAGE});
    CHECK(stage.Hero().TakeItem(g_SelfTaking) == 0);
    // Eight nested takings each log "get" before going deeper; the ninth runs nothing. The eight
    // messages follow as the levels return.
    CHECK(std::count(Ran().begin(), Ran().end(), "get") == 8);
    CHECK(std::count_if(Ran().begin(), Ran().end(), [](const std::string& r) { return r.rfind("message", 0) == 0; }) ==
          8);
    g_SelfTaking.clear();
}

TEST_CASE("フローの変更 taken outside the hero's flows: add, replace and delete by id")
{
    cStageFixture stage({"P..", "###"});
    cHero& hero = stage.Hero();
    struct Case {
        const char* name;
        cEdCommand change;
        const char* ids;
    };
    // Every case starts from flows 1, 2, 2, 3. Replacing id 2 removes both 2s, leaving 1 and 3,
    // then appends 7: "137". 0x102 has the low byte 2, so it deletes the same two flows as id 2.
    const Case cases[] = {
        {"追加 appends", ChangeFlows(0, 9, {Flow(7)}), "12237"},
        {"変更 of id 0 replaces every flow", ChangeFlows(1, 0, {Flow(7), Flow(8)}), "78"},
        {"変更 of id 2 adds after the others", ChangeFlows(1, 2, {Flow(7)}), "137"},
        {"削除 of id 2", ChangeFlows(2, 2, {}), "13"},
        {"削除 of an id no flow has", ChangeFlows(2, 5, {}), "1223"},
        {"the low byte of the id counts", ChangeFlows(2, 0x102, {}), "13"},
        {"another operation does nothing", ChangeFlows(3, 0, {Flow(7)}), "1223"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        GiveFlows(hero, {Flow(1), Flow(2), Flow(2), Flow(3)});
        cCheckedVector<cEdCommand> effects;
        effects.push_back(c.change);
        CHECK(hero.TakeItem(effects) == 0);
        CHECK(FlowIds(hero) == c.ids);
        CHECK(hero.m_PendingFlowChanges.empty());
    }

    GiveFlows(hero, {Flow(1), Flow(2)});
    hero.m_AnimeQueue.emplace_back();
    // Id 0 stands for every flow in a deletion too, and m_AnimeQueue must be emptied along with
    // them.
    ItemChangeFlows(hero, ChangeFlows(2, 0, {}), 0);
    CHECK(FlowIds(hero).empty());
    CHECK(hero.m_AnimeQueue.empty());
}

TEST_CASE("フローの変更 taken while the hero's flows run waits for the end of its update, in the order taken")
{
    cStageFixture stage({"P..", "###"});
    cHero& hero = stage.Hero();
    GiveFlows(hero, {Flow(1), Flow(2)});
    // Marks the hero as the character whose flows are running, which is what makes TakeItem queue
    // the changes below.
    stage.Scene().m_pCurChara = &hero;
    cCheckedVector<cEdCommand> replace, add;
    replace.push_back(ChangeFlows(1, 0, {Flow(7)}));
    add.push_back(ChangeFlows(0, 0, {Flow(8)}));
    CHECK(hero.TakeItem(replace) == 0);
    CHECK(hero.TakeItem(add) == 0);
    CHECK(FlowIds(hero) == "12");
    CHECK(hero.m_PendingFlowChanges.size() == 2);

    // Plays the end of an update by hand: the running mark is cleared, then the queue is applied.
    // Replacing gives "7", adding then gives "78".
    stage.Scene().ClearCurrentFlow();
    hero.ApplyPendingFlowChanges();
    CHECK(FlowIds(hero) == "78");  // the other order would have left "7"
    CHECK(hero.m_PendingFlowChanges.empty());

    // Another character's flows running: the change is made at once.
    stage.Scene().m_pCurChara = nullptr;
    CHECK(hero.TakeItem(replace) == 0);
    CHECK(FlowIds(hero) == "7");
}

TEST_CASE("ShowTakenItem: the item's cell rises above the hero for 30 frames")
{
    cStageFixture stage({"P..", "###"});
    cHero& hero = stage.Hero();
    hero.m_nId = 4;
    hero.ShowTakenItem(2, 17, 1);
    // REQUIRE, because back() on an empty list would be undefined.
    REQUIRE(stage.Scene().m_DisplayObjs.size() == 1);
    const cDisplayObj& shown = stage.Scene().m_DisplayObjs.back();
    CHECK(shown.m_nKind == 2);
    CHECK(shown.m_nCellKind == 2);
    CHECK(shown.m_nCellNumber == 17);
    CHECK(shown.m_nCellFrame == 1);
    CHECK(shown.m_nPosKind == 4);
    CHECK(shown.m_bFollowScreen == 1);
    CHECK(shown.m_nTimeKind == 2);
    CHECK(shown.m_nFrames == 30);
    CHECK(shown.m_bPause == 0);
    CHECK(shown.m_nOwnerId == 4);
    CHECK(shown.m_nWidth == 16);
}

namespace {

// Kept at file level because a command handler is a plain function and can't capture the list.
cCheckedVector<cEdCommand> g_AddFlow8;

// A command of the hero's own flow that takes an item bringing flow 8.
void TakeAddingItem(cCharaBase& chara, cCommandInst&)
{
    // The cast holds because this test runs the handler for the hero's flows alone.
    static_cast<cHero&>(chara).TakeItem(g_AddFlow8);
}

} // namespace

TEST_CASE("a flow change taken by the hero's own command is made at the end of that flow update")
{
    cStageFixture stage({"P..", "###"});
    cHero& hero = stage.Hero();
    GiveFlows(hero, {Flow(1), Flow(2)});
    g_AddFlow8.clear();
    g_AddFlow8.push_back(ChangeFlows(0, 0, {Flow(8)}));
    const CommandHandler saved = CommandHandlerTable[1];
    CommandHandlerTable[1] = TakeAddingItem;
    hero.ClearFlowFrameFlags();
    hero.StartFlowsByTrigger(TRIGGER_ALWAYS);
    // Flows 1 and 2 each run the handler once, so two additions are queued: "12" becomes "128",
    // then "1288". Adding at once could move m_Flows while it is being walked.
    CHECK(hero.UpdateFlows(0) == 0);
    // Restored before the REQUIRE, which leaves the case on failure and would keep the handler in
    // the table for later cases.
    CommandHandlerTable[1] = saved;
    REQUIRE(hero.m_Flows.size() == 4);
    CHECK(hero.m_Flows[2].m_bRunning == 0);  // added flows wait for their trigger
    CHECK(FlowIds(hero) == "1288");  // both flows took the item; both additions came after the walk
    CHECK(hero.m_PendingFlowChanges.empty());
}
