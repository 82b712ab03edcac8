// The code evaluator over plain fields: values and passes, the rewriting of parentheses and
// calls, each error text, the inputs that once trapped or read outside the token list, and a
// seeded random corpus that must run through without a fault (the host build runs it under
// AddressSanitizer and UndefinedBehaviorSanitizer).
#include "game/flow/CodeEval.h"
#include "tests/game/flow/CodeEvalHost.h"

#include <doctest/doctest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the evaluator from two sides: Value parses an expression and requires a clear error flag,
// while RunCodeText runs a text as the command would and returns 1 or 0. The effects are read from
// the fields of a cFakeCodeHost and the reports from its message list. The string helpers that
// follow build the expected messages, so a changed wording is corrected in one place. Where a test
// keeps one host for several texts, the values carry over and the order of the lines matters; the
// tables use a new host for each row.
int Value(const std::string& text, cFakeCodeHost& host)
{
    cCodeRun run(host);
    const int v = ParseCode(text, run);
    CHECK_MESSAGE(!run.m_bError, text);
    return v;
}

const std::string kNoClose = "\")\"が見つかりません！";
const std::string kRandArgs = "関数 rand の引数が不正です！";
const std::string kObjectSetup = "オブジェクトの設定エラー!";
const std::string kOperator = "演算子のエラー（未定義？）";

// The message quotes the operation as written. With an empty text the result is just the fixed
// part, which the length check further down uses.
std::string Division(const std::string& text)
{
    return "0除算が行われました！(" + text + ")";
}

// Takes the whole word with its letter, such as "C-1", and quotes it unchanged.
std::string VarRange(const std::string& word)
{
    return "変数 \"" + word + "\" の番号が範囲外です！";
}

// The dot is added here, so the name is given without it.
std::string UnknownObject(const std::string& name)
{
    return "オブジェクト \"" + name + ".\" が認識できません！";
}

}  // namespace

TEST_CASE("values: passes, left to right, tokens split by blanks only")
{
    struct Case {
        const char* text;
        int expected;
    };
    // Equal operators go from the left: 10 - 3 - 2 is 7 - 2 = 5. Division cuts toward zero and a
    // remainder takes the sign of its left side, so -7 % 2 is -1. 65536 * 65536 is 2 to the 32nd,
    // which wraps to 0. The smallest int % -1 is undefined in C++, so the evaluator needs its own
    // answer of 0. The rand rows have equal bounds, so their result does not hang on the draw.
    const Case cases[] = {
        {"1 + 2 + 3", 6},
        {"2 * 3 + 1", 7},
        {"10 - 3 - 2", 5},
        {"7 / 2", 3},
        {"-7 % 2", -1},
        {"1+2", 1},                  // one token: its leading number
        {"foo(3)", 0},               // no function of that name: the text stays and reads as 0
        {"", 0},
        {"   ", 0},
        {"(2 * 3 + 4)", 10},
        {"2 * (3 + 4)", 14},
        {"rand(4,4) * 2", 8},
        {"rand((1 + 1),2)", 2},
        {"99999999999", INT_MAX},    // held to the int range
        {"-99999999999", INT_MIN},
        {"2147483647 + 1", INT_MIN},  // sums, differences and products wrap in 32 bits
        {"-2147483648 - 1", INT_MAX},
        {"65536 * 65536", 0},
        {"-2147483648 % -1", 0},
        {"7 / -1", -7},
        {"abc", 0},
        {"\t5", 0},                  // a tab is part of the token
        {"1 2 + 3", 5},              // two operands in a row: the sum of the last two
        {"4 5", 5},                  // no operator: the last token made
    };
    for (const Case& c : cases) {
        cFakeCodeHost host;
        CHECK_MESSAGE(Value(c.text, host) == c.expected, c.text);
        CHECK(host.m_Messages.empty());
    }
}

