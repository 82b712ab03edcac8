// cCursorState: the stage view's cursor state shared by the editing tools and the world map
// editor: a state stack whose entries are cursor records.
#include "editor/app/CursorState.h"

void cCursorState::Reset()
{
    while (Depth() > 1)
        Pop(kPopClear);
    if (Depth() == 0)
        Push(kPushClear);
    *Current() = StateEntry();
}
