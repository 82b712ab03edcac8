// The editor's code check against the game's evaluator over one corpus: a text the check accepts
// runs in the game without an error message, a text the game rejects with a message the check
// rejects too, the texts both define give the same messages, and every keyword reads the same.
// Variable numbers and property ranges are among them: the game never indexes outside a list.
#include "editor/flow/CodeSyntaxCheck.h"
#include "game/flow/CodeEval.h"
#include "records/CodeKeywords.h"
#include "tests/game/flow/CodeEvalHost.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

struct Verdicts {
    int check;
    std::vector<std::string> checkMessages;
    int game;
    std::vector<std::string> gameMessages;
    int outsideIndexes;  // list indexes outside a variable list that the game reached
};

// The game runs with a target and with every variable and property away from 0, so that only
// what the text itself says can divide by 0.
Verdicts Judge(const std::string& text)
{
    Verdicts v;
    CodeCheckContext context;
    context.m_report = [&v](const std::string& message) { v.checkMessages.push_back(message); };
    v.check = CodeSyntaxCheck(text, context);
    cFakeCodeHost host;
    for (int32_t& var : host.m_Common)
        var = 3;
    for (int32_t& var : host.m_Stage)
        var = 3;
    for (cFakeCodeChara* c : {&host.m_My, &host.m_Target, &host.m_Hero}) {
        for (int32_t& var : c->m_Vars)
            var = 2;
        c->m_cId = c->m_cZ = c->m_cSight = c->m_cImpactResist = 1;
        c->m_sMark = c->m_sStop = 1;
        c->m_nPower = c->m_nDefence = c->m_nScore = c->m_cImpact = 1;
    }
    host.m_nScrollX = host.m_nScrollY = host.m_nScore = 1;
    v.game = RunCodeText(text, host);
    v.gameMessages = host.m_Messages;
    v.outsideIndexes = host.m_nOutsideIndexes;
    return v;
}

const char* const kCorpus[] = {
    // The edge cases of the check.
    "", "my.hp = rand(1, 6)", "my.hp = rand(1,6,2)", "my.hp = rand()", "my.hp = rand(1,,6)", "rand (1,6)", "5-3",
    "5 - 3", "(1)+2", "10 / (5 - 5)", "10 / (1 + 2 - 3)", "C1 = 100 / (2 * 3 + 4) - 10", "my.hp = 1.5", "HP = 1",
    "C99 = 3", "S1 = C1", "Cfoo = 1", "sys.hp = 1", "hp = 1", "((1)", "(abc) / (0)", "foo(3)", "C1 = 7 % 0",
    "C1 = 10 / C2",
    // The edge cases of the evaluator.
    "hp = hp + 10", "1 + 2 + 3", "2 * 3 + 1", "10 - 3 - 2", "7 / 2", "-7 % 2", "1+2", "C5 = rand(0,5)",
    "rand(5,0)", "rand(1)", "C1 = 2000000", "cid = 300", "life = 5", "tg.hp = 0", "mhp = 50", "xx.hp = 1",
    "C1 = xx.hp", "C2 = (C1 = 5) + 1", "C1 = (4 / 0) + 1", "sys.time = tg.v3",
    // The inputs of the mends on either side.
    "C1 = -2147483648 / -1", "C1 = -2147483648 % -1", "C1 = 2147483647 + 1", "C1 = -2147483647 - 2",
    "C1 = 65536 * 65536", "C1 = 2147483648", "C1 = -2147483648", "C1 = rand(-2147483648, 2147483647)",
    "C1 = rand(-2147483648, 2147483646)", "C1 = 10 / rand(0, 1)", "C1 = 10 / rand(1, 6)", "= 1", "C1 =",
    "C1 = + 1", "*", "1 = 2", "(C1 = 5) = 3", "C1 = C2 = 3", "1 2 + 3", "C1 = 5 %", "% 5",
    // Variable numbers at and past the ends of their lists, and the ranges of the properties.
    "C256 = 1", "S256 = 1", "C-1 = 1", "C1 = S256", "C99999999999 = 1", "C255 = 1", "S255 = 1", "C0 = 1",
    "S0 = C255", "10 / ((z = 9) - 7)", "10 / ((z = 6) - 6)", "10 / ((cid = 300) - 99)", "10 / ((imp = -30) + 20)",
    "10 / ((mark = 500) - 119)", "10 / ((sight = 50) - 40)", "10 / ((impd = 21) - 20)", "10 / ((stop = 201) - 200)",
    "10 / ((mhp = 0) - 1)", "10 / (def = -1)", "10 / ((sys.time = 5000) - 999)", "10 / ((scrlx = -500) + 480)",
    "10 / (hp = -5)", "10 / (sp = 0)", "10 / (hp = 5)", "10 / (life = 0)", "10 / ((score = 1000000) - 999999)",
    "(C1 + 1) / 0", "(C1)+2", "rand(C1, 2) / 0",
};

}  // namespace

