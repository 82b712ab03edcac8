// cPaletteWindow: the tool window that shows one palette list (the common palette's or the
// stage's blocks, characters or items) as a grid of entry pictures, from which entries are picked
// as the pen pattern and opened for editing.
#pragma once

#include "base/CheckedVector.h"
#include "common/Dlg.h"
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"

class cStageEditWindow;
class cDataMoveDlg;

// Resources of the window.
enum {
    kPaletteDialogId = 103,
    kPaletteMenuId = 168,
    kPalettePopupId = 179,
    kPaletteToolbarId = 122,
};
// PaletteScope and PaletteKind.
enum { kPaletteCommon = 0, kPaletteStage = 1 };
enum { kPaletteBlock = 0, kPaletteChara = 1, kPaletteItem = 2 };

class cPaletteWindow;

// Six instances, made by the stage edit window (tool = 2 × kind + scope) and living as long as
// it; the list is not owned. The selection, pen pattern, clipboard, tool choices and modified
// flags are those of g_EditState; the placement is kept in g_EditConfig. UI thread only.
class cPaletteWindow : public DLG_CLASS {
public:
    // Exactly one of the lists is given: the one of kind.
    cPaletteWindow(cStageEditWindow& owner, cWndManager* manager, cCheckedVector<cEdBlock>* blocks,
                   cCheckedVector<cEdChara>* charas, cCheckedVector<cEdItem>* items, int scope, int kind);
    ~cPaletteWindow() override;

    // One dialog procedure per scope and kind, each forwarding to its own window.
    static DLGPROC StaticDlgProcOf(int scope, int kind);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Left button: SelectAtCursor. Right button: mode 0 opens the entry under the cursor (never
    // entry 0), mode 1 marks the list's owner as changed. The mouse position is m_Mouse's.
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    void OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The entries, the selection's solid frame, the clipboard's dotted frame and the status text.
    void Draw() override;

    int GetEntryCount() const;
    // The entry under m_Mouse (view coordinates); not checked against the count.
    int EntryIndexAtCursor() const;
    // An entry under the cursor becomes the selection, then ApplySelection; else nothing.
    void SelectAtCursor();
    // The selected entry becomes the pen pattern, inheriting from it by the placement defaults;
    // a selection beyond the list falls back to entry 0.
    void ApplySelection();
    // Selects entry n, makes a plain copy of it the pen pattern, points the editing state at it
    // and opens the editor of the kind through the stage edit window, in its slot of the kind (the
    // one a placed object's editor uses); nothing for -1 or an index not below the count.
    void OpenEntryEditor(int n);
    // Scroll range and page of the list, and the tallest height the window may take.
    void UpdateScroll();
    void UpdateMaxHeight();
    // This window's five pen buttons: all enabled, the tool's one checked; and the same for the
    // two right-click buttons.
    void SetPenToolButtons(int tool);
    void SetRightClickButtons(int mode);
    // The window of the other scope and the same kind; null while it is not made.
    cPaletteWindow* Partner() const;

    // Entry editing through popup 179 and menu 168 (PaletteEntryEdit.cpp), on this window's list.
    // Entry 0 is never cut, copied, overwritten, deleted or preceded by an insertion; a list never
    // grows past kMaxPaletteEntries. Before entries would shift under the references that name
    // them by index, the user is asked.
    // A command of popup 179 or menu 168 on the selected entry; false for other ids.
    bool OnEntryCommand(WORD id);
    // The popup's items enabled or greyed for entry n.
    void PreparePopup(HMENU popup, int n);
    // A copy of the entry into the palette clipboard, as a cut (1) or a copy (0).
    void CopyToClipboard(int index, int cut);
    // The clipboard's entry over entry index (the last one when index is past the end), taking
    // no inheritance from its own palette.
    void PasteOver(int index);
    // A new entry (the project's default) before index, appended at or past the end; in the
    // stage palette it inherits by the "ステージ" defaults. The index it got; -1 when the list is
    // full (told).
    int InsertNew(int index);
    // InsertNew, then PasteOver; a cut entry then leaves its own place, in this palette or in
    // the other of the kind, and the clipboard is emptied.
    void InsertCopied(int index);
    // Erases the entry; the clipboard and the selection follow the entries after it.
    void DeleteEntry(int index);
    // Asks for the number of entries (1 .. 999 after entry 0) and resizes the list.
    void ChangeEntryCount();
    // Runs the data-move dialog on the list.
    void RunDataMove();

    int m_nTopRow = 0;
    int m_bStage = 0;                         // PaletteScope
    int m_nKind = 0;                          // PaletteKind
    cCheckedVector<cEdBlock>* m_lpBlocks = nullptr;
    cCheckedVector<cEdChara>* m_lpCharas = nullptr;
    cCheckedVector<cEdItem>* m_lpItems = nullptr;
    cStageEditWindow* m_lpStageWindow = nullptr;
    HMENU m_hPopupMenu = nullptr;             // the popup menu's resource (its first submenu is shown)
    cDataMoveDlg* m_lpDataMoveDlg = nullptr;  // while it runs

private:
    void CreateBars();
    void FitPicture();
    void StorePlacement(HWND hwnd);
    void OnKeyDown(WPARAM key);
    void OnRightClickDone();
    void SetButtons(const WORD* ids, int count, int chosen);
    int CountOf(int scope) const;
    // Whether the list may take one more entry; when not, the user is told.
    bool HasRoom();
    // Asks about the references that would point elsewhere once entry insertAt is inserted
    // (-1: none) and then entry deleteAt of the list of deleteScope is erased (-1: none), or the
    // list is cut to keepCount entries (-1: not cut); true when none would or the user agreed.
    bool ConfirmShift(int insertAt, int deleteScope, int deleteAt, int keepCount = -1);
    // Inheritance of the kind re-applied, both entry sets validated, scroll ranges and views
    // updated; with reselect the selection becomes the pen pattern again.
    void AfterEntryChange(bool reselect);
};
