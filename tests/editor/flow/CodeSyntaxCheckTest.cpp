// The code check: every message in the order it is found, the verdict of each edge of the
// language, the texts that once read outside the token list or trapped in arithmetic, variable
// numbers and assignment ranges as the game has them, and messages in the user's own words.
#include "editor/flow/CodeSyntaxCheck.h"

#include <doctest/doctest.h>

#include <random>
#include <string>
#include <vector>

namespace {
// What one check gave: the verdict is 1 for an accepted text and 0 for a refused one, and the
// messages stand in the order they were reported.
struct Outcome {
    int verdict;
    std::vector<std::string> messages;
};

// Builds a new context for each text. The callback refers to the local `outcome`, so it may only
// be called while CodeSyntaxCheck runs.
Outcome Check(const std::string& text)
{
    Outcome outcome;
    CodeCheckContext context;
    context.m_report = [&outcome](const std::string& message) { outcome.messages.push_back(message); };
    outcome.verdict = CodeSyntaxCheck(text, context);
    return outcome;
}

// The message for a word that cannot be read as a value. The token is the word as the check sees
// it after groups are replaced: "(1)+2" is reported as "1+2".
std::string Constant(const std::string& token)
{
    return "定数 \"" + token + "\" が認識できません！";
}

// The text is the expression at the moment of the division, with known groups already replaced by
// their values: "10 / (5 - 5)" is reported as "10 / 0".
std::string DivByZero(const std::string& text)
{
    return "0除算が行われました！(" + text + ")";
}

// The whole word is quoted, including letters after the number, as in "C300x".
std::string VarRange(const std::string& word)
{
    return "変数 \"" + word + "\" の番号が範囲外です！";
}

const std::string kRandArgs = "関数 rand の引数が不正です！";
const std::string kNoClose = "\")\"が見つかりません！";

// One row of a table. The expected verdict is not stored but follows from the messages: 1 when
// there are none, otherwise 0.
struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> messages;  // none: the text passes
};
}

