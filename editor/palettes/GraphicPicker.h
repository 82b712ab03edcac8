// The cell picker: a small modal dialog (276 "グラフィック") that shows a whole picture sheet,
// frames the cell under the mouse and gives the number of the cell clicked.
#pragma once

#include "common/Ctrl.h"
#include "common/Dlg.h"

#include <cstdint>

enum : WORD { kGraphicPickerId = 276, kGraphicPickerView = 1006 };

// The sheets: 0 blocks, 1 characters, 2 items, 3 shots, 4 marks; each 8 columns of 15 cells.
constexpr int kPickerSheets = 5;
constexpr int kPickerWidth = 256;
constexpr int kPickerHeight = 480;

// The number of the cell at (x, y) of the view: cells are numbered down each column of 15, then
// column by column. -1 outside the 256 × 480 view.
int PickerCellAt(int x, int y);

// Shows sheet 0..4 for a pick, anchored to the control that asked. 1 with the cell's number in
// *result when a cell was clicked; 0 when the picker was closed (*result unchanged).
int PickGraphic(int16_t* result, int sheet, WND_CLASS* owner, CTRL_CLASS* anchor);
// The same for the sheet of an object kind (0 block, 1 character, 2 item, 3 shot); kind 4, a
// character's own bitmap, has no sheet and gives 0 without showing anything.
int PickGraphicByKind(int16_t* result, int kind, WND_CLASS* owner, CTRL_CLASS* anchor);

// Made by PickGraphic for one pick. UI thread only.
class cGraphicPickerDlg : public DLG_CLASS {
public:
    cGraphicPickerDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                      cWndManager* manager, int16_t* result, int sheet);
    ~cGraphicPickerDlg() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // The sheet with a frame around the cell under the mouse.
    void Draw() override;

    static cGraphicPickerDlg* s_lpInstance;

    int16_t* m_lpResult;
    int m_nSheet;
    int m_nCell = -1;  // the cell under the mouse, -1 for none
    CtrlBinding<CTRL_PICTURE_CLASS> m_View;
};
