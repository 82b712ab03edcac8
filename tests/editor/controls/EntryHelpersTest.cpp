// The small helpers of the entry editors: stepping round a range, numbered name rows, change
// tables and 16-bit numbers written to a width.
#include "base/ValueHelpers.h"
#include "common/ValueFormat.h"
#include "editor/controls/ControlHandler.h"
#include "editor/controls/NumberedNames.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("StepValueWrap steps round the ends")
{
    // Each row gives value, step, low and high, then the result. A step past one end lands on the
    // other: 5 + 1 in 1..5 gives 1, and 1 - 1 gives 5. A range of one value returns that value.
    struct Case {
        int value, step, low, high, result;
    } cases[] = {
        {5, +1, 1, 5, 1}, {1, -1, 1, 5, 5}, {3, +1, 1, 5, 4}, {3, -1, 1, 5, 2}, {1, +1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.step);
        CHECK(StepValueWrap(c.value, c.step, c.low, c.high) == c.result);
    }
}

namespace {
// A record with nothing but a name, so the helpers under test compile only if they need no other
// field.
struct NamedEntry {
    std::string m_strName;
};
}

TEST_CASE("BuildNumberedNames names every record but record 0")
{
    // The leftover row shows that the call empties the vector even when there are no records to
    // list.
    cCheckedVector<std::string> rows(1, "stale");
    cCheckedVector<NamedEntry> records;
    BuildNumberedNames(rows, records);
    CHECK(rows.empty());
    records.push_back({"none"});
    BuildNumberedNames(rows, records);
    CHECK(rows.empty());
    // With "none" this makes 13 records and so 12 rows. Row r holds record r + 1, which is why
    // rows[11] reads "012 n12".
    for (int i = 1; i < 13; ++i)
        records.push_back({"n" + std::to_string(i)});
    BuildNumberedNames(rows, records);
    REQUIRE(rows.size() == 12);
    CHECK(rows[0] == "001 n1");
    CHECK(rows[11] == "012 n12");
    // Three digits are a minimum width: 1000 keeps all four.
    CHECK(NumberedNameRow(1000, "x") == "1000 x");
}

TEST_CASE("FillDatabaseNames: first text, first index, digits and offset")
{
    cCheckedVector<NamedEntry> anime;
    for (const char* name : {"none", "walk", "run"})
        anime.push_back({name});
    cCheckedVector<std::string> rows(1, "stale");
    // The first text takes the row of record 0, so "none" doesn't appear.
    FillDatabaseNames(rows, anime, "なし", 0, 2, 0);
    CHECK(rows == cCheckedVector<std::string>{"なし", "01 walk", "02 run"});
    FillDatabaseNames(rows, anime, nullptr, 1, 3, 0);
    CHECK(rows == cCheckedVector<std::string>{"001 walk", "002 run"});
    // The offset changes the written number, not the record chosen: "walk" is record 1 and is
    // written as 002.
    FillDatabaseNames(rows, anime, "BGMの停止", 0, 3, 1);
    CHECK(rows == cCheckedVector<std::string>{"BGMの停止", "002 walk", "003 run"});
    FillDatabaseNames(rows, anime, nullptr, 0, 2, 1);
    CHECK(rows == cCheckedVector<std::string>{"01 none", "02 walk", "03 run"});
    // A first index past the three records leaves no rows, not even the first text.
    FillDatabaseNames(rows, anime, "なし", 5, 2, 0);
    CHECK(rows.empty());
}

namespace {
struct Page {
    void OnCombo() { log += "combo "; }
    void OnButton() { log += "button "; }
    void OnValue() { log += "value "; }
    std::string log;
};

// Packs the words as WM_COMMAND does, code high and id low: Command(1021, 0x300) is 0x030003FD.
uintptr_t Command(unsigned id, unsigned code) { return uintptr_t(code) << 16 | id; }
}

TEST_CASE("a change-table entry matches its control's change notification only")
{
    // The type decides which code counts: type 2 takes 0x300 but not 0x400, and type 4 doesn't
    // match even code 0.
    struct Case {
        const char* name;
        int type;
        uintptr_t wParam;
        bool matches;
    } cases[] = {
        {"button click", 1, Command(1021, 0), true},
        {"check click", 5, Command(1021, 0), true},
        {"value edit EN_CHANGE", 2, Command(1021, 0x300), true},
        {"value edit EN_UPDATE", 2, Command(1021, 0x400), false},
        {"edit box EN_CHANGE", 3, Command(1021, 0x300), true},
        {"combo CBN_SELCHANGE", 7, Command(1021, 1), true},
        {"combo CBN_DROPDOWN", 7, Command(1021, 7), false},
        {"combo of another id", 7, Command(1022, 1), false},
        {"list LBN_SELCHANGE", 8, Command(1021, 1), true},
        {"picture", 4, Command(1021, 0), false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ControlHandler<Page> entry;
        entry.Init(c.type, 1021, &Page::OnCombo);
        CHECK(entry.Matches(c.wParam) == c.matches);
    }

    cCheckedVector<ControlHandler<Page>> table(3);
    table[0].Init(1, 1021, &Page::OnButton);
    table[1].Init(7, 1268, &Page::OnCombo);
    table[2].Init(2, 1036, &Page::OnValue);
    Page page;
    CHECK(RunControlHandler(page, table, Command(1268, 1)));
    CHECK_FALSE(RunControlHandler(page, table, Command(1268, 7)));
    // Runs the combo and value entries in table order and skips the button. The first "combo" in
    // the log comes from the matching command above.
    RunDataHandlers(page, table);
    CHECK(page.log == "combo combo value ");
}

TEST_CASE("FormatInt writes 16-bit values to a width")
{
    // The width leaves out the sign, which stands before the padding: -5 to 3 digits is "-  5".
    // Longer numbers aren't cut. -32768 is included because its magnitude doesn't fit a short.
    struct Case {
        short value;
        int digits, zeroPad, plusSign;
        const char* text;
    } cases[] = {
        {-5, 3, 0, 0, "-  5"}, {-5, 3, 1, 0, "-005"}, {7, 2, 1, 1, "+07"}, {0, 1, 0, 0, "0"},
        {32767, 3, 1, 0, "32767"}, {-32768, 0, 0, 0, "-32768"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        std::string out;
        FormatInt(out, c.value, c.digits, c.zeroPad, c.plusSign);
        CHECK(out == c.text);
    }
    // Zero counts as one digit, and a minus sign isn't counted.
    CHECK(CountDigits(short(0)) == 1);
    CHECK(CountDigits(short(-32767)) == 5);
    CHECK(CountDigits(short(999)) == 3);
}
