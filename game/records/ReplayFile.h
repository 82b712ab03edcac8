// Replay files (user_data\rpl4\<stage>_NN.rpl4_668): the stage as it was played, the recorded
// input and the play state at the start of the attempt, and the names proposed for them.
#pragma once

#include <cstddef>

class cEdStage;
class cPlayState;
class cReplay;

// Writes, through a temporary file: the version word, the stage section of `buffer` with the
// settings of `stage` (the running stage), the replay body, the play state. False, the old file
// kept, when anything could not be written.
bool SaveReplayFile(cReplay& replay, const char* path, cEdStage& buffer, cEdStage& stage, cPlayState& state);
// Reads a replay file: the stage into `buffer` (its load state m_strPath, m_bNumbered and
// m_bLoadDone kept), the settings of it into `stage` (layers and palettes emptied), the input
// into `replay` (playback at the start), and from files of version 173 on the play state.
// A file that cannot be opened or is damaged in any part changes nothing (a damaged one is noted
// in the report log) and gives false; damage never closes the game (records/PlayerFile.h).
bool LoadReplayFile(cReplay& replay, const char* path, cEdStage& buffer, cEdStage& stage, cPlayState& state);

// The file name (no folder) proposed for saving a replay of stageFile: its name with the
// extension rpl4_668 numbered _00, _01 … _08, _10 … _88 in user_data\rpl4\, the first that does
// not exist; then _89 … _99; when all exist, _88. Empty for an empty stage file name. False when
// the name does not fit out (size bytes).
bool ProposeReplayFileName(char* out, std::size_t size, const char* stageFile);
