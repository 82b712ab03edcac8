// The entry editors' opener.
#include "editor/palettes/EntryEditors.h"

#include "editor/app/StageEditWindow.h"
#include "editor/palettes/BlockEditor.h"
#include "editor/palettes/CharaSheet.h"
#include "records/EdPrjOption.h"

namespace {
// The item sheet is not built yet: items open nothing.
void OpenPlacedEntry(int kind, cStageEditWindow& window)
{
    if (kind == KIND_BLOCK)
        OpenBlockEditor(&window, &window.m_lpEntrySheets[KIND_BLOCK]);
    else if (kind == KIND_CHARA)
        OpenCharaEditor(&window, &window.m_lpEntrySheets[KIND_CHARA]);
}
} // namespace

void InstallEntryEditors() { cStageEditWindow::SetEntryEditorOpener(OpenPlacedEntry); }
