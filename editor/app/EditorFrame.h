// cEditorFrame: the editor's invisible top-level window object.
#pragma once

class cEditorFrame {
public:
    cEditorFrame() = default;
};
