// One frame of play through its update passes, in a stage set up by itself from a loaded stage:
// the hero whom the left edge of an automatically scrolling view presses against a wall dies on
// the frame the gap closes, in the place he had before the squeeze and without that frame drawn;
// where the view stops at the end of its range with room left, he is only pushed along.
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/PlayState.h"
#include "records/SystemData.h"
#include "tests/game/stage/LoadedStageFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/GameTestHooks.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Six rows of `width` cells: ground under all, the hero on column 0 of the row above it, and a
// wall of blocks from the top down to the ground on `wallColumn`.
std::vector<std::string> WallMap(int width, int wallColumn)
{
    std::vector<std::string> rows(6, std::string(static_cast<std::size_t>(width), '.'));
    rows[4][0] = 'P';
    for (int row = 0; row < 5; ++row)
        rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(wallColumn)] = '#';
    rows[5] = std::string(static_cast<std::size_t>(width), '#');
    return rows;
}

// The stage of the map as a loaded stage file leaves it, one update pass a frame, scrolling to the
// right by itself at a dot a frame (オートスクロール速度 10), the hero's body 16 dots wide in the
// middle of his cell; set up by the stage's own set-up and played in its play state. The records
// that the set-up and the play change come back after.
class cScrollingStage {
public:
    explicit cScrollingStage(const std::vector<std::string>& rows)
        : m_SavedLoad(g_StageLoadBuffer), m_SavedStage(g_Stage), m_SavedPlay(g_PlayState),
          m_nSavedRate(g_nFrameRate), m_nSavedReplayKeys(g_System.m_bReplayKeys)
    {
        g_System.m_bReplayKeys = 0;
        cEdStage& stage = FillLoadBuffer(rows, 1, PlainChara);
        stage.m_nScrollTypeX = 1;
        stage.m_nAutoScrollX = 10;
        stage.m_nHeroWalkBlockW = 16;
        stage.m_nHeroWalkBlockH = 24;
        stage.m_nHeroWalkBlockPos = 1;  // standing on the cell's bottom
        g_Stage.CopySettings(stage, 1);
        m_Run.scene->m_nState = 2;
        m_bBuilt = m_Run.scene->SetStage(0, 1) == 1;
    }
    ~cScrollingStage()
    {
        g_StageLoadBuffer = m_SavedLoad;
        g_Stage = m_SavedStage;
        g_PlayState = m_SavedPlay;
        g_nFrameRate = m_nSavedRate;
        g_System.m_bReplayKeys = m_nSavedReplayKeys;
    }
    cScrollingStage(const cScrollingStage&) = delete;
    cScrollingStage& operator=(const cScrollingStage&) = delete;

    StageScene& Scene() { return *m_Run.scene; }
    bool Built() const { return m_bBuilt; }
    const cRequestRecorder& Requests() const { return m_Requests; }

private:
    cEdStage m_SavedLoad, m_SavedStage;
    cPlayState m_SavedPlay;
    int m_nSavedRate, m_nSavedReplayKeys;
    cFakeKeys m_Keys;
    cRequestRecorder m_Requests;
    cRunningStage m_Run;
    bool m_bBuilt = false;
};

} // namespace

// The view starts at the stage's left edge (the hero is too near it to be centred) and moves a dot
// in each frame's pass before the hero moves. His body covers dots 8 to 23 of his cell (x 328.5 in
// the grid); from the frame on which the view's left edge passes his left dot (frame 9) it holds
// him at its edge, his right dot at 320 + frame + 15. On the frame that dot reaches the wall's first
// dot, 320 + 32 × wall column, the wall pushes him back into the edge: frame 32 × wall column − 15.
TEST_CASE("the hero pressed between the scrolling view's left edge and a wall dies on the frame the gap closes")
{
    struct Case {
        std::string name;
        int width, wallColumn;
        int deathFrame;  // 0: he lives
    };
    const Case cases[] = {
        {"a wall in the next cell: crushed on frame 17", 30, 1, 17},
        {"a wall a cell further: crushed a cell later, on frame 49", 30, 2, 49},
        {"the view stops at the end of its range (x 352, frame 32) a cell before the wall: he lives", 21, 2, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cScrollingStage stage(WallMap(c.width, c.wallColumn));
        REQUIRE(stage.Built());
        StageScene& scene = stage.Scene();
        const cHero& hero = Player[0];
        REQUIRE(scene.m_ScrollX.m_dPos == 320);
        REQUIRE(hero.m_dX == 328.5);
        cDrawLog log;
        int deathFrame = 0;
        bool drawnBefore = false;
        for (int frame = 1; frame <= 80 && deathFrame == 0; ++frame) {
            drawnBefore = !log.Lines().empty();
            log.Clear();
            scene.StatePlay();
            if (hero.m_bDead)
                deathFrame = frame;
        }
        CHECK(deathFrame == c.deathFrame);
        const std::vector<int> sounds = stage.Requests().Sounds();
        CHECK(std::count(sounds.begin(), sounds.end(), 8) == (c.deathFrame ? 1 : 0));
        if (c.deathFrame) {
            // The frame of the death ends before the drawing; the one before it was drawn.
            CHECK(log.Lines().empty());
            CHECK(drawnBefore);
            // He is left where the pass before put him, at the view's edge of that frame.
            CHECK(hero.m_dX == 320 + c.deathFrame - 1);
        } else {
            CHECK(scene.m_ScrollX.m_dPos == 352);
            CHECK(hero.m_dX == 352);
            CHECK(hero.m_dRight < 320 + 32 * c.wallColumn);
        }
    }
}
