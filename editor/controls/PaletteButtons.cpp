// The button tables of the condition and command palettes.
#include "editor/controls/PaletteButtons.h"

void CondPaletteButton::Set(WORD buttonId, WORD dialogId, DLG_CLASS** cell, int value)
{
    m_wButtonId = buttonId;
    m_wDialogId = dialogId;
    m_ppDialog = cell;
    m_nValue = value;
    // Only the pointer is reset and no dialog is closed, so fill the table before dialogs open.
    if (cell)
        *cell = nullptr;
}

void CmdPaletteButton::Set(WORD buttonId, WORD dialogId, DLG_CLASS** cell, int value, int shown)
{
    m_wButtonId = buttonId;
    m_wDialogId = dialogId;
    m_ppDialog = cell;
    m_nValue = value;
    m_bShown = shown;
    // This does not depend on shown, so a hidden button's cell is emptied too.
    if (cell)
        *cell = nullptr;
}
