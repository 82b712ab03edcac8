// Puts the record library into the game's form at start-up and fixes the game's rule for
// test-play flows.
#pragma once

// Before the game reads any project file: the game's form of the records (RecordForm.h), carriage
// returns stripped from loaded strings, and g_Stage and g_StageLoadBuffer made new stages of that
// form (no grid, no variable names; they were built before the form was chosen). Main thread,
// once.
void EnterGameRecordForm();

// After the System data is read and before the common palette, stages or save slots: test-play
// flows are dropped from then on unless the game was started by the editor or g_System keeps them.
void ApplyTestPlayFlowRule(int startedByEditor);
