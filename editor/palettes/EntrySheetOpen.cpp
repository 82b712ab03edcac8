// The end of an entry sheet that did not open.
#include "editor/palettes/EntrySheetOpen.h"

#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"

namespace {

// The stage edit window hears of the end as from a page of a sheet that closes: it enables the
// registered windows, shows the layer's palettes and goes back to the layer and palette entry of
// before.
void TellEntryEditEnded(int kind)
{
    if (!g_pStageEditWindow) {
        g_WndManager.EnableAll(1);
        return;
    }
    if (kind == KIND_BLOCK)
        g_pStageEditWindow->OnBlockEdited();
    else if (kind == KIND_CHARA)
        g_pStageEditWindow->OnCharaEdited();
    else
        g_pStageEditWindow->OnItemEdited();
}

// The record the opener set for the sheet: the pages of a deleted sheet release it themselves, but
// a sheet or page never made leaves it.
void ReleaseRecord(int kind)
{
    if (kind == KIND_BLOCK)
        g_EditState.m_pEditBlock = nullptr;
    else if (kind == KIND_CHARA)
        g_EditState.m_pEditChara = nullptr;
    else
        g_EditState.m_pEditItem = nullptr;
}

} // namespace

void EndUnopenedEntrySheet(int kind, cPropSheet** slot, HWND opener)
{
    delete *slot;
    *slot = nullptr;
    ReleaseRecord(kind);
    TellEntryEditEnded(kind);
    ReturnActivation(opener);
}
