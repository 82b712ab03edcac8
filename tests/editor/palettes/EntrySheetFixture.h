// The editor on a fixture project with a character's or an item's sheet, opened as its openers open
// it: a placed object's by a right double click on its cell, a palette entry's as the palette window
// opens it.
#pragma once

#include "base/CheckedVector.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/palettes/EntryEditors.h"
#include "tests/editor/app/SheetFixture.h"

struct EntrySheetFixture : EditorSheetFixture {
    ~EntrySheetFixture() override { cStageEditWindow::SetEntryEditorOpener(nullptr); }

    // The sheet of the object placed at cell (x, y) of the layer (kLayerChara, kLayerItem).
    void OpenPlaced(int layer, int x, int y)
    {
        cStageEditWindow& window = *editor.window;
        InstallEntryEditors();
        g_EditState.SetLayer(layer);
        window.m_nScrollX = window.m_nScrollY = 0;
        window.m_Mouse.m_nX = x * 32 + 5;
        window.m_Mouse.m_nY = y * 32 + 5;
        window.OnViewMouse(WM_RBUTTONDBLCLK);
        fixture::Pump();
    }

    // The sheet of the kind (KIND_CHARA, KIND_ITEM) for entry `index` of the stage's palette or
    // (source kEditCommonPaletteEntry) the common one, `edited` the edit state's record of the kind.
    template <typename T>
    void OpenPaletteEntry(int kind, int source, int index, T*& edited, cCheckedVector<T>& stagePalette,
                          cCheckedVector<T>& commonPalette)
    {
        InstallEntryEditors();
        g_EditState.m_nEntryEditSource = source;
        g_EditState.m_nPatternFirst = index;
        edited = &(source == kEditCommonPaletteEntry ? commonPalette : stagePalette).At(index);
        editor.window->OpenEntryEditor(kind);
        fixture::Pump();
    }
};
