// The world map editor's palettes: the map chip palette (dialog 154), which chooses the chip
// kind the pen paints, and the event palette (dialog 158), which edits the event templates,
// chooses the one the pen places and holds the pen's three event options.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "editor/controls/ListCtrl.h"
#include "records/WorldEvent.h"

class cWorldMapWindow;

enum {
    kChipPaletteDialogId = 154,
    kEventPaletteDialogId = 158,
    kEventTemplateListId = 1241,
    kEventEditPlacedCheck = 1037,
    kEventEditBeforeCheck = 1035,
    kEventAutoNumberCheck = 1036,
    kEventCountButton = 11071,
    kEventInsertButton = 1066,
    kEventEditButton = 1226,
    kEventDeleteButton = 1067,
};

// Owned by the world map window, which keeps one of the two palettes open; its placement is
// kept in g_EditConfig. The user cannot close it. UI thread only.
class cMapChipPaletteWindow : public DLG_CLASS {
public:
    cMapChipPaletteWindow(cWorldMapWindow& owner, cWndManager* manager);
    ~cMapChipPaletteWindow() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // Two rows of five chip kinds from the first row on, the selection framed, its name in the
    // status bar.
    void Draw() override;
    // A click at the view dots (x, y): the kind there becomes the 1 × 1 brush, also where no
    // kind is (the pen then skips it).
    void ChooseAt(int x, int y);
    // The scroll bar covers every row of chip kinds.
    void SetScrollRange();

    static cMapChipPaletteWindow* s_lpInstance;

    int m_nFirstRow = 0;  // the chip row shown at the top

private:
    // The creation sizes for a view of that height in dots (one or two rows of chips).
    void SetChipViewHeight(int viewHeight);
};

class cEventPaletteWindow : public DLG_CLASS {
public:
    cEventPaletteWindow(cWorldMapWindow& owner, cWndManager* manager);
    ~cEventPaletteWindow() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The edit state follows the list's current row: it becomes the template (1 × 1 brush), or
    // there is none (-1, 0 × 0). The map counts as modified.
    void SyncSelection();
    // The list shows the templates again.
    void Refresh();
    // An event copied or cut in the map, for the list's paste.
    void SetListClipboard(const cEdWorldEvent& event);

    static cEventPaletteWindow* s_lpInstance;

    cWorldMapWindow* m_lpMapWindow = nullptr;
    CtrlBinding<CTRL_LIST_CLASS<cEdWorldEvent>> m_List;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;

private:
    void EditCurrent();
    void InsertAndEdit();
    void AskCount();
};