TEST_CASE("over the corpus the check is never more lenient than the game")
{
    for (const char* text : kCorpus) {
        CAPTURE(text);
        const Verdicts v = Judge(text);
        if (v.check == 1) {
            CHECK(v.game == 1);
            CHECK(v.gameMessages.empty());
        }
        if (!v.gameMessages.empty())
            CHECK(v.check == 0);
        CHECK(v.outsideIndexes == 0);
    }
    const std::string longText(6000, '1');
    CHECK(Judge(longText).game == 0);
}

TEST_CASE("texts whose messages both define give the same messages in the same order")
{
    const char* const texts[] = {
        "rand(1)", "my.hp = rand(1,6,2)", "my.hp = rand()", "xx.hp = 1", "1.5", "((1)", "10 / (5 - 5)",
        "10 / (1 + 2 - 3)", "C1 = 7 % 0", "(rand(1)) + (3 / 0)", "C1 = rand(-2147483648, 2147483647)",
        "C1 = -2147483648 / -1", "C256 = 1", "S256 = 1", "C-1 = 1", "C1 = S256 + 1", "10 / ((z = 9) - 7)",
        "10 / ((cid = 300) - 99)", "10 / ((sys.time = 5000) - 999)", "10 / (hp = -5)",
    };
    for (const char* text : texts) {
        CAPTURE(text);
        const Verdicts v = Judge(text);
        CHECK(v.check == 0);
        CHECK(v.game == 0);
        CHECK(!v.checkMessages.empty());
        CHECK(v.checkMessages == v.gameMessages);
    }
}

TEST_CASE("variable numbers at the ends of their lists: the check and the game accept and refuse the same")
{
    // S1..S255 and C1..C255 are what the message and code help texts offer; one past either end
    // must be refused by both before a list is indexed.
    struct Case {
        const char* text;
        const char* refused;  // the variable word named by the message, nullptr when accepted
    };
    const Case cases[] = {
        {"S1 = 1", nullptr},        {"S255 = 1", nullptr},        {"C1 = S255 + 1", nullptr},
        {"C255 = 1", nullptr},      {"S256 = 1", "S256"},         {"C1 = S256", "S256"},
        {"C256 = 1", "C256"},       {"C-1 = 1", "C-1"},           {"S-1 = 1", "S-1"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        const Verdicts v = Judge(c.text);
        const int expected = c.refused ? 0 : 1;
        CHECK(v.check == expected);
        CHECK(v.game == expected);
        CHECK(v.outsideIndexes == 0);
        const std::vector<std::string> messages =
            c.refused ? std::vector<std::string>{std::string("変数 \"") + c.refused + "\" の番号が範囲外です！"}
                      : std::vector<std::string>{};
        CHECK(v.checkMessages == messages);
        CHECK(v.gameMessages == messages);
    }
}

TEST_CASE("every keyword reads the same in the check and in the game, and so does its upper-case form")
{
    // Both sides must give one verdict; an upper-case word is no keyword, so it is rejected unless
    // its first letter makes it a variable.
    auto accepted = [](const std::string& text) {
        const Verdicts v = Judge(text);
        CHECK(v.check == v.game);
        return v.check == 1;
    };
    auto upperAccepted = [&accepted](const std::string& word, const std::string& rest) {
        std::string text = word;
        for (char& c : text)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        const bool variable = text[0] == 'C' || text[0] == 'S';
        CHECK(accepted(text + rest) == variable);
    };
    for (int i = 0; CodeCharaProps[i][0]; ++i) {
        const std::string word = CodeCharaProps[i];
        CAPTURE(word);
        CHECK(accepted(word + " = 1"));
        upperAccepted(word, " = 1");
    }
    for (int i = 0; CodeSysProps[i][0]; ++i) {
        const std::string word = CodeSysProps[i];
        CAPTURE(word);
        CHECK(accepted("sys." + word + " = 1"));
        upperAccepted(word, " = 1");
    }
    for (int i = 0; CodeObjects[i][0]; ++i) {
        const std::string word = CodeObjects[i];
        CAPTURE(word);
        CHECK(accepted(word + ".v1 = 1"));
        CHECK(!accepted(word + "x.v1 = 1"));
    }
    for (int i = 0; CodeVarGroups[i][0]; ++i)
        CHECK(accepted(std::string(CodeVarGroups[i]) + "7 = 1"));
    for (int i = 0; CodeOperators[i][0]; ++i) {
        const std::string word = CodeOperators[i];
        CAPTURE(word);
        CHECK(accepted("C1 " + word + " 1"));
        CHECK(!accepted("C1 " + word));
    }
    for (int i = 0; CodeFuncNames[i][0]; ++i) {
        const std::string word = CodeFuncNames[i];
        CHECK(accepted("C1 = " + word + "(1, 2)"));
        CHECK(!accepted("C1 = " + word + "(1)"));
    }
}
