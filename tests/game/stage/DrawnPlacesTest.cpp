// Where a running stage draws its shots, swords and death effects: a character fires in a stage
// played frame by frame through its own set-up and play frame, while the view scrolls by itself, and
// every frame draws each shot and sword of the stage at its place minus the view, whatever its
// trajectory; a sword beside its own wielder, be it the hero or the stage's first character; the
// death effect of a character or of the hero shot dead, where it died minus the view.
#include "game/flow/CharaList.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/ShotObject.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/Hero.h"
#include "records/CommandNames.h"
#include "records/EdCommand.h"
#include "records/EffectRecords.h"
#include "tests/game/stage/LoadedStageFixture.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/GameTestHooks.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A course of 60 cells: the hero on column 22, the shooter facing it on column 30, both in the
// view from the start.
const std::vector<std::string> kShootingRange = {
    "............................................................",
    "............................................................",
    "............................................................",
    "............................................................",
    "............................................................",
    "......................P.......E.............................",
    "############################################################",
    "############################################################"};

constexpr int kSwordType = 1;
constexpr int kSwordW = 24, kSwordH = 8;

// A shot command: one fireball ahead of the shooter at 2 dots a frame, on the trajectory given,
// passing through blocks and harmless.
cEdCommand ShotCommand(int trajectory, int p1, int p2, int p3)
{
    cEdCommand command = MakeCommand(CMD_SHOT, 1);
    command.m_spShot.reset(new cEdShot());
    cEdShot& shot = *command.m_spShot;
    shot.m_sGraphic = 1;
    shot.m_sSpeed = 20;
    shot.m_bPierceBlocks = 1;
    shot.m_cTrajectory = static_cast<uint8_t>(trajectory);
    shot.m_sTrajectoryParam[0] = static_cast<int16_t>(p1);
    shot.m_sTrajectoryParam[1] = static_cast<int16_t>(p2);
    shot.m_sTrajectoryParam[2] = static_cast<int16_t>(p3);
    return command;
}

// The ソード command of sword type 1: one position in front of its owner for a second.
cEdCommand SwordCommand()
{
    cEdCommand command = MakeCommand(COMMAND_SWORD, 10);
    command.m_spShot.reset(new cEdShot());
    command.m_spShot->m_cTrajectory = kSwordType;
    command.m_spShot->m_bPierceBlocks = 1;
    return command;
}

// Sword type 1 in the database and the four pictures of each type, put back after.
class cSwordPictures {
public:
    cSwordPictures()
    {
        cEdSwordPos front;
        front.m_nWidth = kSwordW;
        front.m_nHeight = kSwordH;
        front.m_nTime = 10;
        g_Database.m_vSwordTypes.resize(kSwordType + 1);
        g_Database.m_vSwordTypes[kSwordType].m_vPositions.assign(1, front);
        m_Saved.Assign(g_SwordSurfaces);
        g_SwordSurfaces.assign(4 * (kSwordType + 1), DDSURFACEDATA());
    }
    ~cSwordPictures() { g_SwordSurfaces.Assign(m_Saved); }
    cSwordPictures(const cSwordPictures&) = delete;
    cSwordPictures& operator=(const cSwordPictures&) = delete;

private:
    cDatabaseFixture m_Data;
    cCheckedVector<DDSURFACEDATA> m_Saved;
};

// Rectangles sorted and joined by "; ".
std::string Joined(std::vector<std::string> rects)
{
    std::sort(rects.begin(), rects.end());
    std::string joined;
    for (const std::string& rect : rects)
        joined += (joined.empty() ? "" : "; ") + rect;
    return joined;
}

// The rectangles ("x,y wxh") a frame blitted to the back buffer from the shot sheet or a sword
// picture.
std::string DrawnShotRects(cDrawLog& log)
{
    std::vector<std::string> sources = {log.Name(&g_Surfaces[IMG_SHOT]), log.Name(&g_Surfaces[IMG_SHOT + 1])};
    for (DDSURFACEDATA& picture : g_SwordSurfaces)
        sources.push_back(log.Name(&picture));
    std::vector<std::string> rects;
    for (const std::string& line : log.Lines()) {
        int x = 0, y = 0, w = 0, h = 0;
        char source[16] = "";
        if (std::sscanf(line.c_str(), "blt BB %d,%d %dx%d <- %15s", &x, &y, &w, &h, source) != 5 ||
            std::find(sources.begin(), sources.end(), source) == sources.end())
            continue;
        rects.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    return Joined(rects);
}

// Where each shot and sword of the stage is: its graphic's place on the stage minus the view's,
// as DrawnShotRects gives them.
std::string ShotPlacesInView(const StageScene& scene)
{
    const int viewX = static_cast<int>(scene.m_ScrollX.m_dPos), viewY = static_cast<int>(scene.m_ScrollY.m_dPos);
    std::vector<std::string> rects;
    for (const cShotObject& shot : scene.m_Shots) {
        const int x = static_cast<int>(shot.m_dX - shot.m_nOffX - viewX);
        const int y = static_cast<int>(shot.m_dY - shot.m_nOffY - viewY);
        rects.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(shot.m_nGraphW) + "x" +
                        std::to_string(shot.m_nGraphH));
    }
    return Joined(rects);
}

