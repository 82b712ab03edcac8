// The System-data helpers of the game's screens: menu widths and texts over the default texts,
// ranking column counts and cursor moves, and the HP and SP warning thresholds.
#include "records/SystemMenus.h"

#include "common/EditText.h"

#include <doctest/doctest.h>

#include <vector>

TEST_CASE("a text menu is centred on its widest text in characters")
{
    cEdSystem system;
    struct Case {
        const char* name;
        int centre, first, count, cursor, want;
    };
    // The result is the left edge: centre - (widest text + cursor column) * 16 / 2. For the pause
    // menu that is 320 - (6 + 1) * 8 = 264, and 320 - 6 * 8 = 272 without the cursor. It may be
    // negative: 4 characters around centre 0 give -32.
    const Case cases[] = {
        {"pause menu with the cursor column: 6 characters + 1, 112 dots", 320, 19, 3, 1, 264},
        {"pause menu without it: 96 dots", 320, 19, 3, 0, 272},
        {"no entry", 320, 19, 0, 0, 320},
        {"no entry but the cursor column", 320, 19, 0, 1, 312},
        {"a negative count measures nothing", 304, 10, -2, 0, 304},
        {"odd columns halve toward zero", 0, 22, 1, 0, -32},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(GetTextMenuWidth(system, c.centre, c.first, c.count, c.cursor) == c.want);
    }
    // Latin letters, digits and Japanese characters count one each, whatever number of bytes they
    // take.
    CHECK(CountChars("F3キーでランキングへ登録") == 13);
    // Counted are a, b, the CR and c, so 4 characters and a left edge of 100 - 32 = 68.
    system.m_vTexts.At(0) = "ab\r\nc";   // the CR counts, the line feed does not
    CHECK(GetTextMenuWidth(system, 100, 0, 1, 0) == 100 - 4 * 16 / 2);
}

TEST_CASE("a text menu is composed literally, with a blank column for the cursor")
{
    cEdSystem system;
    // Each entry ends with a line feed, the last one included.
    CHECK(ComposeTextMenu(system, 22, 2, 0) == "リトライ\nマップへ戻る\n");
    CHECK(ComposeTextMenu(system, 22, 2, 1) == " リトライ\n マップへ戻る\n");
    CHECK(ComposeTextMenu(system, 22, 0, 1).empty());
    // These would be conversions if the text were used as a printf format; they must come out
    // unchanged.
    system.m_vTexts.At(10) = "100%s %d %n";
    CHECK(ComposeTextMenu(system, 10, 1, 0) == "100%s %d %n\n");
}

TEST_CASE("enabled ranking columns are counted only with the ranking switch on")
{
    cEdSystem system;
    CHECK(system.CountEnabledEntries(kModeStory) == 5);
    CHECK(system.CountEnabledEntries(kModeChallenge) == 5);
    CHECK(system.CountEnabledEntries(kModeFree) == 5);
    CHECK(system.CountEnabledEntries(kModeTestPlay) == 0);
    // A reference into system, so the edits below are what CountEnabledEntries sees.
    cEdSysModeRule& rule = system.m_vModeRules.At(kModeStory);
    rule.m_bbColumns.assign(5, 0);
    rule.m_bbColumns[1] = 1;
    // Any nonzero byte enables a column, not just 1: columns 1 and 4 make the count 2.
    rule.m_bbColumns[4] = 7;
    CHECK(system.CountEnabledEntries(kModeStory) == 2);
    // The two columns stay enabled here; the switch alone brings the count to 0.
    rule.m_bRanking = 0;
    CHECK(system.CountEnabledEntries(kModeStory) == 0);
}

TEST_CASE("the ranking column cursor moves over the enabled columns only")
{
    cEdSystem system;
    cEdSysModeRule& rule = system.m_vModeRules.At(kModeStory);
    // Columns 0 and 3 are enabled, and a step counts enabled columns, not positions.
    rule.m_bbColumns = {1, 0, 0, 1, 0};
    struct Case {
        const char* name;
        int32_t from;
        int step;
        int32_t want;
    };
    // Two steps from 0 go to 3 and round to 0. Step 0 is for a cursor that may stand on a disabled
    // column: from 1 it passes 2 and stops at 3, while on 3 it stays.
    const Case cases[] = {
        {"forward to the next enabled", 0, 1, 3},
        {"forward wraps to the first", 3, 1, 0},
        {"backward wraps to the last", 0, -1, 3},
        {"two steps come back", 0, 2, 0},
        {"step 0 keeps an enabled column", 3, 0, 3},
        {"step 0 moves a disabled column forward", 1, 0, 3},
        {"step 0 wraps a disabled last column", 4, 0, 0},
        {"backward from a disabled column", 2, -1, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        int32_t column = c.from;
        NextEnabledEntry(system, column, kModeStory, c.step);
        CHECK(column == c.want);
    }
    // With nothing enabled there is no column to stop at: the call must still return, and leave
    // the cursor where it was.
    rule.m_bbColumns.assign(5, 0);
    int32_t column = 2;
    NextEnabledEntry(system, column, kModeStory, 1);
    CHECK(column == 2);
}

TEST_CASE("status thresholds by value and by percent")
{
    cEdSystem system;
    cEdSysStatusItem& hp = system.m_vStatusItems.At(kStatusHp);
    struct Case {
        const char* name;
        int32_t threshold, unit, value, maximum, want;
    };
    // Unit 0 compares the value itself, unit 1 its percentage of the maximum; reaching the
    // threshold already counts. 1 of 5 is 20 percent and warns at 25. 101 of 400 is 25.25 and does
    // not, though integer division would make it 25. With maximum 0 no warning is given: 0 / 0
    // compares false and 5 / 0 is above any threshold.
    const Case cases[] = {
        {"value 0 at threshold 0", 0, 0, 0, 100, 1},
        {"negative value", 0, 0, -5, 100, 1},
        {"value above", 0, 0, 1, 100, 0},
        {"25 percent of 100 at 25", 25, 1, 25, 100, 1},
        {"26 percent", 25, 1, 26, 100, 0},
        {"a fraction below", 25, 1, 1, 5, 1},
        {"a fraction above, not truncated", 25, 1, 101, 400, 0},
        {"0 / 0 is no number", 25, 1, 0, 0, 0},
        {"a positive value of maximum 0", 25, 1, 5, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        hp.m_nBarThreshold = c.threshold;
        hp.m_nBarUnit = c.unit;
        CHECK(TestStatusThreshold(system, kStatusHp, c.value, c.maximum) == c.want);
    }
}
