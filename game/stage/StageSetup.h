// The pure rules of the stage set-up: which update passes test shots against characters, and
// whether a start of the stage asks for its music.
#pragma once

#include "base/CheckedVector.h"

// One entry per update pass (passes ≤ 0 give none): 1 on the passes whose character-versus-shot
// hits are tested. Precision 0 marks every pass; else the marks are spread at passes ÷ precision
// with the last pass marked when the spread fell short. A precision outside 0..passes is taken as
// passes, so the marks always stay inside the list.
cCheckedVector<int> BuildPassMarks(int passes, int precision);

// 1 when the set-up requests the stage music `index`: a fresh start always, unless the stage
// keeps an unchanged, non-silent music; a restart only when the music changed.
int IsStageBgmRequested(int fresh, int keepUnchanged, int index, int lastIndex);
