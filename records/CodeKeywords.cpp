// Keyword tables of the code language shared by the editor's check and the game's evaluator.
#include "records/CodeKeywords.h"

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
