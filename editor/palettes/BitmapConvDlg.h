// cBitmapConvDlg (dialog 188): the bitmap converter: a list of 8-bit BMP files, added by the
// file dialog or dropped (files or folders), converted to the project's colours with the
// settings kept in EditConfig.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"
#include "editor/controls/ListCtrl.h"

#include <string>
#include <vector>

enum {
    kBitmapConvDialogId = 188,
    kConvFileList = 1328,
    kConvUseTransCheck = 1334,
    kConvTransEdit = 1329,
    kConvReplaceCheck = 1338,
    kConvLineFromEdit = 1339,
    kConvLineToEdit = 1341,
    kConvOverwriteCheck = 1331,
    kConvOutDirEdit = 1332,
    kConvBrowseButton = 1333,
    kConvAddButton = 1008,
    kConvClearButton = 1009,
    kConvRunButton = 1007,
};

// Asks for bitmap files (the open dialog with multiple selection); false when nothing was
// chosen. Tests install their own answer; null restores the dialog.
using ChooseBitmapsFn = bool (*)(HWND owner, std::vector<std::string>& paths);
void SetChooseBitmaps(ChooseBitmapsFn choose);

// Where a converted file goes: over its input, or into the folder under the input's file name.
std::string ConvertedPath(const std::string& input, const std::string& folder, int overwrite);

// Modal, made by the stage edit window's command 40061 and deleted after it ran. UI thread only.
class cBitmapConvDlg : public DLG_CLASS {
public:
    cBitmapConvDlg(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cBitmapConvDlg() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Draw() override {}

    void UpdateEnables();
    // Dropped paths: each made relative (skipped when it cannot be); a folder adds its *.bmp
    // files (not those of its subfolders), a .bmp file itself; a path already listed is not
    // added again.
    void AddDropped(const std::vector<std::string>& paths);
    // Converts every listed file, going on after a failure, then says it is done. An output
    // that an earlier file of the run already wrote is refused. Nothing with an empty list.
    void ConvertAll();
    // One file; 1 on success, 0 after its message.
    int ConvertFile(const std::string& output, const std::string& input);

    static cBitmapConvDlg* s_lpInstance;

    cCheckedVector<std::string> m_vFiles;
    CtrlBinding<CTRL_LIST_CLASS<std::string>> m_List;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vChecks;
    int m_bBusy = 0;

private:
    void StoreSetting(WORD id);
    void AddChosen();
    void BrowseOutput();
};

// Connects menu command 40061 of the stage edit window.
void InstallBitmapConverter();
