// cCursorState: the stage view's cursor state shared by the editing tools.
#pragma once

class cCursorState {
public:
    cCursorState() { Reset(); }
    void Reset() {}
};
