// The screen effect cases of the benchmarks, their ScrEffect entries and the stages that play them
// in game.exe.
#include "bench/ScreenEffectCases.h"

#include "bench/GroundStage.h"
#include "bench/StageBenchSetup.h"
#include "game/flow/EffectInst.h"
#include "game/records/RunTimeTables.h"
#include "records/CommandNames.h"
#include "records/DataFile.h"
#include "records/Database.h"
#include "records/EffectKindTables.h"
#include "records/ProjectPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kCaseScreenWidth = 640, kCaseScreenHeight = 480;
const char* const kScreenKindNames[] = {"",        "move",   "shake across", "shake down", "split across",
                                  "split down", "wave across", "wave down", "blink",    "rotation",
                                  "circle",  "zoom",   "lens",         "mosaic"};

// The stage game.exe plays: as wide as the screen, so that the hero stands where it is placed.
constexpr int kCaseStageWidth = 20, kCaseStageHeight = 15;
// Where the hero stands when the sample's first stage cannot be read (its own start there).
constexpr int kCaseHeroColumn = 3, kCaseHeroRow = kCaseStageHeight - 3;
const char* const kSampleStage = "data\\stg4\\w01-1.stg4_";
// Each effect of the stage that runs them all in turn gets this many tenths of a second, a little
// more than its default run of one second.
constexpr int kTurnTenths = 14;
// A held effect's stage waits this long (tenths of a second) after starting it: longer than a run.
constexpr int kHoldTenths = 9999;
constexpr int kLensHeldDepths[] = {5, 20, 28};
constexpr int kZoomHeldWidths[] = {600, 641, 1280};
// ZoomRuns runs the zoom's default run this many times, a turn each: longer than game.exe's
// measure of a game at 30 frames a second.
constexpr int kZoomRunTurns = 30;
constexpr int kZoomKind = 11;

std::string KindName(int kind)
{
    return std::to_string(kind) + " " + kScreenKindNames[kind];
}

ScreenEffectCase DefaultCase(int kind)
{
    ScreenEffectCase c{KindName(kind) + ", default run", kind, {}, false, LENS_AT_HERO};
    for (int p = 0; p < 5; ++p)
        c.params[p] = ScrEffectKindTable.Spec(kind, p).defaultValue;
    return c;
}

ScreenEffectCase Worst(int kind, const char* what, std::initializer_list<int> params, LensAim aim = LENS_AT_HERO)
{
    ScreenEffectCase c{KindName(kind) + ", " + what, kind, {}, false, aim};
    std::copy(params.begin(), params.end(), c.params);
    return c;
}

ScreenEffectCase Held(int kind, int value, LensAim aim)
{
    const char* const where[] = {"", " at the middle (radius 400)", " at the corner (radius 800)"};
    ScreenEffectCase c{KindName(kind) + " held at " + std::to_string(value) + where[aim], kind, {}, true, aim};
    c.params[0] = 10;
    c.params[1] = c.params[2] = value;
    return c;
}

std::vector<ScreenEffectCase> MakeCases()
{
    std::vector<ScreenEffectCase> cases;
    for (int kind = 1; kind <= ScrEffectKindTable.nKindCount; ++kind)
        cases.push_back(DefaultCase(kind));
    const std::vector<ScreenEffectCase> worst = {
        Worst(1, "from -640,-480 to 640,480", {10, -640, -480, 640, 480}),
        Worst(2, "width 640, 9999 swings", {10, 640, 9999}),
        Worst(3, "width 480, 9999 swings", {10, 480, 9999}),
        Worst(4, "0 to 640 in 240 strips", {10, 0, 640, 240}),
        Worst(5, "0 to 480 in 320 strips", {10, 0, 480, 320}),
        Worst(6, "0 to 640, 240 waves of grain 1", {10, 0, 640, 240, 1}),
        Worst(7, "0 to 480, 320 waves of grain 1", {10, 0, 480, 320, 1}),
        Worst(8, "every frame", {10, 1}),
        Worst(9, "0 to 9999", {10, 0, 9999}),
        Worst(10, "640 to 0, grain 1", {10, 640, 0, 1}),
        Worst(11, "0 to 6400", {10, 0, 6400}),
        Worst(12, "1500 to 5 at the middle (radius 400)", {10, 1500, 5}, LENS_AT_MIDDLE),
        Worst(12, "1500 to 5 at the corner (radius 800)", {10, 1500, 5}, LENS_AT_CORNER),
        Worst(12, "1500 to 0 at the corner (radius 800)", {10, 1500, 0}, LENS_AT_CORNER),
        Worst(13, "1 to 240", {10, 1, 240}),
    };
    cases.insert(cases.end(), worst.begin(), worst.end());
    for (int width : kZoomHeldWidths)
        cases.push_back(Held(11, width, LENS_AT_HERO));
    for (LensAim aim : {LENS_AT_MIDDLE, LENS_AT_CORNER})
        for (int depth : kLensHeldDepths)
            cases.push_back(Held(12, depth, aim));
    cases.push_back(Held(12, 29, LENS_AT_CORNER));
    cases.push_back(Held(13, 2, LENS_AT_HERO));
    return cases;
}

// The hero's cell in the sample's first stage, where a test play of it starts him.
void SampleHeroCell(int& column, int& row)
{
    column = kCaseHeroColumn;
    row = kCaseHeroRow;
    cEdStage sample;
    if (!sample.Load((kSampleStage + std::to_string(kDataVersion)).c_str()))
        return;
    for (const cEdChara& chara : sample.m_vCharaLayer)
        if (chara.m_cOperation == 0 && chara.m_sPosX < kCaseStageWidth && chara.m_sPosY < kCaseStageHeight - 2) {
            column = chara.m_sPosX;
            row = chara.m_sPosY;
            return;
        }
}

