// The two forms of the record library: the editor's and the game's, and the game's rule for
// flows that run only in test play.
#pragma once

// The editor keeps each stage layer as a grid of cells and fills a palette list of fewer than two
// entries with the project's default entry. The game holds only the placed cells of a stage, in
// the order of the file (packed layers, each cell knowing its own column and row), fills short
// palette lists with new entries, and gives a new stage no grid and no variable names.
enum class RecordForm { Editor, Game };

// Chosen once by the program before it reads any record; from then on only read, by whichever
// thread loads or saves records. The editor's form until a program chooses.
void SetRecordForm(RecordForm form);
RecordForm CurrentRecordForm();
inline bool IsGameForm() { return CurrentRecordForm() == RecordForm::Game; }

// Non-zero: every flow marked for test play only is dropped from a character entry's and a
// command's flow list as the entry or command loads (the game outside test play, unless the
// System data keeps such flows). Set like the form, before the first flow list is read; 0 until.
void SetDropTestPlayFlows(int drop);
int DropsTestPlayFlows();
// The rule of the game: test-play flows are dropped only when the game was not started by the
// editor and the System switch that keeps them in normal play is off.
int TestPlayFlowsDropped(int startedByEditor, int keepTestFlowsSwitch);
