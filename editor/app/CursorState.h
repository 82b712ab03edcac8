// cCursorState: the stage view's cursor state shared by the editing tools and the world map
// editor: a state stack whose entries are cursor records.
#pragma once

#include "common/StateStack.h"

// The values of a cursor record, in order: cell x, cell y, view x and view y in dots.
// One instance, g_CursorState, used on the UI thread only.
class cCursorState : public cStateStack {
public:
    cCursorState() { Reset(); }

    // Exactly one record, zeroed and current; none below it.
    void Reset();
};
