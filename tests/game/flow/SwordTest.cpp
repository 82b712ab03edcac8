// Swords: one sword per run of the command, the hold of each position, the anchors with the
// owner's facing, mirrored and scaled offsets, the scaled hit rectangle, the owner's removal and
// the drawing from the sword type's pictures.
#include "game/flow/CharaList.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/ShotObject.h"
#include "game/flow/Sword.h"
#include "game/records/GameGlobals.h"
#include "records/EdCommand.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SwordMap()
{
    // The rest of the map is empty, so no blocks lie around the owners. The hero stands in column
    // 2 and the computer character in column 10 of the same row.
    std::vector<std::string> rows(10, std::string(20, '.'));
    rows[5][2] = 'P';
    rows[5][10] = 'E';
    return rows;
}

// The vertical offset keeps its default, so the expected heights below follow from anchor and size
// alone. The source corner 100,50 is what the drawing test looks for in its log.
cEdSwordPos Position(int anchor, int offsetX, int flipX, int width, int height, int time)
{
    cEdSwordPos position;
    position.m_nDirection = anchor;
    position.m_nOffsetX = offsetX;
    position.m_bFlipX = flipX;
    position.m_nSrcX = 100;
    position.m_nSrcY = 50;
    position.m_nWidth = width;
    position.m_nHeight = height;
    position.m_nTime = time;
    return position;
}

// Sword type 1 with the given positions, and its four pictures.
class cSwordTypes {
public:
    explicit cSwordTypes(std::initializer_list<cEdSwordPos> positions)
    {
        // Two entries are needed because the tests use index 1; entry 0 stays without positions.
        g_Database.m_vSwordTypes.resize(2);
        g_Database.m_vSwordTypes[1].m_vPositions.assign(positions.begin(), positions.end());
        m_Saved.Assign(g_SwordSurfaces);
        // Four pictures per type: entries 0 to 3 belong to type 0 and 4 to 7 to type 1, so picture
        // n of type 1 is entry 4 + n.
        g_SwordSurfaces.assign(8, DDSURFACEDATA());
    }
    // The body runs before the members are destroyed, so m_Saved can still be read here.
    ~cSwordTypes() { g_SwordSurfaces.Assign(m_Saved); }
    cSwordTypes(const cSwordTypes&) = delete;
    cSwordTypes& operator=(const cSwordTypes&) = delete;

private:
    // Declared first, so it is built before the constructor body writes to g_Database and
    // destroyed after m_Saved.
    cDatabaseFixture m_Data;
    cCheckedVector<DDSURFACEDATA> m_Saved;
};

// The ソード command of sword type 1.
cEdCommand SwordCommand(int giant)
{
    cEdCommand command;
    command.m_cKind = COMMAND_SWORD;
    command.m_sSound = 5;
    command.m_bSkipOffscreen = 0;
    command.m_spShot.reset(new cEdShot);
    // For a sword this field holds the sword type, here the entry that cSwordTypes fills.
    command.m_spShot->m_cTrajectory = 1;
    command.m_spShot->m_cGiant = static_cast<uint8_t>(giant);
    command.m_spShot->m_bPierceBlocks = 1;
    return command;
}

// The sword that the owner's command makes, left in the stage's shot list.
cShotObject& Swing(cCharaBase& owner, const cEdCommand& command)
{
    // A fresh instance counts as a new run, so each call of Swing makes a sword even for the same
    // owner.
    cCommandInst inst;
    inst.m_pCommand = &command;
    ExecSword(owner, inst);
    return g_pStageScene->m_Shots.back();
}

} // namespace

TEST_CASE("ExecSword: one sword and one sound per run of the command")
{
    cStageFixture stage(SwordMap(), 1);
    cSwordTypes types({Position(0, 0, 1, 40, 20, 3)});
    cDatabaseFixture data;
    g_Database.m_vSounds.resize(8);
    cRequestRecorder requests;
    const cEdCommand command = SwordCommand(1);
    // One instance is kept across the five passes because it remembers that the sword was already
    // made; a new one per pass would give five swords.
    cCommandInst inst;
    inst.m_pCommand = &command;
    for (int pass = 0; pass < 5; ++pass)
        ExecSword(stage.Hero(), inst);
    CHECK(stage.Scene().m_Shots.size() == 1);
    CHECK(stage.Scene().m_nShotSerial == 1);
    // Sound 5 of the command reaches the recorder as request 21, once for the five passes.
    CHECK(requests.Sounds() == std::vector<int>{21});
    const cShotObject& sword = stage.Scene().m_Shots.back();
    CHECK(sword.m_bSword == 1);
    CHECK(sword.m_pTarget == nullptr);
    CHECK(sword.m_nWidth == 40);
    CHECK(stage.Scene().m_FactionShots[0].size() == 1);
    // Reset begins a new run on the same instance, and the next call swings again.
    inst.Reset();
    ExecSword(stage.Hero(), inst);
    CHECK(stage.Scene().m_Shots.size() == 2);
}

