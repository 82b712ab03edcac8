// The stages of the sample keep the promises that the game's tests rely on: world 1 is a series
// of three stages, each a course from the hero on the left to a goal, with a pit, a slime that
// turns at walls and ledges, and coins; the hero walks, jumps and reaches the goal; 1-2 has a
// turret that shoots, and a coin runs a code line.
#include "records/CommandNames.h"
#include "records/FlowNames.h"
#include "records/SystemData.h"
#include "records/WorldMap.h"
#include "tests/tools/projectgen/SampleFixture.h"
#include "tools/projectgen/SampleEntries.h"
#include "tools/projectgen/Sprites.h"

#include <queue>
#include <set>
#include <utility>

namespace {

constexpr int kBlockTypeDeadly = 2;

struct Stage {
    cEdStage stage;
    explicit Stage(const char* relative) { REQUIRE(stage.Load(Generated(relative).c_str())); }
    const cEdBlock& BlockAt(int x, int y) { return stage.m_vBlockLayer.At(stage.CellIndex(x, y)); }
    const cEdChara& CharaAt(int x, int y) { return stage.m_vCharaLayer.At(stage.CellIndex(x, y)); }
    const cEdItem& ItemAt(int x, int y) { return stage.m_vItemLayer.At(stage.CellIndex(x, y)); }
    bool Solid(int x, int y)
    {
        if (x < 0 || x >= stage.m_nWidth || y >= stage.m_nHeight)
            return false;
        return y >= 0 && BlockAt(x, y).m_sGraphic != 0;
    }
    bool Deadly(int x, int y) { return Solid(x, y) && BlockAt(x, y).m_cBlockType == kBlockTypeDeadly; }
    // A cell the hero can stand in: free itself, on a block that does not kill.
    bool Standable(int x, int y) { return !Solid(x, y) && Solid(x, y + 1) && !Deadly(x, y + 1); }
};

// Cells the hero can stand in, reached from (x, y) by walking and by jumps that rise up to two
// cells (a jump reaches 5 hbl, 2.5 cells) and clear gaps of up to three cells, or drop down.
std::set<std::pair<int, int>> Reachable(Stage& s, int x, int y)
{
    std::set<std::pair<int, int>> seen{{x, y}};
    std::queue<std::pair<int, int>> open;
    open.push({x, y});
    while (!open.empty()) {
        const auto [cx, cy] = open.front();
        open.pop();
        for (int nx = cx - 4; nx <= cx + 4; ++nx)
            for (int ny = cy - 2; ny < s.stage.m_nHeight; ++ny)
                if (s.Standable(nx, ny) && seen.insert({nx, ny}).second)
                    open.push({nx, ny});
    }
    return seen;
}

bool IsGoal(const cEdItem& item)
{
    if (item.m_sGraphic != kItemGoal || item.m_vCommands.empty())
        return false;
    const cEdCommand& clear = item.m_vCommands[item.m_vCommands.size() - 1];
    return clear.m_cFamily != 0 && clear.m_cKind == CMD_STAGE_CLEAR - kItemKindOffset && clear.m_vParams.At(0) == 0;
}

const cEdCommand* OnlyCommandOf(const cEdChara& chara, int trigger)
{
    for (const cEdFlow& flow : chara.m_vFlows)
        if (flow.m_cTrigger == trigger && flow.m_vCommands.size() == 1)
            return &flow.m_vCommands[0];
    return nullptr;
}

} // namespace

