// Stage grids: pitch, resizing with the contents kept in place, the one-player rule, a new
// stage's settings and the copy of settings.
#include "tests/records/StageFixture.h"

#include <utility>

namespace {

// Marks every occupied test cell by its old position: block graphic = 100 + x, frame = y.
void MarkBlocks(cEdStage& stage)
{
    for (int y = 0; y < stage.m_nHeight; ++y)
        for (int x = 0; x < stage.m_nWidth; ++x) {
            cEdBlock& block = stage.m_vBlockLayer[static_cast<size_t>(stage.CellIndex(x, y))];
            // The 100 keeps column 0 from being stored as graphic 0, which OldPosition takes for
            // an empty cell. Cell (3, 4) gets graphic 103 and frame 4.
            block.m_sGraphic = static_cast<int16_t>(100 + x);
            block.m_sFrame = static_cast<int16_t>(y);
        }
}

// Undoes MarkBlocks: tells which old cell the block now at (x, y) came from, or {-1, -1} when the
// cell is empty.
std::pair<int, int> OldPosition(cEdStage& stage, int x, int y)
{
    const cEdBlock& block = stage.m_vBlockLayer[static_cast<size_t>(stage.CellIndex(x, y))];
    if (block.m_sGraphic == 0)
        return {-1, -1};
    return {block.m_sGraphic - 100, block.m_sFrame};
}

// Lists the players in row order, top row first. A cell counts as a player when it has a graphic
// and its operation is 0; an empty cell never counts, whatever its operation.
std::vector<std::pair<int, int>> Players(cEdStage& stage)
{
    std::vector<std::pair<int, int>> players;
    for (int y = 0; y < stage.m_nHeight; ++y)
        for (int x = 0; x < stage.m_nWidth; ++x) {
            const cEdChara& chara = stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(x, y))];
            if (chara.m_sGraphic != 0 && chara.m_cOperation == 0)
                players.push_back({x, y});
        }
    return players;
}

} // namespace

TEST_CASE("the pitch is the smallest power of two not below the width")
{
    // Each row is width, pitch and shift, with pitch = 1 << shift. A width of 32 keeps pitch 32,
    // while 33 needs 64.
    const int32_t cases[][3] = {{1, 1, 0}, {2, 2, 1}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {512, 512, 9}};
    for (const auto& c : cases) {
        int32_t pitch = 0;
        int32_t shift = 0;
        CalcPitch(c[0], pitch, shift);
        CHECK(pitch == c[1]);
        CHECK(shift == c[2]);
    }
}

TEST_CASE_FIXTURE(StageFixture, "a new stage has the new-stage settings")
{
    cEdStage stage;
    CHECK(stage.m_nWidth == 20);
    CHECK(stage.m_nHeight == 15);
    CHECK(stage.m_nWidthDots == 640);
    CHECK(stage.m_nHeightDots == 480);
    CHECK(stage.m_nPitch == 32);
    // The layer has pitch * height cells, so each row carries 32 - 20 = 12 padding cells beyond
    // the width.
    CHECK(stage.m_vBlockLayer.size() == 32 * 15);
    CHECK(stage.m_vValInfos.size() == kStageVarCount);
    REQUIRE(stage.m_vBacks.size() == 1);
    CHECK(stage.m_vBacks[0].m_bUseColor == 1);
    CHECK(stage.m_vBacks[0].m_nColor == 16);
    CHECK(stage.m_vBlockPalette.size() == 1);
    CHECK(stage.m_nFrameRate == 60);
    CHECK(stage.m_dGravity == doctest::Approx(0.4));
    CHECK(stage.m_nEnemyVsShotW == 30);
    CHECK(stage.m_nHeroSameCharaGuard == 30);
    CHECK(stage.m_VanishRules[4].m_nBottom == 10);
    CHECK(stage.m_VanishRules[3].m_bTop == 1);
    CHECK(stage.m_VanishRules[0].m_bLeft == 0);
    CHECK(!stage.HasPlayer());
}