TEST_CASE("code check verdicts and messages")
{
    // Some rows depend on how a group's value returns to the text. In "100 / (2 * 3 + 4) - 10" the
    // group becomes 10, and 100 / 10 - 10 holds no division by zero. In "(abc) / (0)" the refused
    // group counts as 0, so the check goes on and reports "0 / 0" as a second message.
    const std::vector<Case> cases = {
        {"empty text", "", {}},
        {"rand with two arguments", "my.hp = rand(1, 6)", {}},
        {"rand with three arguments", "my.hp = rand(1,6,2)", {kRandArgs}},
        {"rand without arguments", "my.hp = rand()", {kRandArgs}},
        {"empty argument skipped", "my.hp = rand(1,,6)", {}},
        {"blank before the parenthesis makes a group", "rand (1,6)", {Constant("1,6"), Constant("rand")}},
        {"operator without blanks", "5-3", {Constant("5-3")}},
        {"operator with blanks", "5 - 3", {}},
        {"group value sticks to what follows", "(1)+2", {Constant("1+2")}},
        {"division by a zero group", "10 / (5 - 5)", {DivByZero("10 / 0")}},
        {"group follows the passes", "10 / (1 + 2 - 3)", {DivByZero("10 / 0")}},
        {"group standing for 10", "C1 = 100 / (2 * 3 + 4) - 10", {}},
        {"decimal point reads as an object", "my.hp = 1.5", {"オブジェクト \"1.\" が認識できません！"}},
        {"keywords are lower case", "HP = 1", {Constant("HP")}},
        {"variable by its first letter", "C99 = 3", {}},
        {"variable to variable", "S1 = C1", {}},
        {"objects not matched to properties", "sys.hp = 1", {}},
        {"no object", "hp = 1", {}},
        {"unclosed group", "((1)", {kNoClose}},
        {"two problems in one check", "(abc) / (0)", {Constant("abc"), DivByZero("0 / 0")}},
        {"other names are constants", "foo(3)", {Constant("foo(3)")}},
        {"remainder by zero", "C1 = 7 % 0", {DivByZero("C1 = 7 % 0")}},
        {"division by a variable is not judged", "C1 = 10 / C2", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Outcome outcome = Check(c.text);
        // Compares whole vectors, so a missing, extra or reordered message fails the row.
        CHECK(outcome.messages == c.messages);
        CHECK(outcome.verdict == (c.messages.empty() ? 1 : 0));
    }
}

TEST_CASE("code check of texts that once trapped or read outside the tokens")
{
    // Arithmetic wraps at 32 bits: 65536 * 65536 is 2^32 and becomes 0, and 2147483647 +
    // 2147483647 gives -2, so adding 2 makes a zero divisor. The smallest int divided by -1 has no
    // 32-bit quotient and is refused with the division message, while its remainder passes. A rand
    // used as a divisor counts as the value of its range nearest 0: rand(1, 2) - 1 is judged as 1
    // - 1. A range spanning all 2^32 ints is refused; one value fewer passes.
    const std::vector<Case> cases = {
        {"quotient of the smallest int by -1", "C1 = -2147483648 / -1", {DivByZero("C1 = -2147483648 / -1")}},
        {"remainder of the smallest int by -1", "C1 = -2147483648 % -1", {}},
        {"sum beyond 32 bits wraps", "C1 = 2147483647 + 1", {}},
        {"difference beyond 32 bits wraps", "C1 = -2147483647 - 2", {}},
        {"product beyond 32 bits wraps", "C1 = 65536 * 65536", {}},
        {"a wrapped product of 0 divides by 0", "C1 = 1 / (65536 * 65536)", {DivByZero("C1 = 1 / 0")}},
        {"a wrapped sum is the game's", "C1 = 1 / (2147483647 + 2147483647 + 2)", {DivByZero("C1 = 1 / 0")}},
        {"number beyond 32 bits", "C1 = 2147483648", {Constant("2147483648")}},
        {"smallest int as a number", "C1 = -2147483648", {}},
        {"rand over the whole int range", "C1 = rand(-2147483648, 2147483647)", {kRandArgs}},
        {"rand over all but one int", "C1 = rand(-2147483648, 2147483646)", {}},
        {"rand range holding 0 as divisor", "C1 = 10 / rand(0, 1)", {DivByZero("C1 = 10 / 0")}},
        {"rand range reversed holding 0", "C1 = 10 / rand(1, -1)", {DivByZero("C1 = 10 / 0")}},
        {"rand range above 0", "C1 = 10 / rand(1, 6)", {}},
        {"rand range below 0", "C1 = 10 / rand(-3, -1)", {}},
        {"rand nearest 0 inside a group", "C1 = 10 / (rand(1, 2) - 1)", {DivByZero("C1 = 10 / 0")}},
        {"leading operator", "= 1", {Constant("=")}},
        {"trailing operator", "C1 =", {Constant("=")}},
        {"operator after operator", "C1 = + 1", {Constant("+")}},
        {"lone operator", "*", {Constant("*")}},
        {"assignment to a number", "1 = 2", {Constant("1")}},
        {"assignment to a group's value", "(C1 = 5) = 3", {Constant("5")}},
        {"chained assignment", "C1 = C2 = 3", {Constant("C1 = C2")}},
        {"assignment inside a group", "C2 = (C1 = 5) + 1", {}},
        {"operands without operator", "1 2 + 3", {}},
        {"quotient by -1", "C1 = 1 / ((7 / -1) + 7)", {DivByZero("C1 = 1 / 0")}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Each text is checked three times and must give the same result, so an outcome that
        // varies between calls, or depends on the call before, fails here.
        for (int run = 0; run < 3; ++run) {
            Outcome outcome = Check(c.text);
            CHECK(outcome.messages == c.messages);
            CHECK(outcome.verdict == (c.messages.empty() ? 1 : 0));
        }
    }
}

TEST_CASE("code check of variable numbers: the ends of each list, as the game reads the number")
{
    // The number is read from the digits after the first letter up to the first other byte:
    // "C12abc" is 12 and passes, "Cfoo" is 0 and passes, "C300x" is 300 and is refused. Accepted
    // numbers end at 255. One too large for 32 bits is refused too, not wrapped into the list.
    const std::vector<Case> cases = {
        {"first common variable", "C0 = 1", {}},
        {"last common variable", "C255 = 1", {}},
        {"common variable past the list", "C256 = 1", {VarRange("C256")}},
        {"negative number", "C-1 = 1", {VarRange("C-1")}},
        {"first stage variable", "S1 = 1", {}},
        {"last stage variable", "S255 = 1", {}},
        {"stage variable past the list", "S256 = 1", {VarRange("S256")}},
        {"read past the list", "C1 = S256", {VarRange("S256")}},
        {"number beyond 32 bits", "C99999999999 = 1", {VarRange("C99999999999")}},
        {"letters after the group read as 0", "Cfoo = 1", {}},
        {"digits up to the first other byte", "C12abc = 1", {}},
        {"digits then more", "C300x = 1", {VarRange("C300x")}},
        {"inside a group", "C1 = (S300 + 1) * 2", {VarRange("S300")}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Outcome outcome = Check(c.text);
        CHECK(outcome.messages == c.messages);
        CHECK(outcome.verdict == (c.messages.empty() ? 1 : 0));
    }
}

TEST_CASE("code check of assignments: the value clamped to the game's range of the field")
{
    // An assignment in a group yields the clamped value, and the rows make that visible by
    // subtracting the limit to get a zero divisor. For z = 9 the value is 7, and 7 - 7 is 0; z = 6
    // stays 6, so the divisor is -1 and passes. hp is clamped only from below: -5 becomes 0, but
    // 500 is not taken as exactly 500 because the maximum is unknown, so hp - 500 is not judged to
    // be zero.
    const std::vector<Case> cases = {
        {"z ends at 7", "10 / ((z = 9) - 7)", {DivByZero("10 / 0")}},
        {"z inside its range", "10 / ((z = 6) - 7)", {}},
        {"cid ends at 99", "10 / ((cid = 300) - 99)", {DivByZero("10 / 0")}},
        {"imp starts at -20", "10 / ((imp = -30) + 20)", {DivByZero("10 / 0")}},
        {"mhp starts at 1", "10 / ((mhp = -4) - 1)", {DivByZero("10 / 0")}},
        {"time ends at 999", "10 / ((sys.time = 5000) - 999)", {DivByZero("10 / 0")}},
        {"scrly starts at -480", "10 / ((scrly = -500) + 480)", {DivByZero("10 / 0")}},
        {"a variable ends at 999999", "10 / ((C1 = 2000000) - 999999)", {DivByZero("10 / 0")}},
        {"hp below 0 is 0", "10 / (hp = -5)", {DivByZero("10 / 0")}},
        {"hp above 0 ends at the maximum, not known here", "10 / ((hp = 500) - 500)", {}},
        {"lives judged as finite", "10 / ((life = 200) - 99)", {DivByZero("10 / 0")}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Outcome outcome = Check(c.text);
        CHECK(outcome.messages == c.messages);
        CHECK(outcome.verdict == (c.messages.empty() ? 1 : 0));
    }
}

TEST_CASE("code check messages quote unknown values in the user's words, never an internal byte")
{
    // A group whose value depends on a variable has no number to put in its place, so messages
    // quote it as typed, parentheses included: "(C1)+2" stays whole, where "(1)+2" would be
    // reported as "1+2".
    const std::vector<Case> cases = {
        {"division of a group", "(C1 + 1) / 0", {DivByZero("(C1 + 1) / 0")}},
        {"a group inside a group", "10 / ((C1) - 0) / 0", {DivByZero("10 / ((C1) - 0) / 0")}},
        {"nested groups", "((C1) + 1) / 0", {DivByZero("((C1) + 1) / 0")}},
        {"rand over an unknown bound", "rand(C1, 2) / 0", {DivByZero("rand(C1, 2) / 0")}},
        {"group stuck to what follows", "(C1)+2", {Constant("(C1)+2")}},
        {"group before a dot", "(C1).hp = 1", {"オブジェクト \"(C1).\" が認識できません！"}},
        {"assignment to an unknown group", "(C1 = C2) = 3", {Constant("(C1 = C2)")}},
        {"two groups in one word", "(C1)(C2) = 1", {Constant("(C1)(C2)")}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Outcome outcome = Check(c.text);
        CHECK(outcome.messages == c.messages);
        // Each row here expects a message, so the verdict is a plain 0.
        CHECK(outcome.verdict == 0);
    }

    // Any text: no message holds a byte the user did not type.
    const char* const pieces[] = {"(", ")", " ", " ", "C1", "S2", "hp", "z", "rand(", ",", "=", "+", "/", "0", "1",
                                  ".", "my.", "abc"};
    // The fixed seed makes the 5000 texts the same on each run, so a failure can be repeated.
    std::mt19937 random(20261215);
    // Each text joins 0 to 15 pieces, so empty texts, unbalanced parentheses and operators without
    // operands all occur. Verdicts are not compared, only the bytes of the messages.
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 16);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        // Looping over a member of the returned temporary is valid: the loop's reference keeps the
        // whole Outcome alive until it ends.
        for (const std::string& message : Check(text).messages) {
            CAPTURE(text);
            // Neither byte occurs in the pieces, so finding one in a message means it came from
            // the check itself.
            CHECK(message.find('\x01') == std::string::npos);
            CHECK(message.find('\x02') == std::string::npos);
        }
    }
}