TEST_CASE("world 1 is a series of three courses with a goal, a pit, a slime and coins")
{
    GeneratedSample sample;
    const char* const stages[] = {"default\\stg4\\w01-1.stg4_668", "default\\stg4\\w01-2.stg4_668",
                                  "default\\stg4\\w01-3.stg4_668"};
    for (const std::string path : stages) {
        CAPTURE(path);
        Stage s(path.c_str());
        CHECK(s.stage.m_nWidth == 40);
        CHECK(s.stage.m_nHeight == 15);
        int heroX = -1, heroY = -1;
        REQUIRE(s.stage.FindPlayer(heroX, heroY));
        CHECK(s.CharaAt(heroX, heroY).m_sGraphic == kCharaHero);

        int goals = 0, slimes = 0, coins = 0, players = 0, goalX = -1, goalY = -1;
        for (int y = 0; y < s.stage.m_nHeight; ++y)
            for (int x = 0; x < s.stage.m_nWidth; ++x) {
                if (IsGoal(s.ItemAt(x, y))) {
                    ++goals;
                    goalX = x;
                    goalY = y;
                }
                coins += s.ItemAt(x, y).m_sGraphic == kItemCoin ? 1 : 0;
                slimes += s.CharaAt(x, y).m_sGraphic == kCharaSlime ? 1 : 0;
                players += s.CharaAt(x, y).m_sGraphic != 0 && s.CharaAt(x, y).m_cOperation == 0 ? 1 : 0;
            }
        CHECK(goals == 1);
        CHECK(players == 1);
        CHECK(slimes >= 1);
        CHECK(coins >= 2);

        // A pit: a column between the hero and the goal open down to the bottom of the stage.
        int pits = 0;
        for (int x = heroX + 1; x < goalX; ++x)
            if (!s.Solid(x, s.stage.m_nHeight - 1) && !s.Solid(x, s.stage.m_nHeight - 2))
                ++pits;
        CHECK(pits >= 1);

        const bool goalReached = Reachable(s, heroX, heroY).count({goalX, goalY}) == 1;
        CHECK(goalReached);
    }
}

TEST_CASE("the slime walks the ground and turns at walls; the hero walks on the direction keys and "
          "jumps on the first button")
{
    GeneratedSample sample;
    const cEdChara& slime = sample.m_Common.m_vCharaPalette.At(kCharaSlime);
    CHECK(slime.m_cOperation == 1);
    CHECK(slime.m_bFixedDirection == 1);  // turns only by command, as the wall turn needs
    CHECK(slime.m_nTacklePower > 0);
    const cEdCommand* walk = OnlyCommandOf(slime, 0);
    REQUIRE(walk);
    CHECK(walk->m_cKind == CMD_MOVE_GROUND);
    REQUIRE(walk->GetMove());
    CHECK(walk->GetMove()->m_sSpeed > 0);
    const cEdCommand* turn = OnlyCommandOf(slime, 10);  // a block at its left or right
    REQUIRE(turn);
    CHECK(turn->m_cKind == CMD_FACING);
    CHECK(turn->m_vParams.At(0) == 5);  // away from the side the block touched

    const cEdChara& hero = sample.m_Common.m_vCharaPalette.At(kCharaHero);
    CHECK(hero.m_cOperation == 0);
    CHECK(hero.m_bFixedDirection == 0);
    struct Case {
        const char* name;
        int slot;
        int kind;
    };
    const Case cases[] = {
        {"left walks", KEY_LEFT, CMD_MOVE_STRAIGHT},
        {"right walks", KEY_RIGHT, CMD_MOVE_STRAIGHT},
        {"button 1 jumps", KEY_BUTTON1, CMD_JUMP},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        int flows = 0;
        for (const cEdFlow& flow : hero.m_vFlows)
            if (flow.m_vKeyConds.size() == 1 && flow.m_vKeyConds[0].m_vKeys.At(c.slot) == 1) {
                ++flows;
                REQUIRE(flow.m_vCommands.size() == 1);
                CHECK(flow.m_vCommands[0].m_cKind == c.kind);
            }
        CHECK(flows == 1);
    }
}

