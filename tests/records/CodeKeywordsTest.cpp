// The keyword tables of the code language: the game's evaluator and the editor's check both read
// words by these indices, so an entry moved or renamed changes what stored code means.
#include "records/CodeKeywords.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
template <std::size_t N>
std::vector<std::string> Words(const char* const (&table)[N])
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i + 1 < N; ++i)
        words.push_back(table[i]);
    CHECK(std::string(table[N - 1]).empty());
    return words;
}
}

TEST_CASE("keyword tables in index order, each ending with an empty string")
{
    using W = std::vector<std::string>;
    CHECK(Words(CodeFuncNames) == W{"rand"});
    CHECK(Words(CodeOperators) == W{"=", "+", "-", "*", "/", "%"});
    CHECK(Words(CodeObjects) == W{"my", "tg", "pl", "sys"});
    CHECK(Words(CodeVarGroups) == W{"C", "S"});
    CHECK(Words(CodeCharaProps) == W{"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "hp", "sp", "mhp", "msp", "cid",
                                     "z", "mark", "sight", "power", "imp", "def", "impd", "stop", "getsc"});
    CHECK(Words(CodeSysProps) == W{"time", "scrlx", "scrly", "score", "life"});
    CHECK(std::vector<int>(CodeOperatorPrecedence, CodeOperatorPrecedence + 6) == std::vector<int>{2, 1, 1, 0, 0, 0});
}

TEST_CASE("keyword lookup is exact and case-sensitive")
{
    CHECK(CodeKeywordIndex(CodeCharaProps, "hp") == 8);
    CHECK(CodeKeywordIndex(CodeCharaProps, "HP") == -1);
    CHECK(CodeKeywordIndex(CodeCharaProps, "h") == -1);
    CHECK(CodeKeywordIndex(CodeCharaProps, "") == -1);
    CHECK(CodeKeywordIndex(CodeOperators, "%") == CODEOP_MOD);
    CHECK(CodeKeywordIndex(CodeObjects, "sys") == 3);
}
