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

    int m_nTopRow = 0;
    int m_bStage = 0;                         // PaletteScope
    int m_nKind = 0;                          // PaletteKind
    cCheckedVector<cEdBlock>* m_lpBlocks = nullptr;
    cCheckedVector<cEdChara>* m_lpCharas = nullptr;
    cCheckedVector<cEdItem>* m_lpItems = nullptr;
    cStageEditWindow* m_lpStageWindow = nullptr;
    HMENU m_hPopupMenu = nullptr;             // the popup menu's resource (its first submenu is shown)

private:
    void CreateBars();
    void FitPicture();
    void StorePlacement(HWND hwnd);
    void OnKeyDown(WPARAM key);
    void OnRightClickDone();
    void SetButtons(const WORD* ids, int count, int chosen);
};
