// Row texts of conditions and key conditions: the examples of every kind, the subject and
// variable names they take from the editor, and stored codes that no table holds.
#include "editor/flow/CondRowTexts.h"
#include "tests/editor/flow/ValInfoFixture.h"
#include "records/FlowNames.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
// Builds conditions field by field, renders each to its row text and compares the whole string
// with the expected one. Fixture owns the name lists and hands out a CondTextNames that only
// points at them, so it has to outlive the names taken from it. Text and the key condition test
// both render into a string that already holds something, so a renderer that appended to the
// caller's text instead of replacing it would fail. The case name is captured before each check,
// so a failure in a loop tells which row broke.
cCheckedVector<std::string> Subjects(std::vector<std::string> names)
{
    cCheckedVector<std::string> list;
    for (const std::string& name : names)
        list.push_back(name);
    return list;
}

// Entry 0 of both variable lists is unnamed, so index 1 is the first real name and shows as 「001
// abc」 or 「001 st1」.
struct Fixture {
    cCheckedVector<cEdValInfo> common = Names({"", "abc", "def"});
    cCheckedVector<cEdValInfo> stage = Names({"", "st1"});
    cCheckedVector<std::string> self = Subjects({"自分", "ターゲット", "システム"});
    cCheckedVector<std::string> hero = Subjects({"主人公", "ターゲット", "システム"});
    // A null list is allowed here and stands for a condition shown without a sheet.
    CondTextNames Under(cCheckedVector<std::string>* subjects)
    {
        CondTextNames names;
        names.m_pSubjects = subjects;
        names.m_pCommonVars = &common;
        names.m_pStageVars = &stage;
        return names;
    }
};

// Fields a case does not set keep the defaults of cEdCond, and the expected texts count on them:
// subject 0, compare 0 (である) and value 0.
cEdCond Cond(int kind)
{
    cEdCond c;
    c.m_cKind = uint8_t(kind);
    return c;
}

std::string Text(const cEdCond& c, const CondTextNames& names)
{
    std::string text = "left over";
    RenderCondText(text, c, names);
    return text;
}
}