TEST_CASE("assignments: clamped to the field's range and width, values read when the token is made")
{
    // One host for the whole test: C1, C2 and hp keep what earlier lines stored.
    cFakeCodeHost host;
    host.m_Common[2] = 9;
    CHECK(RunCodeText("C1 = 2000000", host) == 1);
    CHECK(host.m_Common[1] == 999999);
    CHECK(RunCodeText("cid = 300", host) == 1);
    CHECK(host.m_My.m_cId == 99);
    // In eight bits -300 would become -44, so -20 shows the clamp coming before the store.
    CHECK(RunCodeText("imp = -300", host) == 1);
    CHECK(host.m_My.m_cImpact == -20);
    CHECK(RunCodeText("mark = 500", host) == 1);
    CHECK(host.m_My.m_sMark == 119);
    // 50 + 80 = 130 is held to the maximum of 100.
    CHECK(RunCodeText("hp = hp + 80", host) == 1);
    CHECK(host.m_My.m_nHp == 100);  // 最大HP read when the token was made
    // The group stores 5 in C1 and leaves 5 as its value, so C2 becomes 5 + 1 = 6.
    CHECK(RunCodeText("C2 = (C1 = 5) + 1", host) == 1);
    CHECK(host.m_Common[1] == 5);
    CHECK(host.m_Common[2] == 6);
    CHECK(RunCodeText("C3 = C2 + (C2 = 1)", host) == 1);  // the group runs first: C2 reads 1
    CHECK(host.m_Common[3] == 2);
    // The word after the ignored prefix is read from the running character, whose hp is 100 since
    // the line above. The same prefix at the start of a text is an error.
    CHECK(RunCodeText("C1 = xx.hp", host) == 1);          // an unknown prefix after a token is ignored
    CHECK(host.m_Common[1] == 100);
    host.m_Target.m_Vars[3] = 5000;
    CHECK(RunCodeText("sys.time = tg.v3", host) == 1);
    CHECK(host.m_nTime == 999);
    CHECK(RunCodeText("pl.v8 = S7 - 4", host) == 1);
    CHECK(host.m_Hero.m_Vars[8] == -4);
    host.m_Stage[255] = 3;
    CHECK(RunCodeText("C255 = S255 + 4", host) == 1);  // the last of each list
    CHECK(host.m_Common[255] == 7);
    CHECK(RunCodeText("z = 9", host) == 1);
    CHECK(host.m_My.m_cZ == 7);
    CHECK(host.m_Messages.empty());
}

TEST_CASE("rand: either order of bounds, the stage's generator, and the whole int range")
{
    cFakeCodeHost host;
    // 300 draws from a fixed seed give the same sets on every run. Comparing whole sets shows that
    // both bounds can come up and nothing beyond them does.
    std::set<int> seen, swapped;
    for (int i = 0; i < 300; ++i) {
        seen.insert(Value("rand(0,5)", host));
        swapped.insert(Value("rand(5,0)", host));
    }
    CHECK(seen == std::set<int>{0, 1, 2, 3, 4, 5});
    CHECK(swapped == seen);

    cFakeCodeHost replay, again;
    // Two new hosts have the same seed, so both sums use the same two draws.
    CHECK(Value("rand(1,1000) + rand(1,1000)", replay) == Value("rand(1,1000) + rand(1,1000)", again));

    // One less than every int still has a width: the smaller bound plus the draw.
    cFakeCodeHost wide;
    // A second generator with the host's seed predicts the draw. The span of 4294967295 values is
    // larger than any draw, so the draw is added to the lower bound unchanged.
    cStageRandom expected;
    expected.Seed(1);
    CHECK(Value("rand(-2147483648,2147483646)", wide) == INT_MIN + expected.Next());
}

