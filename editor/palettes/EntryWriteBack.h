// Where an entry editor's working copy comes from and goes back to, the same for every entry kind:
// a placed object (one undo snapshot of its layer), the stage's or the common palette's list (the
// edited entry at the pattern's first index, then the list's inheritance applied again), or the
// record the opener named.
#pragma once

#include "base/CheckedVector.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/palettes/PrjOptionSheet.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"

template <class T>
struct cEntryPlaces {
    int undoLayer;                               // kUndoBlocks …
    T* cStageEditState::*edited;                 // the placed object or the named record
    cCheckedVector<T> cEdStage::*stageList;
    cCheckedVector<T> cEdPalette::*commonList;
    void (cEdStage::*applyStageInherit)();       // after a change of the stage's list
    void (cEdStage::*applyInherit)();            // after a change of the common list
};

// The palette list a page edits for sources 1 and 2; other sources edit no list.
template <class T>
void CopyPaletteList(const cEntryPlaces<T>& places, int source, cCheckedVector<T>& work)
{
    if (source == kEditStagePaletteEntry)
        work.Assign(g_Stage.*places.stageList);
    else if (source == kEditCommonPaletteEntry)
        work.Assign(g_CommonPalette.*places.commonList);
}

template <class T>
void WriteBackEntry(const cEntryPlaces<T>& places, int source, const T& entry, cCheckedVector<T>& work)
{
    cStageEditState& state = g_EditState;
    T* const edited = state.*places.edited;
    switch (source) {
    case kEditPlacedObject:
        if (!edited)
            return;
        if (g_pStageEditWindow)
            g_pStageEditWindow->SaveUndo(places.undoLayer);
        else
            state.SaveUndo(places.undoLayer);
        *edited = entry;
        state.g_bStageModified = 1;
        return;
    case kEditStagePaletteEntry:
        work.At(state.m_nPatternFirst) = entry;
        (g_Stage.*places.stageList).Assign(work);
        (g_Stage.*places.applyStageInherit)();
        state.g_bStageModified = 1;
        return;
    case kEditCommonPaletteEntry:
        work.At(state.m_nPatternFirst) = entry;
        (g_CommonPalette.*places.commonList).Assign(work);
        (g_Stage.*places.applyInherit)();
        state.g_bCommonPaletteModified = 1;
        return;
    case kEditProjectDefault:
        if (!edited)
            return;
        *edited = entry;
        cPrjGeneralPage::NoteDefaultEntryWritten();
        return;
    }
}

// When a page goes: the edited-record pointer may point at the page's own record or into its
// working list, which goes with it; it is cleared then. A pointer set for another editor meanwhile
// (a closed sheet collected by the next opener) stays.
template <class T>
void ReleaseEditedRecord(const cEntryPlaces<T>& places, const T* pageRecord, cCheckedVector<T>& work)
{
    T*& edited = g_EditState.*places.edited;
    const bool inWork = !work.empty() && edited >= &work.At(0) && edited <= &work.At(int(work.size()) - 1);
    if (edited == pageRecord || inWork)
        edited = nullptr;
}
