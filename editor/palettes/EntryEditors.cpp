// The entry editors' opener.
#include "editor/palettes/EntryEditors.h"

#include "editor/app/StageEditWindow.h"
#include "editor/palettes/BlockEditor.h"
#include "records/EdPrjOption.h"

namespace {
// The character and item sheets are not built yet: their objects open nothing.
void OpenPlacedEntry(int kind, cStageEditWindow& window)
{
    if (kind == KIND_BLOCK)
        OpenBlockEditor(&window, &window.m_lpEntrySheets[KIND_BLOCK]);
}
} // namespace

void InstallEntryEditors() { cStageEditWindow::SetEntryEditorOpener(OpenPlacedEntry); }
