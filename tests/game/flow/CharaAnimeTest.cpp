// Character animation: the basic animation of a set, cued and commanded queue entries, which
// entry shows, pause, resume and removal by flow, and the graphic offset of a frame.
#include "game/flow/CharaAnime.h"

#include "game/flow/CharaBase.h"
#include "game/flow/GraphicCells.h"
#include "game/records/GameGlobals.h"
#include "tests/support/AnimeSteps.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <climits>
#include <vector>

namespace {

const std::vector<std::string> kCharaAnimeMap = {"...", ".P.", "###"};

// Anime 1: 0.5 s of frame 1, then frame 2 marked "コマンドを実行する" for 0.1 s. Anime 2: frame 7 for
// 0.2 s. AnimeSet 1: slot 0 shows 4 for 0.2 s and 5 for 0.3 s, slot 1 shows 9.
void BuildAnimes(cDatabaseFixture& data)
{
    g_Database.m_vAnimes.resize(3);
    g_Database.m_vAnimes[1] = MakeAnime({{1, 5, 0}, {2, 1, 1}});
    g_Database.m_vAnimes[2] = MakeAnime({{7, 2, 0}});
    g_Database.m_vAnimeSets.resize(2);
    cEdAnimeSet& set = g_Database.m_vAnimeSets[1];
    set.m_vAnimes.clear();
    set.m_vAnimes.push_back(MakeAnime({{4, 2, 0}, {5, 3, 0}}));
    set.m_vAnimes.push_back(MakeAnime({{9, 1, 0}}));
    set.m_nFlyShift = 10;
    set.m_nBlockShift = 100;
    set.m_nInvincibleShift = 1000;
    data.BuildTables();
}

// The values StepAnimeQueue gives over `frames` drawn frames.
std::vector<int> Run(cCharaBase& chara, int frames, int frozen = 0)
{
    std::vector<int> values;
    for (int i = 0; i < frames; ++i)
        values.push_back(chara.StepAnimeQueue(frozen));
    return values;
}

// Frame numbers (1-based) of the first and last value v in a run, or {0, 0}.
std::pair<int, int> Span(const std::vector<int>& values, int v)
{
    int first = 0, last = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != v)
            continue;
        if (!first)
            first = static_cast<int>(i) + 1;
        last = static_cast<int>(i) + 1;
    }
    return {first, last};
}

// The hero with one running flow at pass 0 that carries `cue`.
cFlowInst& RunningFlowWithCue(cCharaBase& chara, const cAnimeCue& cue)
{
    GiveFlows(chara, {MakeFlow(TRIGGER_NONE, {MakeCommand(1, 10)})});
    cFlowInst& flow = chara.m_Flows[0];
    flow.m_bRunning = 1;
    flow.m_nFramesRun = 0;
    flow.m_Cues.clear();
    flow.m_Cues.push_back(cue);
    chara.m_AnimeQueue.clear();
    return flow;
}

cAnimeCue Cue(int skip, int length, int hold, int flag)
{
    cAnimeCue cue;
    cue.m_nStart = 0;
    cue.m_sAnime = 1;
    cue.m_sSkip = static_cast<int16_t>(skip);
    cue.m_sLength = static_cast<int16_t>(length);
    cue.m_sHold = static_cast<int16_t>(hold);
    cue.m_nFlag = flag;
    return cue;
}

} // namespace