TEST_CASE("UpdateSword: display time 3 at k = 1 holds a position 19 passes; time 0 one pass")
{
    cStageFixture stage(SwordMap(), 1);
    // Each position lasts 6 × time + 1 passes: 3 gives 19 and 0 gives 1, so the sword ends on pass
    // 20.
    cSwordTypes types({Position(0, 0, 1, 40, 20, 3), Position(0, 0, 1, 40, 20, 0)});
    cShotObject& sword = Swing(stage.Hero(), SwordCommand(1));
    std::vector<int> indices;
    int removedOn = 0;
    for (int n = 1; n <= 30 && !removedOn; ++n) {
        // The index is noted before Update, so the pass on which a position ends still counts for
        // that position.
        indices.push_back(sword.m_nPosIndex);
        if (sword.Update())
            removedOn = n;
    }
    CHECK(std::count(indices.begin(), indices.end(), 0) == 19);
    CHECK(std::count(indices.begin(), indices.end(), 1) == 1);
    CHECK(removedOn == 20);
}

TEST_CASE("UpdateSword: anchors by the owner's facing, mirrored offsets and the size factor")
{
    cStageFixture stage(SwordMap(), 1);
    cHero& hero = stage.Hero();
    // The expected values start from the hero's screen rectangle, which must be current before it
    // is read.
    hero.UpdateScreenRect();
    // The sword's position is in stage coordinates; subtracting the scroll position makes it
    // comparable with the view values of the table.
    const double viewX = stage.Scene().m_ScrollX.m_dPos, viewY = stage.Scene().m_ScrollY.m_dPos;
    const double left = hero.m_nScrLeft, top = hero.m_nScrTop;
    struct Case {
        const char* name;
        int right, anchor, offsetX, flipX, giant;
        double x, y;     // in the view
        int swordRight;
    };
    // The owner measures 32 × 32 and the sword 40 × 20. In front of an owner facing right it
    // starts at left + 32, facing left at left − 40, and it is centred vertically by + 16 − 10. At
    // factor 2 the sword is 80 × 40, so the centring becomes + 16 − 20 and the offset 8 becomes
    // 16. Mirroring needs both m_bFlipX and an owner facing right.
    const Case cases[] = {
        {"前, owner facing right", 1, 0, 0, 1, 1, left + 32, top + 16 - 10, 1},
        {"前, owner facing left", 0, 0, 0, 1, 1, left - 40, top + 16 - 10, 0},
        {"後 faces away", 1, 1, 0, 1, 1, left - 40, top + 16 - 10, 0},
        {"上", 1, 2, 0, 1, 1, left + 16 - 20, top - 20, 1},
        {"下", 0, 3, 0, 1, 1, left + 16 - 20, top + 32, 0},
        {"mirrored 8 dots to the left", 1, 0, 8, 1, 1, left + 32 - 8, top + 16 - 10, 1},
        {"mirrored at 巨大化 2: 16 dots", 1, 0, 8, 1, 2, left + 32 - 16, top + 16 - 20, 1},
        {"not mirrored", 1, 0, 8, 0, 1, left + 32 + 8, top + 16 - 10, 1},
        {"owner facing left: never mirrored", 0, 0, 8, 1, 1, left - 40 + 8, top + 16 - 10, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The types are replaced for each case, so the sword must be made and updated while this
        // object lives.
        cSwordTypes types({Position(c.anchor, c.offsetX, c.flipX, 40, 20, 3)});
        hero.m_bRight = c.right;
        cShotObject& sword = Swing(hero, SwordCommand(c.giant));
        sword.Update();
        CHECK(sword.m_dX - viewX == c.x);
        CHECK(sword.m_dY - viewY == c.y);
        CHECK(sword.m_bRight == c.swordRight);
    }

    cSwordTypes types({Position(0, 0, 1, 40, 20, 3)});
    cShotObject& giant = Swing(hero, SwordCommand(2));
    giant.Update();
    CHECK(giant.m_nGraphW == 80);
    // The hit rectangle includes both edges, hence the + 1: 80 dots span from dLeft to dLeft + 79.
    CHECK(giant.m_Hit.dRight - giant.m_Hit.dLeft + 1 == 80);
    CHECK(giant.m_Hit.dBottom - giant.m_Hit.dTop + 1 == 40);
    CHECK(giant.m_Hit.dLeft == static_cast<int>(giant.m_dX));
}

TEST_CASE("A sword ends on the pass after its owner left the stage; drawing from the facing's picture")
{
    cStageFixture stage(SwordMap(), 1);
    // Time 30 holds the position for 181 passes, so the end on the second update can come only
    // from the owner's removal.
    cSwordTypes types({Position(0, 0, 1, 40, 20, 30)});
    cCharaObject& owner = stage.Chara(0);
    cShotObject& sword = Swing(owner, SwordCommand(1));
    CHECK(sword.Update() == 0);
    // The reference owner must not be used after this line.
    EraseChara(g_Charas.begin());
    CHECK(sword.Update() == 1);

    cDrawLog log;
    DDSURFACEDATA dst;
    stage.Hero().m_bRight = 1;
    cShotObject& shown = Swing(stage.Hero(), SwordCommand(1));
    shown.Update();
    // Draw uses the screen position, which this step works out from the stage position after
    // Update has moved the sword.
    stage.Scene().PlaceObjectsOnScreen();
    // For an owner facing right, the normal size draws from picture 1, entry 5, and factor 2 from
    // picture 3, entry 7.
    const std::string picture1 = log.Name(&g_SwordSurfaces[5]);
    shown.Draw(&dst, 0);
    cShotObject& big = Swing(stage.Hero(), SwordCommand(2));
    big.Update();
    stage.Scene().PlaceObjectsOnScreen();
    const std::string picture3 = log.Name(&g_SwordSurfaces[7]);
    big.Draw(&dst, 0);
    REQUIRE(log.Lines().size() == 2);
    // The search from index 6 passes over the start of the log line, so the comparison begins at
    // the space before the coordinates.
    CHECK(log.Lines()[0].substr(log.Lines()[0].find(' ', 6)) ==
          " " + std::to_string(shown.m_nScrLeft) + "," + std::to_string(shown.m_nScrTop) + " 40x20 <- " + picture1 +
              " 100,50 f1");
    // The enlarged sword is stretched from its 40 × 20 source to 80 × 40, which shows as a bltex
    // call.
    CHECK(log.Lines()[1].rfind("bltex", 0) == 0);
    CHECK(log.Lines()[1].find("80x40 <- " + picture3 + " 100,50 40x20 f1") != std::string::npos);
}

TEST_CASE("A ソード command in a running flow swings once; the shot pass carries the sword to its end")
{
    cStageFixture stage(SwordMap(), 1);
    cSwordTypes types({Position(0, 0, 1, 40, 20, 1), Position(2, 0, 1, 20, 40, 1)});
    cHero& hero = stage.Hero();
    cEdCommand command = SwordCommand(1);
    command.m_sTime = 2;   // 12 passes; the sword's two positions last 7 passes each
    GiveFlows(hero, {MakeFlow(TRIGGER_ALWAYS, {command})});
    hero.StartFlowsByTrigger(TRIGGER_ALWAYS);
    std::vector<int> swords;
    for (int pass = 1; pass <= 16; ++pass) {
        // Flows run before the shot pass, so the sword gets its first update on the pass that
        // makes it. Swapping the two would shift its end by one pass.
        for (cFlowInst& flow : hero.m_Flows)
            if (flow.m_bRunning && AdvanceFlow(flow, hero))
                EndFlow(flow, hero);
        RunShotPass(1);
        swords.push_back(static_cast<int>(stage.Scene().m_Shots.size()));
    }
    std::string got;
    for (int n : swords)
        got += std::to_string(n);
    // The two positions take 7 + 7 = 14 updates, and the 14th removes the sword, which leaves 13
    // passes with a count of 1. The command's own 12 passes end earlier, so the sword does not
    // depend on the command still running.
    CHECK(got == "1111111111111000");  // removed by the update that ends its last position
    // Removal must clear the faction's list as well as m_Shots.
    CHECK(stage.Scene().m_FactionShots[0].empty());
}
