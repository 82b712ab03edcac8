// cEditorFrame: the editor's invisible top-level window object.
#pragma once

#include "common/WndClass.h"

// One instance, g_EditorFrame; its window is created by the start-up, not by construction.
class cEditorFrame : public WND_CLASS {
public:
    cEditorFrame() = default;
};