// Whether the sword lies in front of its wielder, level with its centre: within a cell of it across,
// within half a cell up or down.
bool InFrontOf(const cShotObject& sword, const cCharaBase& wielder)
{
    const double swordX = sword.m_dX - sword.m_nOffX + sword.m_nGraphW / 2.0;
    const double swordY = sword.m_dY - sword.m_nOffY + sword.m_nGraphH / 2.0;
    const double wielderX = wielder.m_dX - wielder.m_nOffX + wielder.m_nGraphW / 2.0;
    const double wielderY = wielder.m_dY - wielder.m_nOffY + wielder.m_nGraphH / 2.0;
    return std::abs(swordX - wielderX) <= 32 && std::abs(swordY - wielderY) <= 16;
}

} // namespace

TEST_CASE("every frame draws each shot and sword a character fired at its place minus the scrolling view")
{
    struct Case {
        std::string name;
        cEdCommand command;
        bool byHero;      // else the computer character fires
        int doneByFrame;  // the aim or the homing is over by this frame (0: no such end)
    };
    const Case cases[] = {
        {"straight", ShotCommand(0, 0, 0, 0), false, 0},
        {"wave", ShotCommand(8, 2, 4, 0), false, 0},
        {"主人公を狙う: aimed on its first pass", ShotCommand(1, 0, 0, 0), false, 1},
        {"主人公へ誘導, 誘導終了 after 1 hbl: on after its homing", ShotCommand(4, 0, 1, 0), false, 10},
        {"ソード: in front of the hero", SwordCommand(), true, 0},
        {"ソード: in front of the stage's first character, not the hero", SwordCommand(), false, 0},
    };
    cSwordPictures swords;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cRequestRecorder requests;
        cRunningStage run;
        g_Stage.CopySettings(FillLoadBuffer(kShootingRange, 1, PlainChara), 1);
        run.scene->m_nState = 2;
        REQUIRE(run.scene->SetStage(0, 1) == 1);
        run.scene->m_ScrollX.SetSpeed(1, 10);
        REQUIRE(g_Charas.size() == 1);
        cCharaBase& shooter = c.byHero ? static_cast<cCharaBase&>(Player[0]) : g_Charas.At(0);
        GiveFlows(shooter, {MakeFlow(TRIGGER_ALWAYS, {c.command})});
        const double firstView = run.scene->m_ScrollX.m_dPos;
        cDrawLog log;
        for (int frame = 1; frame <= 30; ++frame) {
            CAPTURE(frame);
            log.Clear();
            run.scene->StatePlay();
            REQUIRE(run.scene->m_nState == 2);
            REQUIRE_FALSE(run.scene->m_Shots.empty());
            CHECK(DrawnShotRects(log) == ShotPlacesInView(*run.scene));
            const cShotObject& fired = run.scene->m_Shots.front();
            if (fired.m_bSword)
                CHECK(InFrontOf(fired, shooter));
            if (c.doneByFrame && frame >= c.doneByFrame)
                CHECK(run.scene->m_Shots.front().m_bTrajDone == 1);
        }
        // The view scrolled a dot a frame: even a sword held still by its owner moved on the screen.
        CHECK(run.scene->m_ScrollX.m_dPos == doctest::Approx(firstView + 30));
    }
}