// The lens's radius for a centre at (x, y): the distance to the screen's farthest corner.
int LensRadius(int x, int y)
{
    const int dx = std::max(x, kCaseScreenWidth - x), dy = std::max(y, kCaseScreenHeight - y);
    return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

cEdCommand ScreenEffectCommand(int entry)
{
    cEdCommand command = BenchCommand(CMD_SCR_EFFECT);
    command.m_vParams.At(0) = entry;
    return command;
}

cEdCommand WaitCommand(int tenths)
{
    cEdCommand command = BenchCommand(CMD_WAIT);
    command.m_sTime = static_cast<int16_t>(tenths);
    return command;
}

// A stage of the hero at (column, row) whose one flow, always on, runs the commands from the
// stage's start.
bool SaveStage(const std::string& name, int column, int row, const std::vector<cEdCommand>& commands)
{
    cEdStage stage;
    ResetGroundStage(stage, kCaseStageWidth, kCaseStageHeight);
    PlaceGroundChara(stage, {0, column, row, 1});
    cEdFlow flow;
    flow.SetDefaults();
    for (const cEdCommand& command : commands)
        flow.m_vCommands.push_back(command);
    stage.m_vCharaLayer.back().m_vFlows.push_back(flow);
    AddLayerBacks(stage, 2);
    const std::string file = "data\\stg4\\" + name + ".stg4_" + std::to_string(kDataVersion);
    cEdStage readBack;
    return stage.Save(file.c_str()) && readBack.Load(file.c_str());
}

const char* const kEveryEffectStage = "ScreenEffects";

std::string HeldStageName(int kind, int value, LensAim aim)
{
    return std::string(kind == 11 ? "ZoomHeld" : "LensHeld") + std::to_string(value) +
           (aim == LENS_AT_CORNER ? "Corner" : "");
}

} // namespace

const std::vector<ScreenEffectCase>& ScreenEffectCases()
{
    static const std::vector<ScreenEffectCase> cases = MakeCases();
    return cases;
}

void AimedParams(const ScreenEffectCase& c, int heroX, int heroY, int params[5])
{
    std::copy(c.params, c.params + 5, params);
    if (c.kind != 12 || c.aim == LENS_AT_HERO)
        return;
    const bool middle = c.aim == LENS_AT_MIDDLE;
    const int x = middle ? kCaseScreenWidth / 2 : heroX < kCaseScreenWidth / 2 ? 0 : kCaseScreenWidth;
    const int y = middle ? kCaseScreenHeight / 2 : heroY < kCaseScreenHeight / 2 ? 0 : kCaseScreenHeight;
    params[3] = std::clamp(x - heroX, -kCaseScreenWidth / 2, kCaseScreenWidth / 2);
    params[4] = std::clamp(y - heroY, -kCaseScreenHeight / 2, kCaseScreenHeight / 2);
}

bool WriteScreenEffectStages()
{
    cCheckedVector<cEdScrEffect>& entries = g_Database.m_vScrEffects;
    if (!LoadDatabaseFile(entries, ProjectPaths[kPathScrEffectDatabase]))
        return false;
    int column, row;
    SampleHeroCell(column, row);
    // The hero's centre on the screen: a character is a 32-dot cell.
    const int heroX = column * 32 + 16, heroY = row * 32 + 16;
    auto add = [&](const ScreenEffectCase& c) {
        cEdScrEffect entry;
        entry.SetDefaults();
        entry.m_nKind = c.kind;
        AimedParams(c, heroX, heroY, entry.m_nParams);
        entries.push_back(entry);
        return static_cast<int>(entries.size()) - 1;
    };
    std::vector<cEdCommand> turns, zoomTurns;
    for (int kind = 1; kind <= ScrEffectKindTable.nKindCount; ++kind) {
        turns.push_back(ScreenEffectCommand(add(ScreenEffectCases()[kind - 1])));
        turns.push_back(WaitCommand(kTurnTenths));
    }
    const cEdCommand zoomRun = turns[2 * (kZoomKind - 1)];
    for (int turn = 0; turn < kZoomRunTurns; ++turn) {
        zoomTurns.push_back(zoomRun);
        zoomTurns.push_back(WaitCommand(kTurnTenths));
    }
    struct HeldStage {
        std::string name;
        int entry;
    };
    std::vector<HeldStage> held;
    for (LensAim aim : {LENS_AT_HERO, LENS_AT_CORNER})
        for (int depth : kLensHeldDepths)
            held.push_back({HeldStageName(12, depth, aim), add(Held(12, depth, aim))});
    for (int width : kZoomHeldWidths)
        held.push_back({HeldStageName(kZoomKind, width, LENS_AT_HERO), add(Held(kZoomKind, width, LENS_AT_HERO))});
    std::printf("    game.exe's screen effect stages: the hero at cell %d, %d as the sample's first stage starts "
                "him (the lens at him of radius %d)\n",
                column, row, LensRadius(heroX, heroY));
    bool written = SaveDatabaseFile(entries, ProjectPaths[kPathScrEffectDatabase]) &&
                   SaveStage(kEveryEffectStage, column, row, turns) && SaveStage("ZoomRuns", column, row, zoomTurns);
    for (const HeldStage& stage : held)
        written = written &&
                  SaveStage(stage.name, column, row, {ScreenEffectCommand(stage.entry), WaitCommand(kHoldTenths)});
    return written;
}