TEST_CASE("the world map leads to world 1 and on to world 2, which shows once world 1 is cleared; "
          "challenge mode has two worlds; the new-stage template holds the hero")
{
    GeneratedSample sample;
    cEdWorldMap map;
    REQUIRE(map.Load(ShippedPath(kPathWorldMap).c_str()));
    REQUIRE(map.m_vEvents.size() == 2);
    const cEdWorldEvent& one = map.m_vEvents[0];
    const cEdWorldEventPage& first = one.m_vPages.At(0);
    CHECK(first.m_nType == kWorldEventWorld);
    CHECK(first.m_nWorldNumber == 1);
    CHECK(first.m_bPassable == 1);
    CHECK(first.m_nNeedWorld == 0);
    CHECK(first.m_strStartStage == "data\\stg4\\w01-1.stg4_668");
    const cEdWorldEvent& two = map.m_vEvents[1];
    const cEdWorldEventPage& second = two.m_vPages.At(0);
    CHECK(second.m_nWorldNumber == 2);
    CHECK(second.m_nNeedWorld == 1);
    CHECK(second.m_bPassable == 0);
    CHECK(second.m_strStartStage == "data\\stg4\\w02-1.stg4_668");
    Stage worldTwo("default\\stg4\\w02-1.stg4_668");
    CHECK(worldTwo.stage.HasPlayer());
    // The walker starts on the path that leads over world 1 to world 2, on chips he may walk on.
    CHECK(map.m_nStartY == one.m_nY);
    CHECK(two.m_nY == one.m_nY);
    for (int x = map.m_nStartX; x <= two.m_nX; ++x)
        CHECK(map.m_vChips.At(map.m_vGrid.At((one.m_nY << map.m_nShift) + x)).m_bBlocked == 0);

    cEdSystem system;
    REQUIRE(system.Load(ShippedPath(kPathSystem).c_str()));
    CHECK(system.m_nWorldCount == 2);
    for (const char* path : {"default\\stg4\\c01-1.stg4_668", "default\\stg4\\c02-1.stg4_668"}) {
        CAPTURE(path);
        Stage challenge(path);
        CHECK(challenge.stage.HasPlayer());
    }

    Stage layout("default\\stg4\\Default.stg4_668");
    CHECK(layout.stage.HasPlayer());
    CHECK(layout.stage.m_nWidth == 20);
}

TEST_CASE("the turret of 1-2 fires a fireball ahead after each pause, a coin counts itself by a code line and "
          "the goal shows a message")
{
    GeneratedSample sample;
    const cEdChara& turret = sample.m_Common.m_vCharaPalette.At(kCharaTurret);
    CHECK(turret.m_cOperation == 1);
    REQUIRE(turret.m_vFlows.size() == 1);
    const cEdFlow& flow = turret.m_vFlows[0];
    REQUIRE(flow.m_vCommands.size() == 2);
    CHECK(flow.m_vCommands[0].m_cKind == CMD_WAIT);
    const cEdCommand& fire = flow.m_vCommands[1];
    CHECK(fire.m_cKind == CMD_SHOT);
    REQUIRE(fire.GetShot());
    CHECK(fire.GetShot()->m_sGraphic == kShotFireball);
    CHECK(fire.GetShot()->m_cCount == 1);
    CHECK(fire.GetShot()->m_sSpeed > 0);
    CHECK(fire.GetShot()->m_nPower > 0);

    Stage s("default\\stg4\\w01-2.stg4_668");
    int turrets = 0;
    for (int y = 0; y < s.stage.m_nHeight; ++y)
        for (int x = 0; x < s.stage.m_nWidth; ++x)
            turrets += s.CharaAt(x, y).m_vFlows.size() == 1 && s.CharaAt(x, y).m_vFlows[0].m_vCommands.size() == 2;
    CHECK(turrets == 1);

    const cEdItem& coin = sample.m_Common.m_vItemPalette.At(kItemCoin);
    REQUIRE(coin.m_vCommands.size() == 2);
    CHECK(coin.m_vCommands[1].m_cKind == CMD_CODE - kItemKindOffset);
    CHECK(coin.m_vCommands[1].m_strText == "C1 = C1 + 1");

    // The goal says so in a window for 2 s before the stage clear, without holding the play.
    const cEdItem& goal = sample.m_Common.m_vItemPalette.At(kItemGoal);
    REQUIRE(goal.m_vCommands.size() == 3);
    const cEdCommand& message = goal.m_vCommands[1];
    CHECK(message.m_cKind == CMD_MESSAGE - kItemKindOffset);
    CHECK(message.m_strText == "ゴール！");
    CHECK(message.m_vParams.At(7) == 20);
    CHECK(message.m_vParams.At(8) == 0);
}
