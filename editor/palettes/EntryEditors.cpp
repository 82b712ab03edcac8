// The entry editors' opener.
#include "editor/palettes/EntryEditors.h"

#include "editor/app/StageEditWindow.h"
#include "editor/palettes/BlockEditor.h"
#include "editor/palettes/CharaSheet.h"
#include "editor/palettes/ItemSheet.h"
#include "records/EdPrjOption.h"

namespace {
// Routes a request to edit a placed object to the block, character or item editor, handing each
// the window and the sheet slot of that kind; another kind opens nothing.
void OpenPlacedEntry(int kind, cStageEditWindow& window)
{
    if (kind == KIND_BLOCK)
        OpenBlockEditor(&window, &window.m_lpEntrySheets[KIND_BLOCK]);
    else if (kind == KIND_CHARA)
        OpenCharaEditor(&window, &window.m_lpEntrySheets[KIND_CHARA]);
    else if (kind == KIND_ITEM)
        OpenItemEditor(&window, &window.m_lpEntrySheets[KIND_ITEM]);
}
} // namespace

// The function registered holds no state; the window comes in with each call.
void InstallEntryEditors() { cStageEditWindow::SetEntryEditorOpener(OpenPlacedEntry); }