TEST_CASE("the anime-queue choice: cued entries displace commanded ones, the late rule among reached marks")
{
    struct Spec {
        int cued, frames, paused;
    };
    struct Case {
        const char* name;
        std::vector<Spec> queue;
        int chosen;  // index in the queue, −1 for the basic animation
    };
    const Case cases[] = {
        {"empty: the basic animation", {}, -1},
        {"the front commanded entry", {{0, 0, 0}, {0, 0, 0}}, 0},
        {"a paused commanded entry is passed over", {{0, 0, 1}, {0, 0, 0}}, 1},
        {"every entry paused", {{0, 0, 1}, {1, 4, 1}}, -1},
        {"a cued entry displaces a commanded one", {{0, 0, 0}, {1, 5, 0}}, 1},
        {"a commanded entry after a cued one is not taken", {{1, 5, 0}, {0, 0, 0}}, 0},
        {"the cued entry nearest its mark", {{1, 10, 0}, {1, 3, 0}, {1, 7, 0}}, 1},
        {"a paused cued entry is passed over", {{1, 10, 0}, {1, 3, 1}}, 0},
        {"two reached marks: the second turns late on", {{1, -5, 0}, {1, -2, 0}}, 1},
        {"late: a mark reached later wins", {{1, -2, 0}, {1, -5, 0}, {1, -3, 0}}, 2},
        {"late: a mark reached earlier does not", {{1, -2, 0}, {1, -5, 0}, {1, -6, 0}}, 1},
        {"late: entries before their mark are passed over", {{1, 0, 0}, {1, 0, 0}, {1, 4, 0}}, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::list<cAnimeQueueEntry> queue;
        for (const Spec& s : c.queue) {
            queue.emplace_back();
            queue.back().m_bCued = s.cued;
            queue.back().m_nFramesToAction = s.frames;
            queue.back().m_bPaused = s.paused;
        }
        const cAnimeQueueEntry* chosen = ChooseAnimeEntry(queue);
        int index = -1, i = 0;
        for (const cAnimeQueueEntry& entry : queue) {
            if (&entry == chosen)
                index = i;
            ++i;
        }
        CHECK(index == c.chosen);
    }
}

TEST_CASE("the basic animation loops its slot; SetAnimeSet keeps the slot and does nothing unforced on the same set")
{
    cStageFixture stage(kCharaAnimeMap);
    cDatabaseFixture data;
    BuildAnimes(data);
    cHero& hero = stage.Hero();
    hero.m_AnimeQueue.clear();
    hero.SetAnimeSet(1, 1);
    CHECK(hero.m_Rec.m_sAnimeSet == 1);
    const std::vector<int> values = Run(hero, 31);
    // Times 2 and 3 tenths: the first value for 12 frames, the second for 18, then again.
    CHECK(Span(values, 5) == std::pair<int, int>{12, 29});
    CHECK(Span(values, 4).first == 1);
    CHECK(values[29] == 4);

    hero.m_BasicAnime.SetPattern(1, 1);
    g_Database.m_vAnimeSets[1].m_vAnimes[1] = MakeAnime({{8, 1, 0}});
    hero.SetAnimeSet(1, 0);  // the same set unforced: the old steps stay
    CHECK(hero.StepAnimeQueue(0) == 9);
    hero.SetAnimeSet(1, 1);  // forced: rebuilt, the slot kept
    CHECK(hero.m_BasicAnime.GetPattern() == 1);
    CHECK(hero.StepAnimeQueue(0) == 8);
    CHECK(Run(hero, 3, 1) == std::vector<int>{8, 8, 8});  // frozen: nothing moves
}

TEST_CASE("a cued animation holds its marked step for the command's time, unless a jump or a sword cued it")
{
    struct Case {
        const char* name;
        int skip, hold, flag;
        std::pair<int, int> first, marked;
    };
    const Case cases[] = {
        // Frames to action 30; the marked step shows from frame 30 for 6 + 59 = 65 frames.
        {"held 1.0 s", 0, 60, 1, {1, 29}, {30, 94}},
        {"a jump is not held", 0, 60, 0, {1, 29}, {30, 35}},
        {"a hold of 1 frame adds nothing", 0, 1, 1, {1, 29}, {30, 35}},
        {"ten frames skipped", 10, 60, 1, {1, 19}, {20, 84}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kCharaAnimeMap);
        cDatabaseFixture data;
        BuildAnimes(data);
        cHero& hero = stage.Hero();
        hero.SetAnimeSet(1, 1);
        RunningFlowWithCue(hero, Cue(c.skip, 30, c.hold, c.flag));
        hero.ScheduleAnimeCues();
        REQUIRE(hero.m_AnimeQueue.size() == 1);
        const cAnimeQueueEntry& entry = hero.m_AnimeQueue.front();
        CHECK(entry.m_bCued == 1);
        CHECK(entry.m_nFramesToAction == 30);
        CHECK(entry.m_nHold == c.hold);
        CHECK(entry.m_nFlowSerial == hero.m_Flows[0].m_nSerial);
        const std::vector<int> values = Run(hero, 100);
        CHECK(Span(values, 1) == c.first);
        CHECK(Span(values, 2) == c.marked);
        CHECK(hero.m_AnimeQueue.empty());  // removed at its end mark
        const int after = values[c.marked.second];
        CHECK((after == 4 || after == 5));  // the basic animation again
    }
}

TEST_CASE("cues are due only at their pass of a running, unpaused flow")
{
    cStageFixture stage(kCharaAnimeMap);
    cDatabaseFixture data;
    BuildAnimes(data);
    cHero& hero = stage.Hero();
    cFlowInst& flow = RunningFlowWithCue(hero, Cue(0, 30, 60, 1));
    flow.m_nFramesRun = 1;
    hero.ScheduleAnimeCues();
    CHECK(hero.m_AnimeQueue.empty());
    flow.m_nFramesRun = 0;
    flow.m_bPaused = 1;
    hero.ScheduleAnimeCues();
    CHECK(hero.m_AnimeQueue.empty());
    flow.m_bPaused = 0;
    flow.m_bRunning = 0;
    hero.ScheduleAnimeCues();
    CHECK(hero.m_AnimeQueue.empty());
}

TEST_CASE("pause, resume and removal by flow serial; the anime command goes in front")
{
    cStageFixture stage(kCharaAnimeMap);
    cDatabaseFixture data;
    BuildAnimes(data);
    cHero& hero = stage.Hero();
    hero.SetAnimeSet(1, 1);
    cFlowInst& flow = RunningFlowWithCue(hero, Cue(0, 10, 60, 1));
    hero.PlayAnime(2, 5);
    hero.ScheduleAnimeCues();
    const int serial = flow.m_nSerial;
    REQUIRE(hero.m_AnimeQueue.size() == 2);
    CHECK(hero.m_AnimeQueue.front().m_bCued == 0);
    CHECK(hero.m_AnimeQueue.front().m_nFlowSerial == 5);
    CHECK(hero.StepAnimeQueue(0) == 1);  // the cued entry shows

    // Frames to action 9 with hold 60: the command still runs, the entry waits.
    hero.PauseAnimeByFlow(serial);
    REQUIRE(hero.m_AnimeQueue.size() == 2);
    CHECK(hero.m_AnimeQueue.back().m_bPaused == 1);
    CHECK(Run(hero, 3) == std::vector<int>{7, 7, 7});  // the commanded entry shows meanwhile
    CHECK(hero.m_AnimeQueue.back().m_nFramesToAction == 9);  // a paused entry does not count
    hero.ResumeAnimeByFlow(serial);
    CHECK(hero.StepAnimeQueue(0) == 1);
    CHECK(hero.m_AnimeQueue.back().m_nFramesToAction == 8);

    // Once its command's time is over the pause removes the entry.
    hero.m_AnimeQueue.back().m_nFramesToAction = -70;
    hero.PauseAnimeByFlow(serial);
    REQUIRE(hero.m_AnimeQueue.size() == 1);
    hero.RemoveAnimeQueueByFlow(serial);  // other flows' entries stay
    CHECK(hero.m_AnimeQueue.size() == 1);
    hero.RemoveAnimeQueueByFlow(5);
    CHECK(hero.m_AnimeQueue.empty());
}

TEST_CASE("the graphic offset adds the set's shifts by state; no tint under DirectDraw")
{
    cStageFixture stage(kCharaAnimeMap);
    cDatabaseFixture data;
    BuildAnimes(data);
    cHero& hero = stage.Hero();
    hero.m_Rec.m_sAnimeSet = 1;
    hero.m_Rec.m_sFrameShift = 2;
    struct Case {
        int fly, block, invincible, expected;
    } cases[] = {{0, 0, 0, 2}, {1, 0, 0, 12}, {0, 1, 0, 102}, {1, 1, 1, 1112}, {0, 0, 1, 1002}};
    for (const Case& c : cases) {
        CAPTURE(c.expected);
        hero.m_Rec.m_cFly = static_cast<uint8_t>(c.fly);
        hero.m_Rec.m_bBlock = static_cast<uint8_t>(c.block);
        hero.m_Rec.m_cInvincible = static_cast<uint8_t>(c.invincible);
        hero.m_Rec.m_cInvincibleEffect = 3;
        cDrawFrame frame;
        frame.m_bTint = 1;
        CHECK(hero.CharaGraphicNumber(frame) == c.expected);
        CHECK(frame.m_bTint == 0);
    }
}