namespace {

constexpr int kDeathEffect = 1;
// 破裂 for 0.4 s: from 0 to 24 a step a frame, over in its 25th frame.
constexpr int kDeathEffectFrames = 25;

// CharaEffect entry 1, that 破裂, in the database and its run-time tables, put back after.
class cDeathEffect {
public:
    cDeathEffect()
    {
        g_Database.m_vCharaEffects.resize(kDeathEffect + 1);
        cEdCharaEffect& entry = g_Database.m_vCharaEffects[kDeathEffect];
        entry.m_nKind = 1;
        entry.m_nParams[0] = 4;
        entry.m_nParams[1] = 0;
        entry.m_nParams[2] = 24;
        m_Data.BuildTables();
    }
    cDeathEffect(const cDeathEffect&) = delete;
    cDeathEffect& operator=(const cDeathEffect&) = delete;

private:
    cDatabaseFixture m_Data;
};

// The hero facing the character on the shooting range, and the character facing him; both end
// with the death effect.
cEdChara MortalChara(char cell)
{
    cEdChara entry = PlainChara(cell);
    entry.m_bFacingRight = cell == 'P' ? 1 : 0;
    entry.m_sDeathEffect = kDeathEffect;
    return entry;
}

// One deadly shot ahead of the shooter, 8 dots a frame.
cEdCommand DeadlyShot()
{
    cEdCommand command = ShotCommand(0, 0, 0, 0);
    command.m_spShot->m_sSpeed = 80;
    command.m_spShot->m_nPower = 1000;
    command.m_spShot->m_bSameFaction = 1;
    return command;
}

// The rectangles ("x,y wxh") a frame drew to the back buffer through the death effect 破裂.
std::string DrawnDeathRects(const cDrawLog& log)
{
    std::vector<std::string> rects;
    for (const std::string& line : log.Lines()) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(line.c_str(), "burst BB %d,%d %dx%d", &x, &y, &w, &h) == 4)
            rects.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                            std::to_string(h));
    }
    return Joined(rects);
}

} // namespace

TEST_CASE("every frame draws a dead character's death effect at its place minus the scrolling view")
{
    struct Case {
        std::string name;
        bool heroDies;  // else the computer character dies, shot by the hero
    };
    const Case cases[] = {
        {"a computer character shot by the hero", false},
        {"the hero shot by a computer character", true},
    };
    cDeathEffect effect;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cRequestRecorder requests;
        cRunningStage run;
        g_Stage.CopySettings(FillLoadBuffer(kShootingRange, 1, MortalChara), 1);
        run.scene->m_nState = 2;
        REQUIRE(run.scene->SetStage(0, 1) == 1);
        run.scene->m_ScrollX.SetSpeed(1, 10);
        REQUIRE(g_Charas.size() == 1);
        cCharaBase& victim = c.heroDies ? static_cast<cCharaBase&>(Player[0]) : g_Charas.At(0);
        cCharaBase& shooter = c.heroDies ? static_cast<cCharaBase&>(g_Charas.At(0)) : Player[0];
        GiveFlows(shooter, {MakeFlow(TRIGGER_ALWAYS, {DeadlyShot()})});
        cDrawLog log;
        const auto playFrame = [&log, &run] {
            log.Clear();
            run.scene->StatePlay();
        };
        for (int frame = 0; frame < 60 && !victim.m_bDead; ++frame)
            playFrame();
        REQUIRE(victim.m_bDead == 1);
        // The victim stays where it died; only the view moves on, a dot a frame.
        const int placeX = static_cast<int>(victim.m_dX - victim.m_nOffX);
        const int placeY = static_cast<int>(victim.m_dY - victim.m_nOffY);
        const std::string size = " " + std::to_string(victim.m_nGraphW) + "x" + std::to_string(victim.m_nGraphH);
        const double viewAtDeath = run.scene->m_ScrollX.m_dPos;
        // A character's death is drawn in the frame it dies in; the frame of the hero's death ends
        // before the drawing.
        if (c.heroDies) {
            CHECK(log.Lines().empty());
            playFrame();
        }
        int effectFrames = 0;
        for (std::string drawn = DrawnDeathRects(log); !drawn.empty() && effectFrames < 100;
             drawn = DrawnDeathRects(log)) {
            CAPTURE(effectFrames);
            const int viewX = static_cast<int>(run.scene->m_ScrollX.m_dPos);
            const int viewY = static_cast<int>(run.scene->m_ScrollY.m_dPos);
            CHECK(drawn == std::to_string(placeX - viewX) + "," + std::to_string(placeY - viewY) + size);
            ++effectFrames;
            playFrame();
        }
        CHECK(effectFrames == kDeathEffectFrames);
        CHECK(run.scene->m_ScrollX.m_dPos >= viewAtDeath + kDeathEffectFrames);
        if (!c.heroDies)
            CHECK(g_Charas.empty());
    }
}
