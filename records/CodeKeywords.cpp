// Keyword tables of the code language shared by the editor's check and the game's evaluator.
#include "records/CodeKeywords.h"

#include "records/EdStage.h"
#include "records/PlayState.h"

#include <climits>
#include <cstdint>

// Word lists of the code language, together with the numeric limits that belong to them. A word's
// index from CodeKeywordIndex is also its index in the matching number table: CodeCharaProps pairs
// with CodeCharaPropRanges, CodeSysProps with CodeSysPropRanges, CodeVarGroups with CodeVarCounts
// and CodeOperators with CodeOperatorPrecedence. The number tables have no entry for the closing
// empty string, so they are one shorter, and a word added to a list needs its row at the same
// place in the partner table. CodeLeadingInt supplies the numbers found inside tokens.
const char* const CodeFuncNames[2] = {"rand", ""};
const char* const CodeOperators[7] = {"=", "+", "-", "*", "/", "%", ""};
const char* const CodeObjects[5] = {"my", "tg", "pl", "sys", ""};
const char* const CodeVarGroups[3] = {"C", "S", ""};
const char* const CodeCharaProps[23] = {
    "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "hp", "sp", "mhp", "msp",
    "cid", "z", "mark", "sight", "power", "imp", "def", "impd", "stop", "getsc", "",
};
const char* const CodeSysProps[6] = {"time", "scrlx", "scrly", "score", "life", ""};
const int CodeOperatorPrecedence[6] = {2, 1, 1, 0, 0, 0};

const int CodeVarCounts[2] = {cPlayState::kCommonVarCount, kStageVarCount};
const char CodeVarRangeText[] = "変数 \"%s\" の番号が範囲外です！";

const CodeRange CodeVarRange = {-999999, 999999, CODE_RANGE_FIXED};
const CodeRange CodeCharaPropRanges[22] = {
    {-999999, 999999, CODE_RANGE_FIXED}, {-999999, 999999, CODE_RANGE_FIXED},   // v1 v2
    {-999999, 999999, CODE_RANGE_FIXED}, {-999999, 999999, CODE_RANGE_FIXED},   // v3 v4
    {-999999, 999999, CODE_RANGE_FIXED}, {-999999, 999999, CODE_RANGE_FIXED},   // v5 v6
    {-999999, 999999, CODE_RANGE_FIXED}, {-999999, 999999, CODE_RANGE_FIXED},   // v7 v8
    {0, 999999, CODE_RANGE_CHARA_MAX},   {0, 999999, CODE_RANGE_CHARA_MAX},     // hp sp
    {1, 999999, CODE_RANGE_FIXED},       {1, 999999, CODE_RANGE_FIXED},         // mhp msp
    {0, 99, CODE_RANGE_FIXED},           {0, 7, CODE_RANGE_FIXED},              // cid z
    {0, 119, CODE_RANGE_FIXED},          {0, 40, CODE_RANGE_FIXED},             // mark sight
    {-999999, 999999, CODE_RANGE_FIXED}, {-20, 20, CODE_RANGE_FIXED},           // power imp
    {0, 999999, CODE_RANGE_FIXED},       {0, 20, CODE_RANGE_FIXED},             // def impd
    {0, 200, CODE_RANGE_FIXED},          {-999999, 999999, CODE_RANGE_FIXED},   // stop getsc
};
const CodeRange CodeSysPropRanges[5] = {
    {0, 999, CODE_RANGE_FIXED}, {-480, 480, CODE_RANGE_FIXED}, {-480, 480, CODE_RANGE_FIXED},  // time scrlx scrly
    {0, 999999, CODE_RANGE_FIXED}, {0, 99, CODE_RANGE_LIVES},                                   // score life
};

int CodeLeadingInt(const char* text)
{
    const bool negative = *text == '-';
    // One sign at most is skipped: "-12x" gives -12, but "--5" gives 0 because the second sign
    // ends the digits before they start.
    if (*text == '-' || *text == '+')
        ++text;
    // Growth stops once the magnitude exceeds 2147483648, so it can reach at most 21474836489 and
    // a digit string of any length stays within 64 bits.
    int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (magnitude <= int64_t(INT_MAX) + 1)
            magnitude = magnitude * 10 + (*text - '0');
    const int64_t v = negative ? -magnitude : magnitude;
    // "-2147483648" comes through exactly, while "2147483648" is held to 2147483647.
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