TEST_CASE("condition rows of every kind")
{
    Fixture f;
    CondTextNames self = f.Under(&f.self);
    struct Case {
        const char* name;
        cEdCond cond;
        const char* text;
    };
    std::vector<Case> cases;
    // Takes the condition by value, so c can be reused. Each case starts again from Cond(), or
    // fields of the previous one would leak into its text.
    auto add = [&](const char* name, cEdCond c, const char* text) { cases.push_back({name, c, text}); };

    cEdCond c = Cond(1);
    c.m_sVarIndex = 1, c.m_nValue = 10, c.m_cOp = 2;
    add("common variable", c, "コモン変数条件 ： 「001 abc」 が 10 以上");
    c = Cond(2);
    c.m_sVarIndex = 1, c.m_nValue = -3, c.m_cOp = 1;
    add("stage variable, negative number", c, "ステージ変数条件 ： 「001 st1」 が -3 でない");
    c = Cond(3);
    // Character variables take no name from the editor: the number is shown unpadded and the name
    // is built from it, so 8 gives 「8 キャラ変数-8」.
    c.m_sVarIndex = 8, c.m_nValue = 0, c.m_cOp = 5;
    add("character variable", c, "キャラ変数条件 ： キャラ変数 「8 キャラ変数-8」が 0 より下");
    c = Cond(4);
    c.m_cIndex = 1, c.m_nValue = 50, c.m_bPercent = 1, c.m_cOp = 3;
    add("own HP in percent", c, "ステータス条件 ： 自分 の HP が 50% 以下");
    c = Cond(4);
    // Subject 2 is the system, whose statuses stand alone: 時間 が, with no subject and no の before
    // it.
    c.m_cSubject = 2, c.m_cIndex = 0, c.m_nValue = 100, c.m_cOp = 2;
    add("system status has no の", c, "ステータス条件 ： 時間 が 100 以上");
    c = Cond(4);
    // Status 0 of a character means the variable in m_sVarIndex, here 3. Right kind 1 shows the
    // random bounds 3～9 in place of m_nValue.
    c.m_cSubject = 1, c.m_cIndex = 0, c.m_sVarIndex = 3, c.m_cRightKind = 1, c.m_nRandomMin = 3, c.m_nRandomMax = 9;
    add("character variable against a random range", c, "ステータス条件 ： ターゲット の 「3 キャラ変数-3」 が 3～9 である");
    c = Cond(4);
    c.m_cLeftKind = 1, c.m_cLeftScope = 0, c.m_sVarIndex = 2, c.m_cRightKind = 2, c.m_cRightSubject = 0,
    c.m_cRightIndex = 3, c.m_cOp = 4;
    add("variable against a status", c, "ステータス条件 ： 「002 def」が 自分 の 最大HP より上");
    c = Cond(4);
    // Both sides use index 1 but different scopes, so mixing up the two lists would swap st1 and
    // abc and fail.
    c.m_cLeftKind = 1, c.m_cLeftScope = 1, c.m_sVarIndex = 1, c.m_cRightKind = 3, c.m_cRightScope = 0,
    c.m_sRightVarIndex = 1;
    add("stage variable against a common one", c, "ステータス条件 ： 「001 st1」が 「001 abc」 である");
    c = Cond(4);
    c.m_cRightKind = 2, c.m_cRightSubject = 2, c.m_cRightIndex = 4, c.m_cIndex = 2;
    add("system status on the right", c, "ステータス条件 ： 自分 の SP が 残り人数 である");
    c = Cond(5);
    // The meaning of a state value depends on the state: 1 is しない for 巨大化, but an ON choice for 飛行
    // in the next case.
    c.m_cIndex = 5, c.m_sVarIndex = 1;
    add("giant value 1 is しない", c, "ステータス条件2 ： 自分 の 巨大化 が しない である");
    c = Cond(5);
    c.m_cIndex = 3, c.m_sVarIndex = 1, c.m_cOp = 1;
    add("flying value 1", c, "ステータス条件2 ： 自分 の 飛行 が ON (ブロックをすり抜ける) でない");
    c = Cond(5);
    c.m_cSubject = 2, c.m_cIndex = 1, c.m_sVarIndex = 1;
    add("scroll state", c, "ステータス条件2 ： 縦スクロール が オートスクロール である");
    c = Cond(6);
    // Flag rows have compare words of their own: 1 reads でないなら here, not でない as in the other
    // kinds.
    c.m_cSubject = 1, c.m_cIndex = 3, c.m_cOp = 1;
    add("flag condition", c, "ステータス条件3 ： ターゲット が 画面内にいる でないなら");
    c = Cond(7);
    // Subject 0 of a distance is 主人公 even though the names passed in call subject 0 自分, so this
    // row does not use the sheet's subjects.
    c.m_nValue = 5;
    add("distance", c, "距離条件 ： 主人公 が 横 5 以内");
    // Kind 0 gives an empty row, while an unknown kind such as 9 gives ？ in the test of stored
    // codes.
    add("no kind", Cond(0), "");

    for (const Case& k : cases) {
        CAPTURE(k.name);
        CHECK(Text(k.cond, self) == k.text);
    }
}

TEST_CASE("subject 0 names the sheet's owner: 自分 under a character sheet, 主人公 under a block sheet")
{
    Fixture f;
    cEdCond c = Cond(4);
    c.m_cIndex = 1, c.m_nValue = 50, c.m_bPercent = 1, c.m_cOp = 3;
    CHECK(Text(c, f.Under(&f.self)) == "ステータス条件 ： 自分 の HP が 50% 以下");
    CHECK(Text(c, f.Under(&f.hero)) == "ステータス条件 ： 主人公 の HP が 50% 以下");
    // No sheet: no subjects, and nothing is read past the empty list.
    CHECK(Text(c, f.Under(nullptr)) == "ステータス条件 ： ？ の HP が 50% 以下");
}

