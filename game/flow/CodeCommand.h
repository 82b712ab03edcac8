// The command コードの実行 (kind 36): a code text run on the character, with the running stage's
// characters, variables and system values as the evaluator's host.
#pragma once

#include <string>

class cCharaBase;
class cCommandInst;
class cEdCommand;
class cHero;

// Runs the code on the character: 1 when it ran without failure, else 0. On success a changed HP
// or SP of the character starts its gauge with the change. Error boxes show through DDMesBox on
// the calling thread (the stage's). Stage thread only, while a stage runs.
int RunCode(const std::string& text, cCharaBase& chara);
// The command: RunCode of the command's text.
void ExecCode(cCharaBase& chara, const cEdCommand& command);
// Its entries in the handler table (kind 36) and the item effect table (item kind 21); the item
// effect always lets the effect list go on.
void ExecCodeCommand(cCharaBase& chara, cCommandInst& inst);
int CodeItemEffect(cHero& taker, const cEdCommand& command);
