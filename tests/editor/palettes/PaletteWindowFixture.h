// What the tests of the palette windows share: the running editor with the real tool windows, a
// palette window of a scope and a kind, lists of block entries, the windows made again over them,
// and a dot of a window's picture.
#pragma once

#include "editor/palettes/PaletteWindow.h"

#include "tests/editor/app/EditorFixture.h"
#include "tests/editor/palettes/ToolWindowsFixture.h"

#include <doctest/doctest.h>

#include <string>

namespace palette_window {

// The editor on the fixture project with the real tool windows, on the block layer.
struct PaletteWindowPaletteEditor : ToolWindowsInstalled, RunningEditor {
    PaletteWindowPaletteEditor() { g_EditState.SetLayer(kLayerBlock); }
};

// The palette window of a scope and a kind.
inline cPaletteWindow& Palette(int scope, int kind)
{
    auto* window = static_cast<cPaletteWindow*>(g_pStageEditWindow->ToolWindowAt(2 * kind + scope));
    REQUIRE(window);
    REQUIRE(window->m_hWnd);
    return *window;
}

// Entries named "entry n" with block graphic 1 (or none).
inline void FillBlocks(cCheckedVector<cEdBlock>& list, int count, int graphic = 1)
{
    list.assign(size_t(count), cEdBlock());
    for (int n = 0; n < count; ++n) {
        list.At(n).m_strName = "entry " + std::to_string(n);
        list.At(n).m_sGraphic = int16_t(graphic);
    }
}

// Recreates the windows over the lists as they are now.
inline void Rebuild()
{
    g_pStageEditWindow->CreateToolWindows();
    fixture::Pump();
}

// A dot of the window's picture, drawn anew.
inline COLORREF Pixel(cPaletteWindow& window, int x, int y)
{
    window.Draw();
    return GetPixel(window.m_Picture.m_Dib.GetDC(), x, y);
}

} // namespace palette_window
