// The code check: every message in the order it is found, the verdict of each edge of the
// language, and the texts that once read outside the token list or trapped in arithmetic.
#include "editor/flow/CodeSyntaxCheck.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
struct Outcome {
    int verdict;
    std::vector<std::string> messages;
};

Outcome Check(const std::string& text)
{
    Outcome outcome;
    CodeCheckContext context;
    context.m_report = [&outcome](const std::string& message) { outcome.messages.push_back(message); };
    outcome.verdict = CodeSyntaxCheck(text, context);
    return outcome;
}

std::string Constant(const std::string& token)
{
    return "定数 \"" + token + "\" が認識できません！";
}

std::string DivByZero(const std::string& text)
{
    return "0除算が行われました！(" + text + ")";
}

const std::string kRandArgs = "関数 rand の引数が不正です！";
const std::string kNoClose = "\")\"が見つかりません！";

struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> messages;  // none: the text passes
};
}

TEST_CASE("code check verdicts and messages")
{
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
        {"rest of a variable unexamined", "Cfoo = 1", {}},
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
        CHECK(outcome.messages == c.messages);
        CHECK(outcome.verdict == (c.messages.empty() ? 1 : 0));
    }
}

TEST_CASE("code check of texts that once trapped or read outside the tokens")
{
    const std::vector<Case> cases = {
        {"quotient of the smallest int by -1", "C1 = -2147483648 / -1", {Constant("2147483648")}},
        {"remainder of the smallest int by -1", "C1 = -2147483648 % -1", {}},
        {"sum beyond 32 bits", "C1 = 2147483647 + 1", {Constant("2147483648")}},
        {"difference beyond 32 bits", "C1 = -2147483647 - 2", {Constant("-2147483649")}},
        {"product beyond 32 bits", "C1 = 65536 * 65536", {Constant("4294967296")}},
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
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        for (int run = 0; run < 3; ++run) {
            Outcome outcome = Check(c.text);
            CHECK(outcome.messages == c.messages);
            CHECK(outcome.verdict == (c.messages.empty() ? 1 : 0));
        }
    }
}
