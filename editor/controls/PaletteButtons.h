// The button tables of the condition and command palettes: which dialog each button opens and
// the palette's cell that holds that dialog while it is open.
#pragma once

#include <windows.h>

class DLG_CLASS;

// One button of the condition palette. The palette owns the cells.
struct CondPaletteButton {
    WORD m_wButtonId = 0;
    WORD m_wDialogId = 0;
    DLG_CLASS** m_ppDialog = nullptr;  // the cell of the open dialog of this kind
    int m_nValue = 0;

    // Stores the four fields and empties the cell (when there is one).
    void Set(WORD buttonId, WORD dialogId, DLG_CLASS** cell, int value);
};

// One button of a command palette; a button is shown only when its entry says so.
struct CmdPaletteButton {
    WORD m_wButtonId = 0;
    WORD m_wDialogId = 0;
    DLG_CLASS** m_ppDialog = nullptr;
    int m_nValue = 0;
    int m_bShown = 0;

    // Stores the five fields and empties the cell (when there is one).
    void Set(WORD buttonId, WORD dialogId, DLG_CLASS** cell, int value, int shown);
};
