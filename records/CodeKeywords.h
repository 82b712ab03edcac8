// Keyword tables of the code language of command kind 36: one definition for the editor's check
// and the game's evaluator, so that both read a text with the same words.
#pragma once

#include <cstddef>
#include <cstring>

// Each table ends with an empty string, which is no keyword. Keywords are compared exactly and
// case-sensitively; the index of a word is its position, and stored nowhere but in the tables.
extern const char* const CodeFuncNames[2];
// "=" 0, "+" 1, "-" 2, "*" 3, "/" 4, "%" 5.
extern const char* const CodeOperators[7];
// "my" 0 (the running character), "tg" 1 (its target), "pl" 2 (hero 1), "sys" 3 (no character).
extern const char* const CodeObjects[5];
// "C" 0 (common variables), "S" 1 (stage variables): the first byte of a variable token.
extern const char* const CodeVarGroups[3];
// "v1".."v8" 0..7, then hp sp mhp msp cid z mark sight power imp def impd stop getsc 8..21.
extern const char* const CodeCharaProps[23];
// "time" 0, "scrlx" 1, "scrly" 2, "score" 3, "life" 4.
extern const char* const CodeSysProps[6];
// Pass in which each operator of CodeOperators is applied: * / % first, then + -, then =.
extern const int CodeOperatorPrecedence[6];
constexpr int kCodePassCount = 3;

enum CodeOperator { CODEOP_ASSIGN = 0, CODEOP_ADD, CODEOP_SUB, CODEOP_MUL, CODEOP_DIV, CODEOP_MOD };

// Variable numbers of each group of CodeVarGroups: C0..C255 are the game's common variables,
// S0..S255 the running stage's. The check and the game refuse any other number with
// CodeVarRangeText (%s the variable's word) before a list is indexed.
extern const int CodeVarCounts[2];
extern const char CodeVarRangeText[];

// How the game ends the range that an assignment clamps a value to.
enum CodeRangeRule {
    CODE_RANGE_FIXED = 0,   // m_nMin..m_nMax
    CODE_RANGE_CHARA_MAX,   // m_nMin..the character's 最大HP or 最大SP read when the token is made;
                            // m_nMax is the largest that maximum can be
    CODE_RANGE_LIVES,       // m_nMin..m_nMax while the lives are finite; infinite lives stay infinite
};
struct CodeRange {
    int m_nMin;
    int m_nMax;
    int m_nRule;
};
// The range of an assignment to a variable, to each property of CodeCharaProps and to each value
// of CodeSysProps, in the tables' index order: one definition for the check and the game.
extern const CodeRange CodeVarRange;
extern const CodeRange CodeCharaPropRanges[22];
extern const CodeRange CodeSysPropRanges[5];

// The leading decimal integer of text: an optional sign, then the digits up to the first other
// byte; 0 without digits; held to the int range. The value of a number token, and the number of a
// variable after its group's letter.
int CodeLeadingInt(const char* text);

// Index of word in a keyword table, -1 when it is none of its keywords.
template <std::size_t N>
int CodeKeywordIndex(const char* const (&table)[N], const char* word)
{
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (std::strcmp(table[i], word) == 0)
            return static_cast<int>(i);
    return -1;
}