TEST_CASE_FIXTURE(StageFixture, "resizing keeps cells in place on the side that does not grow")
{
    struct Case {
        const char* what;
        int width, height, growLeft, growUp;
        int x, y;          // a new cell
        int oldX, oldY;    // the old cell it holds, or -1 for empty
    };
    // growLeft and growUp move the change to the left or top side. Going from 20 to 10 columns on
    // the left drops old columns 0 to 9, so new (0, 2) holds old (10, 2). Going from 20 to 30
    // shifts everything right by 10, so new (10, 0) holds old (0, 0) and column 9 is empty. Three
    // rows added on top put old (5, 0) at (5, 3).
    const Case cases[] = {
        {"one column more on the right", 21, 15, 0, 0, 3, 4, 3, 4},
        {"the new column is empty", 21, 15, 0, 0, 20, 4, -1, -1},
        {"narrower from the left", 10, 15, 1, 0, 0, 2, 10, 2},
        {"narrower from the left, last column", 10, 15, 1, 0, 9, 2, 19, 2},
        {"wider to the left", 30, 15, 1, 0, 10, 0, 0, 0},
        {"wider to the left, new columns empty", 30, 15, 1, 0, 9, 0, -1, -1},
        {"taller upwards", 20, 18, 0, 1, 5, 3, 5, 0},
        {"shorter from the top", 20, 12, 0, 1, 5, 0, 5, 3},
        {"shorter from the bottom", 20, 12, 0, 0, 5, 11, 5, 11},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        cEdStage stage;
        MarkBlocks(stage);
        REQUIRE(stage.SetSize(c.width, c.height, c.growLeft, c.growUp));
        CHECK(stage.m_nWidth == c.width);
        CHECK(stage.m_nHeightDots == c.height * 32);
        // The pitch follows the width, so a new width can change a cell's index even when its
        // coordinates stay the same.
        CHECK(stage.m_vBlockLayer.size() == static_cast<size_t>(stage.m_nPitch * c.height));
        CHECK(OldPosition(stage, c.x, c.y) == std::make_pair(c.oldX, c.oldY));
    }
}

TEST_CASE_FIXTURE(StageFixture, "SetSize refuses a zero size and changes nothing")
{
    cEdStage stage;
    MarkBlocks(stage);
    CHECK(stage.SetSize(0, 15, 0, 0) == 0);
    CHECK(stage.SetSize(20, 0, 0, 0) == 0);
    CHECK(stage.SetSize(-3, 15, 0, 0) == 0);
    // 512 is the largest width; 513 is refused just like zero and negative sizes.
    CHECK(stage.SetSize(513, 15, 0, 0) == 0);
    CHECK(stage.m_nWidth == 20);
    // The last cell still holds its own mark, so none of the four refused calls moved or cut the
    // contents.
    CHECK(OldPosition(stage, 19, 14) == std::make_pair(19, 14));
}

TEST_CASE_FIXTURE(StageFixture, "a resize that drops the player puts it in the nearest free cell")
{
    // Free cells at equal distance are taken in row order.
    SUBCASE("cut on the right: next to where it stood, nothing overwritten")
    {
        cEdStage stage;
        stage.m_vBlockLayer[0].m_sGraphic = 1;
        stage.m_vCharaLayer[0] = CharaWith(9, 1);
        stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(9, 3))] = CharaWith(8, 1);
        stage.PlaceChara(15, 3, CharaWith(2, 0));
        REQUIRE(stage.SetSize(10, 15, 0, 0));
        // The lost player at (15, 3) is first brought to the nearest column, which gives (9, 3),
        // but that cell is taken. Diagonal neighbours count as no farther than straight ones, so
        // the first of the surrounding cells in row order is (8, 2), ahead of (9, 2).
        CHECK(Players(stage) == std::vector<std::pair<int, int>>{{8, 2}});
        CHECK(stage.m_vCharaLayer[0].m_sGraphic == 9);
        CHECK(stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(9, 3))].m_sGraphic == 8);
    }
    SUBCASE("cut on the left: the player at the left edge survives")
    {
        cEdStage stage;
        stage.m_vBlockLayer[0].m_sGraphic = 1;
        stage.PlaceChara(2, 5, CharaWith(2, 0));
        REQUIRE(stage.SetSize(10, 15, 1, 0));
        // Cutting ten columns on the left would move the player to column 2 - 10 = -8; the nearest
        // cell inside is (0, 5), and it is free.
        CHECK(Players(stage) == std::vector<std::pair<int, int>>{{0, 5}});
    }
    SUBCASE("cut at the top")
    {
        cEdStage stage;
        stage.m_vBlockLayer[0].m_sGraphic = 1;
        stage.PlaceChara(4, 1, CharaWith(2, 0));
        REQUIRE(stage.SetSize(20, 12, 0, 1));
        // Three rows go at the top, so row 1 would become -2 and the player lands in row 0 of its
        // own column.
        CHECK(Players(stage) == std::vector<std::pair<int, int>>{{4, 0}});
    }
    SUBCASE("a player that stays inside simply moves with its cells")
    {
        cEdStage stage;
        stage.m_vBlockLayer[0].m_sGraphic = 1;
        stage.PlaceChara(4, 1, CharaWith(2, 0));
        REQUIRE(stage.SetSize(25, 15, 1, 0));
        // Five new columns on the left turn x = 4 into 9.
        CHECK(Players(stage) == std::vector<std::pair<int, int>>{{9, 1}});
    }
}

