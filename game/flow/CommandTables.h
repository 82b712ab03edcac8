// The two tables that connect command kinds to their code, and the dispatch of one command.
#pragma once

class cCharaBase;
class cCommandInst;

constexpr int COMMAND_KIND_COUNT = 37;

// A set-up entry runs once per command instance when it is built, with the facing at build time;
// a handler runs once per update pass while the command runs.
using CommandSetup = void (*)(cCommandInst& inst, cCharaBase& chara, int facing);
using CommandHandler = void (*)(cCharaBase& chara, cCommandInst& inst);

// Indexed by the command record's kind; every kind has its entry, filled by the unit that
// implements the command. Tests may swap entries and must put them back.
extern CommandSetup CommandSetupTable[COMMAND_KIND_COUNT];
extern CommandHandler CommandHandlerTable[COMMAND_KIND_COUNT];
// The handler of a kind outside the table (a damaged command): one report-log line, and the
// instance ends in the pass it starts.
void UnknownCommandKind(cCharaBase& chara, cCommandInst& inst);

// Runs the handler of the instance's kind (UnknownCommandKind for a kind outside the table).
void DispatchCommand(cCharaBase& chara, cCommandInst& inst);
