// cBitmapConvDlg: the bitmap converter dialog.
#include "editor/palettes/BitmapConvDlg.h"

#include "common/FileDialogs.h"
#include "common/FileSystem.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "common/WndManager.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageCommands.h"
#include "editor/app/StageEditWindow.h"
#include "editor/controls/ListInstances.h"
#include "editor/palettes/BitmapConvert.h"

#include <shellapi.h>

#include <cstring>
#include <new>
#include <set>

// Collects bitmap paths in m_vFiles, from the file dialog or from dropped files and folders, and
// converts them one after another. The setting controls are bound directly to g_EditConfig and
// stored on each notification, so ConvertAll reads current values without an OK step. ConvertFile
// packs those settings and both palettes for ConvertBitmapFile and shows the message it returns.
// The menu command makes a new dialog for each run; the file list goes with it, the settings stay.
cBitmapConvDlg* cBitmapConvDlg::s_lpInstance = nullptr;

namespace {

// Multiple selection returns the folder and all chosen names in one buffer, hence a size far
// beyond MAX_PATH.
constexpr DWORD kChooseBufferSize = 260000;

bool SystemChooseBitmaps(HWND owner, std::vector<std::string>& paths)
{
    // Zeroed because the open dialog reads the buffer as its initial file name; on the heap
    // because of its size.
    std::vector<char> buffer(kChooseBufferSize, 0);
    return FileDialog(owner, buffer.data(), kChooseBufferSize, "bmp\\", "bmpの選択",
                      "BitmapFile ( *.bmp )\0*.bmp\0", "bmp", true, &paths);
}

ChooseBitmapsFn s_fnChooseBitmaps = SystemChooseBitmaps;

// The settings' controls: any notification of them stores them at once.
constexpr WORD kSettingIds[] = {kConvOutDirEdit, kConvUseTransCheck, kConvReplaceCheck, kConvLineFromEdit,
                                kConvLineToEdit, kConvOverwriteCheck, kConvTransEdit};

// Copies the entries as they lie in memory: blue, green, red and a reserved byte, 4 bytes each.
// That is also the layout of a BMP colour table, so the converter can compare and write them
// unchanged.
ColourTable TableOf(const RGBQUAD (&entries)[256])
{
    ColourTable table;
    std::memcpy(table.data(), entries, table.size());
    return table;
}

} // namespace

void SetChooseBitmaps(ChooseBitmapsFn choose) { s_fnChooseBitmaps = choose ? choose : SystemChooseBitmaps; }

// An input without a folder still goes into the folder, not beside its name.
std::string ConvertedPath(const std::string& input, const std::string& folder, int overwrite)
{
    if (overwrite)
        return input;
    const std::size_t slash = input.find_last_of('\\');
    // The substring keeps its backslash: with folder "out", both "bmp\a\x.bmp" and plain "x.bmp"
    // give "out\x.bmp".
    return folder + (slash == std::string::npos ? "\\" + input : input.substr(slash));
}

cBitmapConvDlg::cBitmapConvDlg(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : DLG_CLASS(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    BindFileList(m_List, m_vFiles);
    m_vValues.Resize(3, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    // The controls point into g_EditConfig itself, so storing a control changes the configuration
    // at once and closing the dialog does not undo it.
    m_vValues.At(0).m_Param.Set(kConvTransEdit, &g_EditConfig.m_nConvTransIndex, 0, 255, 1330, 1);
    m_vValues.At(1).m_Param.Set(kConvLineFromEdit, &g_EditConfig.m_nConvLineFrom, 0, 255, 1340, 1);
    m_vValues.At(2).m_Param.Set(kConvLineToEdit, &g_EditConfig.m_nConvLineTo, 0, 255, 1342, 1);
    m_vEdits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(kConvOutDirEdit, &g_EditConfig.m_strConvOutDir, 260, 0);
    m_vChecks.Resize(3, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kConvUseTransCheck, &g_EditConfig.m_bConvUseTrans);
    m_vChecks.At(1).m_Param.Set(kConvReplaceCheck, &g_EditConfig.m_bConvReplaceLine);
    m_vChecks.At(2).m_Param.Set(kConvOverwriteCheck, &g_EditConfig.m_bConvOverwrite);
}

cBitmapConvDlg::~cBitmapConvDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cBitmapConvDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cBitmapConvDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, 1006))
        ShowWindow(picture, SW_HIDE);
    AddCtrl(m_List);
    AddCtrls(m_vValues);
    AddCtrls(m_vEdits);
    AddCtrls(m_vChecks);
    // Files dropped on the list (or anywhere on the dialog) reach the dialog.
    DragAcceptFiles(m_hWnd, TRUE);
    DataToCtrlAll();
    UpdateEnables();
    // Set last, since filling the edits above raises change notifications, and OnCommand would
    // otherwise store controls that are only partly filled.
    m_bInitialized = 1;
}

void cBitmapConvDlg::UpdateEnables()
{
    // Asks the check box on screen, so the result does not depend on whether the setting has been
    // stored yet.
    auto checked = [this](WORD id) { return IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; };
    EnableCtrl(m_vValues, kConvTransEdit, checked(kConvUseTransCheck));
    EnableCtrl(m_vValues, kConvLineFromEdit, checked(kConvReplaceCheck));
    EnableCtrl(m_vValues, kConvLineToEdit, checked(kConvReplaceCheck));
    // The folder plays no part when overwriting, because ConvertedPath then returns the input
    // path.
    EnableCtrl(m_vEdits, kConvOutDirEdit, !checked(kConvOverwriteCheck));
}

int cBitmapConvDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int handled = WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    if (msg == WM_DROPFILES) {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::string> paths;
        // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[MAX_PATH] = "";
            if (DragQueryFileA(drop, i, path, sizeof path))
                paths.push_back(path);
        }
        // Frees the drop handle, so the names have to be copied out before; the slower adding
        // works on those copies.
        DragFinish(drop);
        AddDropped(paths);
        return 1;
    }
    return handled;
}

void cBitmapConvDlg::AddDropped(const std::vector<std::string>& paths)
{
    // Taken by value because ToRelativePath rewrites the string in place.
    for (std::string path : paths) {
        if (!ToRelativePath(path))
            continue;
        if (FileSystem().Kind(path.c_str()) == PathKind::Folder) {
            std::vector<std::string> found;
            ListFiles(found, path.c_str(), "bmp");
            cCheckedVector<std::string> files;
            for (const std::string& file : found)
                files.push_back(file);
            m_List.m_Ctrl.AddItems(files, 1);
        } else if (IsExtension(path.c_str(), "bmp")) {
            m_List.m_Ctrl.AddItem(path, 1);
        }
    }
}

void cBitmapConvDlg::StoreSetting(WORD id)
{
    // Finds the control by id among all kinds of controls, so edits, value edits and checks share
    // one path; each writes to the variable it was bound to.
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_wId == id && control->m_nType != kCtrlList)
            control->CtrlToData();
}

void cBitmapConvDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // Runs before the button branches and UpdateEnables. Until m_bInitialized is set,
    // notifications store nothing.
    for (WORD setting : kSettingIds)
        if (id == setting && m_bInitialized)
            StoreSetting(id);
    if (id == kConvBrowseButton && code == BN_CLICKED)
        BrowseOutput();
    else if (id == kConvFileList && code == LBN_SELCHANGE)
        m_List.m_Ctrl.OnSelChange();
    else if (id == kConvClearButton && code == BN_CLICKED)
        m_List.m_Ctrl.Clear();
    else if (id == kConvAddButton && code == BN_CLICKED)
        AddChosen();
    else if (id == kConvRunButton && code == BN_CLICKED)
        ConvertAll();
    if (m_bInitialized && GetCtrlIdOfCommand(wParam))
        UpdateEnables();
    RedrawList();
}

void cBitmapConvDlg::BrowseOutput()
{
    char folder[MAX_PATH] = "";
    if (!BrowseFolder(m_hWnd, folder, "bmp\\convert\\", "出力先のパス指定"))
        return;
    std::string path = folder;
    if (!ToRelativePath(path))
        return;
    if (CTRL_EDIT_CLASS* edit = FindCtrl(m_vEdits, kConvOutDirEdit)) {
        edit->SetText(path);
        // SetText changes only what is shown; this carries the folder into g_EditConfig, where
        // ConvertAll looks for it.
        edit->CtrlToData();
    }
}

// Paths that cannot be made relative stay absolute.
void cBitmapConvDlg::AddChosen()
{
    std::vector<std::string> chosen;
    if (!s_fnChooseBitmaps(m_hWnd, chosen))
        return;
    cCheckedVector<std::string> files;
    for (std::string path : chosen) {
        ToRelativePath(path);
        files.push_back(path);
    }
    m_List.m_Ctrl.AddItems(files, 1);
}

void cBitmapConvDlg::ConvertAll()
{
    // m_bBusy falls only after the closing message box, so a second start is refused during the
    // whole run, message boxes included.
    if (m_bBusy || m_vFiles.empty())
        return;
    m_bBusy = 1;
    std::set<std::string> written;
    WaitCursor();
    for (const std::string& input : m_vFiles) {
        const std::string output = ConvertedPath(input, g_EditConfig.m_strConvOutDir, g_EditConfig.m_bConvOverwrite);
        // Two inputs of one name from different folders would overwrite each other's output.
        if (!written.insert(output).second) {
            ErrorBoxOnF(m_hWnd, "%s には既に出力しました！", output.c_str());
            continue;
        }
        ConvertFile(output, input);
    }
    ArrowCursor();
    MesBox(m_hWnd, "変換完了", "変換完了！", MB_OK);
    m_bBusy = 0;
}

int cBitmapConvDlg::ConvertFile(const std::string& output, const std::string& input)
{
    BitmapConvSettings settings;
    settings.m_bUseTrans = g_EditConfig.m_bConvUseTrans;
    settings.m_nTransIndex = g_EditConfig.m_nConvTransIndex;
    settings.m_bReplaceLine = g_EditConfig.m_bConvReplaceLine;
    settings.m_nLineFrom = g_EditConfig.m_nConvLineFrom;
    settings.m_nLineTo = g_EditConfig.m_nConvLineTo;
    // Both palettes have the same type, so the compiler would not notice a swap: the conversion
    // palette comes first, the project's main palette second.
    const std::string message = ConvertBitmapFile(output, input, TableOf(g_ConvPalette), TableOf(g_Palette), settings);
    // An empty message is the converter's sign of success.
    if (message.empty())
        return 1;
    // Passed as an argument and not as the format, since a path in the message may contain a
    // percent sign.
    ErrorBoxOnF(m_hWnd, "%s", message.c_str());
    return 0;
}

namespace {

void RunBitmapConverter(cStageEditWindow& window, int)
{
    cBitmapConvDlg* dialog = new (std::nothrow) cBitmapConvDlg(kBitmapConvDialogId, &window, 1, &g_WndManager);
    // The nothrow form gives null when memory runs out, which is what makes this test work.
    if (!dialog) {
        OutOfMemory();
        return;
    }
    // Returns once the dialog has ended, so the object can be deleted right after it.
    dialog->DoModal(kRunDisableOthers);
    DeleteDialog(dialog);
}

} // namespace

void InstallBitmapConverter() { ConnectStageCommand(40061, RunBitmapConverter); }