TEST_CASE("stored codes outside every table show ？")
{
    Fixture f;
    CondTextNames names = f.Under(&f.self);
    struct Case {
        const char* name;
        cEdCond cond;
        const char* text;
    };
    std::vector<Case> cases;
    cEdCond c = Cond(9);
    cases.push_back({"kind", c, "？"});
    c = Cond(1);
    // The list ends at index 2, so 7 keeps its number and only the name becomes ？. Character
    // variable 0 below loses its number as well.
    c.m_sVarIndex = 7, c.m_cOp = 6;
    cases.push_back({"variable past the names, compare past the table", c, "コモン変数条件 ： 「007 ？」 が 0 ？"});
    c = Cond(3);
    c.m_sVarIndex = 0;
    cases.push_back({"character variable 0", c, "キャラ変数条件 ： キャラ変数 「？」が 0 である"});
    c = Cond(4);
    c.m_cIndex = 40, c.m_cRightKind = 2, c.m_cRightSubject = 1, c.m_cRightIndex = 200;
    cases.push_back({"statuses", c, "ステータス条件 ： 自分 の ？ が ターゲット の ？ である"});
    c = Cond(4);
    // Unknown operand kinds leave both sides out, yet the compare word is still written.
    c.m_cLeftKind = 5, c.m_cRightKind = 9;
    cases.push_back({"operand kinds append nothing", c, "ステータス条件 ： である"});
    c = Cond(5);
    // 巨大化 starts at value 1, so 0 must not be taken as an index into its names.
    c.m_cIndex = 5, c.m_sVarIndex = 0;
    cases.push_back({"state value below its minimum", c, "ステータス条件2 ： 自分 の 巨大化 が ？ である"});
    c = Cond(6);
    c.m_cSubject = 9, c.m_cIndex = 9, c.m_cOp = 9;
    cases.push_back({"flag condition", c, "ステータス条件3 ： ？ が ？ ？"});
    c = Cond(7);
    c.m_cSubject = 2, c.m_cAxis = 7, c.m_cOp = 2;
    cases.push_back({"distance", c, "距離条件 ： ？ が ？ 0 ？"});
    for (const Case& k : cases) {
        CAPTURE(k.name);
        CHECK(Text(k.cond, names) == k.text);
    }
}

TEST_CASE("key condition rows")
{
    struct Case {
        const char* name;
        std::vector<int> pressed;
        std::vector<int> released;
        // With endless set neither bound is used: min 5 and max 3 still give 1～∞. Judge picks the
        // joiner, which appears only between two shown keys.
        int endless, min, max, judge;
        const char* text;
    } cases[] = {
        {"two keys, all must hold", {KEY_LEFT, KEY_BUTTON1}, {}, 0, 1, 10, 0, "1～10 ： ← + Z "},
        {"any direction, endless", {KEY_ANY_DIR}, {}, 1, 5, 3, 1, "1～∞ ： 方向 "},
        {"judge 1 joins with ･", {KEY_UP, KEY_DOWN, KEY_BUTTON1 + 7}, {}, 0, 2, 4, 1, "2～4 ： ↑ ･ ↓ ･ F "},
        {"judge 2 joins with /", {KEY_DIR_NEUTRAL, KEY_ACTION_NEUTRAL}, {}, 0, 1, 1, 2, "1～1 ： 方n / アn "},
        {"all keys --: the time alone", {}, {}, 0, 3, 7, 0, "3～7 ： "},
        {"released keys are not shown", {}, {KEY_LEFT, KEY_BUTTON1}, 1, 0, 0, 2, "1～∞ ： "},
        {"a judge past the table", {KEY_LEFT, KEY_RIGHT}, {}, 0, 1, 2, 7, "1～2 ： ← ？ → "},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdKeyCond k;
        for (int slot : c.pressed)
            k.m_vKeys[std::size_t(slot)] = 1;
        // 2 marks a slot as released, which the row leaves out; only slots holding 1 are listed.
        for (int slot : c.released)
            k.m_vKeys[std::size_t(slot)] = 2;
        k.m_bHoldUnbounded = uint8_t(c.endless);
        k.m_sHoldMin = int16_t(c.min);
        k.m_sHoldMax = int16_t(c.max);
        k.m_cCombine = uint8_t(c.judge);
        std::string text = "a caller's text";
        RenderKeyCondRow(text, k);
        CHECK(text == c.text);
    }
}