TEST_CASE("failures: their messages, the error flag, and what they leave assigned")
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> messages;
    };
    // The span of every int, 2 to the 32nd, no longer fits in 32 bits, so rand refuses it. The
    // smallest int by -1 is reported like a division by 0, because 2147483648 is no int. A group
    // is replaced by its number, which is why (C1) = 3 has nothing to assign to. In 1.5 the text
    // before the dot is taken for an object name. The row with two failures shows that the second
    // group still runs after the first has failed.
    const std::vector<Case> cases = {
        {"rand with one argument", "rand(1)", {kRandArgs}},
        {"rand with three arguments", "rand(1,2,3)", {kRandArgs}},
        {"rand over every int", "C1 = rand(-2147483648,2147483647)", {kRandArgs}},
        {"unknown object first", "xx.hp = 1", {UnknownObject("xx")}},
        {"decimal point", "1.5", {UnknownObject("1")}},
        {"division by 0", "5 / 0", {Division("5 / 0")}},
        {"remainder by 0", "5 % 0", {Division("5 % 0")}},
        {"smallest int by -1", "-2147483648 / -1", {Division("-2147483648 / -1")}},
        {"no closing parenthesis", "((1)", {kNoClose}},
        {"no closing parenthesis of a call", "rand(1,2", {kNoClose}},
        {"chained assignment", "C1 = C2 = 3", {kObjectSetup}},
        {"assignment to a number", "5 = 3", {kObjectSetup}},
        {"assignment to a group", "(C1) = 3", {kObjectSetup}},
        {"operator at the end", "1 +", {kOperator}},
        {"operator at the start", "+ 1", {kOperator}},
        {"operator alone", "=", {kOperator}},
        {"two operators", "1 + * 2", {kOperator}},
        {"two failures in one text", "(rand(1)) + (3 / 0)", {kRandArgs, Division("3 / 0")}},
        {"common variable past the list", "C256 = 1", {VarRange("C256")}},
        {"stage variable past the list", "S256 = 1", {VarRange("S256")}},
        {"negative variable number", "C-1 = 1", {VarRange("C-1")}},
        {"number beyond the int range", "C99999999999 = 1", {VarRange("C99999999999")}},
        {"read past the list", "C1 = S256", {VarRange("S256")}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cFakeCodeHost host;
        CHECK(RunCodeText(c.text, host) == 0);
        CHECK(host.m_Messages == c.messages);
        // The evaluator must refuse a bad number before it asks the host to bind it, so the host
        // counts none.
        CHECK(host.m_nOutsideIndexes == 0);
        CHECK(host.m_Common[0] == 0);
        // C1 = C2 = 3 does carry out its first assignment, but C2 is 0 in a new host, so C1 stays
        // 0 in that row too.
        CHECK(host.m_Common[1] == 0);
    }
}

TEST_CASE("a failure inside a group gives 0 to the rest, whose assignments still happen")
{
    cFakeCodeHost host;
    // The failed group counts as 0, so C1 gets 0 + 1 = 1 although the run reports failure.
    CHECK(RunCodeText("C1 = (4 / 0) + 1", host) == 0);
    CHECK(host.m_Messages == std::vector<std::string>{Division("4 / 0")});
    CHECK(host.m_Common[1] == 1);

    cFakeCodeHost chained;
    // A 7 in C2 makes the first assignment visible. From the left, C1 = C2 stores 7 and leaves a
    // plain 7, and 7 = 3 then fails without touching C2.
    chained.m_Common[2] = 7;
    CHECK(RunCodeText("C1 = C2 = 3", chained) == 0);
    CHECK(chained.m_Common[1] == 7);  // the first assignment stays
    CHECK(chained.m_Common[2] == 7);
}

TEST_CASE("tg without a target fails without a message and changes nothing")
{
    cFakeCodeHost host;
    host.m_bHasTarget = false;
    // A text that does not use tg runs as usual; its 4 shows below that C1 = tg.hp stored nothing.
    CHECK(RunCodeText("C1 = 4", host) == 1);
    CHECK(RunCodeText("tg.hp = 0", host) == 0);
    CHECK(RunCodeText("C1 = tg.hp", host) == 0);
    CHECK(host.m_Common[1] == 4);
    // The one assignment counted is C1 = 4; neither text with tg reached a store.
    CHECK(host.m_nAssignments == 1);
    CHECK(host.m_Messages.empty());
}

