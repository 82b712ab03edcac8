// The status bar: the places of the shown items, the gauges with their low colour, the number
// texts and "∞" for infinite lives, read from the draw log.
#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"
#include "game/stage/StatusBar.h"
#include "records/EdStage.h"
#include "records/SystemData.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// One row describes one status role, and its position in the list is the role number.
struct ItemSpec {
    int show, symbol;
    const char* caption;
    int showNumber, digits;
};

// The System's status items and the play state's numbers, put back afterwards.
class cStatusItems {
public:
    // Both globals are copied in the initializer list, before the body overwrites the items. The
    // list must hold at least kStatusRoleCount rows, since it is indexed by role without a check.
    explicit cStatusItems(const std::vector<ItemSpec>& specs)
        : m_Saved(g_System.m_vStatusItems), m_Play(g_PlayState)
    {
        g_System.m_vStatusItems.assign(kStatusRoleCount, cEdSysStatusItem());
        for (int role = 0; role < kStatusRoleCount; ++role) {
            cEdSysStatusItem& item = g_System.m_vStatusItems[role];
            const ItemSpec& s = specs[role];
            item.m_bShow = s.show;
            item.m_bSymbol = s.symbol;
            item.m_strCaption = s.caption;
            item.m_bShowNumber = s.showNumber;
            item.m_nDigits = s.digits;
            // With a maximum of 100 HP this puts the change to the low colour at 33: the tests
            // below draw 90 in the normal row and 33 in the low one.
            item.m_nBarThreshold = 33;
            item.m_nBarUnit = 1;
        }
    }
    // The whole play state goes back, so a test may change score and lives freely while this
    // object lives.
    ~cStatusItems()
    {
        g_System.m_vStatusItems = m_Saved;
        g_PlayState = m_Play;
    }

private:
    cCheckedVector<cEdSysStatusItem> m_Saved;
    cPlayState m_Play;
};

// In role order: total score, score, HP, SP, lives. A score digit takes 16 pixels, so 8 digits
// make 128; a gauge takes 50.
const std::vector<ItemSpec> kItems = {
    {1, 0, "TOTAL", 0, 8}, {1, 1, "", 0, 6}, {1, 0, "HP", 1, 0}, {1, 1, "", 0, 0}, {1, 0, "x", 0, 2},
};

} // namespace

TEST_CASE("the items share the bar's free width evenly: label, then gauge or digits")
{
    cStatusItems items(kItems);
    // Widths 80 + 128, 16 + 96, 32 + 50, 16 + 50, 16 + 32 = 516; (638 − 516) / 6 = 20.
    std::vector<StatusBarPlace> places = LayOutStatusBar(g_System.m_vStatusItems);
    REQUIRE(places.size() == 5);
    // The first item starts at 1 + 20 = 21; each next one adds the item's width and one gap: 21 +
    // 208 + 20 = 249, 249 + 112 + 20 = 381, 381 + 82 + 20 = 483, 483 + 66 + 20 = 569. The division
    // drops its remainder, 122 / 6 giving 20.
    const int x[] = {21, 249, 381, 483, 569};
    const int label[] = {80, 16, 32, 16, 16};
    for (int k = 0; k < 5; ++k) {
        CAPTURE(k);
        CHECK(places[k].nRole == k);
        CHECK(places[k].nX == x[k]);
        CHECK(places[k].nLabelWidth == label[k]);
    }
    // Hidden items give up both their width and their gap, leaving three items between four gaps.
    // The places left keep their role numbers, so the third place is role 4.
    g_System.m_vStatusItems[1].m_bShow = 0;
    g_System.m_vStatusItems[3].m_bShow = 0;
    places = LayOutStatusBar(g_System.m_vStatusItems);
    REQUIRE(places.size() == 3);
    // 208 + 82 + 48 = 338; (638 − 338) / 4 = 75.
    CHECK(places[0].nX == 76);
    CHECK(places[1].nX == 76 + 208 + 75);
    CHECK(places[2].nRole == 4);
}

TEST_CASE("the status bar draws the picture, the numbers, the gauges in their colour rows and ∞")
{
    cStageFixture stage({"P."});
    cStatusItems items(kItems);
    g_PlayState.m_nTotalScore = 1234;
    g_PlayState.m_nScore = 56;
    g_PlayState.m_nLives = 3;
    cHero& hero = stage.Hero();
    hero.m_Rec.m_nHP = 100;
    hero.m_nHp = 90;
    hero.m_Rec.m_nSP = 0;  // no maximum: an empty bar
    // A current value above zero shows that the bar stays empty because of the missing maximum,
    // not because there is nothing to fill.
    hero.m_nSp = 5;

    // With the window switched off not even the batch pair is logged.
    g_StageLoadBuffer.m_bStatusWindow = 0;
    cDrawLog log;
    stage.Scene().DrawStatusBar(&BackBuffer);
    CHECK(log.Lines().empty());

    g_StageLoadBuffer.m_bStatusWindow = 1;
    stage.Scene().DrawStatusBar(&BackBuffer);
    // A caption and its digits go out as one text, while a symbol is a 16 pixel picture with the
    // digits after it, at 249 + 16 = 265. The HP gauge begins after its label at 381 + 32 = 413:
    // first the 50 pixel background, then the fill of 50 * 90 / 100 = 45. SP gets a background
    // alone, with no fill and no number.
    CHECK(log.Lines() == std::vector<std::string>{
                             "batch {",
                             "blt BB 0,0 640x20 <- S46 0,0 f0",
                             "text BB 21,3 F1 \"TOTAL1234\"",
                             "blt BB 249,2 16x16 <- S49 16,32 f1",
                             "text BB 265,3 F1 \"56\"",
                             "text BB 381,3 F1 \"HP\"",
                             "blt BB 413,2 50x16 <- S49 0,128 f1",
                             "blt BB 413,2 45x16 <- S49 0,144 f1",
                             "text BB 415,6 F0 \"90\"",
                             "blt BB 483,2 16x16 <- S49 48,32 f1",
                             "blt BB 499,2 50x16 <- S49 64,128 f1",
                             "text BB 569,3 F1 \"x3\"",
                             "batch }",
                         });

    // At a third of the maximum the bar takes the low row; infinite lives read "∞".
    hero.m_nHp = 33;
    g_PlayState.m_nLives = 999999;
    // The log gathers lines over several draws; clearing it makes the indexes below count from
    // this draw's opening batch line.
    log.Clear();
    stage.Scene().DrawStatusBar(&BackBuffer);
    const std::vector<std::string>& lines = log.Lines();
    CHECK(lines[7] == "blt BB 413,2 16x16 <- S49 0,160 f1");
    CHECK(lines[lines.size() - 2] == "text BB 569,3 F1 \"x∞\"");
    // With a symbol in place of the caption, the text must be the bare sign. The search includes
    // both quotes, so a leftover "x" would fail it.
    g_System.m_vStatusItems[4].m_bSymbol = 1;
    log.Clear();
    stage.Scene().DrawStatusBar(&BackBuffer);
    CHECK(log.Lines()[log.Lines().size() - 2].find("\"∞\"") != std::string::npos);
}