TEST_CASE_FIXTURE(StageFixture, "a stage holds one player")
{
    cEdStage stage;
    // The name marks palette entry 0, so a cell filled from that entry can be recognised. doctest
    // runs the test case again from the top for each subcase, so each one starts with a fresh
    // stage.
    stage.m_vCharaPalette[0].m_strName = "entry 0";

    SUBCASE("placing a player elsewhere empties the old player's cell")
    {
        stage.PlaceChara(3, 3, CharaWith(2, 0));
        stage.PlaceChara(6, 1, CharaWith(5, 0));
        CHECK(Players(stage) == std::vector<std::pair<int, int>>{{6, 1}});
        // An emptied cell is not merely blanked: it takes the contents of palette entry 0.
        CHECK(stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(3, 3))].m_strName == "entry 0");
    }
    SUBCASE("a computer character placed on the player moves the player to the first empty cell")
    {
        stage.m_vCharaLayer[0] = CharaWith(9, 1);
        stage.PlaceChara(3, 3, CharaWith(2, 0));
        stage.PlaceChara(3, 3, CharaWith(7, 1));
        // Cell (0, 0) is occupied, so the first empty cell in row order is (1, 0). Unlike a
        // resize, this does not look for the cell nearest to the player's old place.
        CHECK(Players(stage) == std::vector<std::pair<int, int>>{{1, 0}});
        CHECK(stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(3, 3))].m_sGraphic == 7);
        CHECK(stage.m_vCharaLayer[0].m_sGraphic == 9);
    }
    SUBCASE("a player placed on the player replaces it and changes nothing else")
    {
        stage.m_vCharaLayer[0] = CharaWith(9, 1);
        stage.PlaceChara(3, 3, CharaWith(2, 0));
        // The snapshot is taken after the first player is placed, so the loop below sees only what
        // the second PlaceChara changed. It compares the padding cells too.
        cEdStage before = stage;
        stage.PlaceChara(3, 3, CharaWith(4, 0));
        CHECK(stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(3, 3))].m_sGraphic == 4);
        for (size_t i = 0; i < stage.m_vCharaLayer.size(); ++i)
            if (i != static_cast<size_t>(stage.CellIndex(3, 3)))
                CHECK(Equals(stage.m_vCharaLayer[i], before.m_vCharaLayer[i]));
    }
    SUBCASE("a placed character never inherits its operation")
    {
        cEdChara chara = CharaWith(2, 1);
        FillFlags(chara.m_bbInherit, 1);
        stage.PlaceChara(2, 2, chara);
        const cEdChara& placed = stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(2, 2))];
        // All flags were set to 1 before placing. Only index 1, the one for the operation, must
        // come out cleared; index 0 shows that the others are not simply wiped.
        CHECK(placed.m_bbInherit[1] == 0);
        CHECK(placed.m_bbInherit[0] == 1);
    }
    SUBCASE("RemoveExtraPlayers keeps the last player in row order")
    {
        // The cells are written directly because PlaceChara would remove the earlier player each
        // time. In row order they are (5, 1), (2, 3) and (7, 3), so the last one stays.
        for (auto [x, y] : {std::pair<int, int>{5, 1}, {2, 3}, {7, 3}})
            stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(x, y))] = CharaWith(2, 0);
        stage.RemoveExtraPlayers();
        CHECK(Players(stage) == std::vector<std::pair<int, int>>{{7, 3}});
        const cEdChara& cleared = stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(5, 1))];
        CHECK(cleared.m_sGraphic == 0);
        // Operation 1 keeps the cleared cell from counting as a player if it is given a graphic
        // later.
        CHECK(cleared.m_cOperation == 1);
    }
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(StageFixture, "CopySettings takes the settings and, with clear, empties layers and palettes")
{
    cEdStage source;
    source.m_strName = "source";
    REQUIRE(source.SetSize(40, 20, 0, 0));
    source.m_vBacks.resize(3);
    source.m_VanishRules[1].m_nTop = 4;
    source.m_vRankingColumns[2] = 0;
    cEdStage target;
    target.CopySettings(source, 1);
    CHECK(target.m_strName == "source");
    CHECK(target.m_nWidth == 40);
    CHECK(target.m_vBacks.size() == 3);
    CHECK(target.m_VanishRules[1].m_nTop == 4);
    CHECK(target.m_vRankingColumns[2] == 0);
    // After a clearing copy the size says 40 × 20 but the layers have no cells, so they must be
    // sized before any CellIndex result is used on them.
    CHECK(target.m_vBlockLayer.empty());
    CHECK(target.m_vCharaPalette.empty());
    cEdStage keeps;
    keeps.CopySettings(source, 0);
    // Without clear, the layer keeps its old 480 cells even though the source is 40 × 20:
    // CopySettings does not resize layers to the copied size.
    CHECK(keeps.m_vBlockLayer.size() == 32 * 15);
}