TEST_CASE("long texts and deep nesting are refused, and messages stay bounded")
{
    cFakeCodeHost host;
    const std::string longText(6000, '1');
    CHECK(RunCodeText(longText, host) == 0);
    // One byte over the limit fails, and the next line, exactly at the limit, passes. The leading
    // blanks make length the only difference.
    CHECK(RunCodeText(std::string(kCodeTextMax, ' ') + "1", host) == 0);
    CHECK(RunCodeText(std::string(kCodeTextMax - 1, ' ') + "1", host) == 1);

    // Each "(v1) " of 5 bytes becomes "-999999 " of 8: within the limit before, over it after.
    host.m_My.m_Vars[1] = -999999;
    std::string growing;
    for (int i = 0; i < 1000; ++i)
        growing += "(v1) ";
    CHECK(RunCodeText(growing, host) == 0);
    // These refusals leave no message; the result 0 is the only sign.
    CHECK(host.m_Messages.empty());

    // Nesting beyond the limit is refused before it can use up the stack.
    const int depth = kCodeDepthMax + 10;
    CHECK(RunCodeText(std::string(depth, '(') + "1" + std::string(depth, ')'), host) == 0);
    // Fifty levels stay within the limit, so ordinary nesting still works.
    CHECK(RunCodeText(std::string(50, '(') + "1" + std::string(50, ')'), host) == 1);
    CHECK(host.m_Messages.empty());

    // A real error inside a long text of two-byte characters: the text is short enough to run, but
    // too long to be quoted whole.
    std::string wide = "1 / 0";
    for (int i = 0; i < 1000; ++i)
        wide += " + \x82\xA0";  // a double-byte character
    CHECK(RunCodeText(wide, host) == 0);
    REQUIRE(host.m_Messages.size() == 1);
    const std::string& message = host.m_Messages[0];
    // Only the quoted part is limited; the fixed wording comes on top, and the closing parenthesis
    // must survive the cut.
    CHECK(message.size() <= Division("").size() + kCodeMessageArgMax);
    CHECK(message.rfind(")") == message.size() - 1);
    // The text has 3 bytes. A limit of 2 would split the last character, so the whole character
    // goes; a limit of 3 keeps it.
    CHECK(BoundedCodeText("a\x82\xA0", 2) == "a");  // never half a character
    CHECK(BoundedCodeText("a\x82\xA0", 3) == "a\x82\xA0");
}

TEST_CASE("a seeded random corpus runs without a fault, and a reported failure always gives 0")
{
    // Fragments rather than single letters, so that random texts often form real words and calls.
    // The blank is listed three times because only blanks part the tokens. The single bytes \x82
    // and \xA0 are halves of a two-byte character.
    const char* const pieces[] = {
        "=", "+", "-", "*", "/", "%", "(", ")", ",", " ", " ", " ", ".", "rand(", "rand", "my.", "tg.", "pl.",
        "sys.", "xx.", "C", "S", "C1", "S255", "S256", "C-5", "C99999999999", "hp", "sp", "mhp", "msp", "cid", "z",
        "mark", "sight", "power", "imp", "def", "impd", "stop", "getsc", "v1", "v8", "time", "scrlx", "life",
        "0", "1", "-1", "7", "2147483647", "-2147483648", "99999999999", "\x82", "\xA0", "\t", "\n",
    };
    const int pieceCount = sizeof(pieces) / sizeof(pieces[0]);
    cStageRandom corpus;
    // A fixed seed makes the texts the same on every run, so a failing one can be found again.
    corpus.Seed(20261214);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        // From 0 to 23 pieces, so empty texts occur too.
        const int length = corpus.Next() % 24;
        for (int i = 0; i < length; ++i)
            text += pieces[corpus.Next() % pieceCount];
        cFakeCodeHost host;
        host.m_bHasTarget = corpus.Next() % 2;
        const int result = RunCodeText(text, host);
        // Checked in one direction only: a result of 0 without a message is allowed, as with a
        // missing target.
        if (!host.m_Messages.empty())
            CHECK_MESSAGE(result == 0, text);
        // Holds for failed runs as well: no text may lead the evaluator to bind a variable outside
        // its list.
        CHECK_MESSAGE(host.m_nOutsideIndexes == 0, text);
    }
}
