// The editor's message boxes for CreateDefaultData.
#include "editor/app/DefaultDataBoxes.h"

#include "common/MessageBoxes.h"

// Puts the default-data dialogs on screen through MesBox, owned by m_hOwner; any result but IDYES
// counts as no.
bool cDefaultDataBoxes::AskYesNo(const char* text, const char* caption)
{
    return MesBox(m_hOwner, text, caption, MB_YESNO) == IDYES;
}

void cDefaultDataBoxes::ShowError(const char* text) { MesBox(m_hOwner, text, "エラー", MB_OK); }
