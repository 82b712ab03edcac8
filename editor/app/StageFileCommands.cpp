// cStageEditWindow: the commands that move the stage or its palette between the editor and its
// files, the commands that replace the stage, and the start of a test play.
#include "base/ReportLog.h"
#include "common/FileSystem.h"
#include "common/InputDialogs.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "editor/app/EditorFlags.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FileAsk.h"
#include "editor/app/NewStageDlg.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/app/StageFileSave.h"
#include "editor/app/StageLoad.h"
#include "editor/app/StageOptionDlg.h"
#include "editor/app/TestPlay.h"
#include "records/ProjectPaths.h"
#include "records/StageRecovery.h"

#include <memory>
#include <new>
#include <utility>

namespace {

constexpr const char* kWarningCaption = "警告";
constexpr const char* kOtherDriveText =
    "Tarvell4本体が存在するドライブとステージファイルが存在するドライブとが異なります！\n"
    "Tarvell4における全てのデータファイルは同一ドライブに保存することを推奨します。";
constexpr const char* kUnsavedStageText =
    "ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！";

// The default extension is the current version's, while the `*.stg4_*` filter matches stage files
// of other versions too.
FileRequest StageOpenRequest()
{
    FileRequest request;
    request.m_strFolder = "data\\stg4";
    request.m_strTitle = "読み込むファイルの選択";
    request.m_strFilter = FileFilter("StageFile ( *.stg4_* )", "*.stg4_*");
    request.m_strExtension = CurrentStageExtension();
    return request;
}

FileRequest PaletteRequest(bool save)
{
    FileRequest request;
    request.m_bSave = save;
    request.m_strFolder = save ? "data\\plt4\\" : "data\\plt4";
    request.m_strTitle = save ? "保存先のファイルの選択" : "読み込むファイルの選択";
    request.m_strFilter = FileFilter("StagePaletteFile ( *.plt4 )", "*.plt4");
    request.m_strExtension = ExtensionNames[kExtStagePalette];
    return request;
}

// The path relative to the working folder; on another drive the box, and the path as it is.
std::string RelativeOrWarn(const std::string& path)
{
    // The conversion works in place on a copy, so the path as given is still there to return when
    // it fails.
    std::string relative = path;
    if (ToRelativePath(relative))
        return relative;
    ErrorBoxF("%s", kOtherDriveText);
    return path;
}

} // namespace

// The modified flag, the menus and the frame's rebuild are left alone here; AfterStageReplaced
// does that part, from the stage this method has put into g_Stage.
int cStageEditWindow::OpenStage()
{
    if (!ConfirmStageSave())
        return 0;
    std::string chosen;
    if (!AskFile(m_hWnd, StageOpenRequest(), chosen)) {
        // The open stage's file can be renamed or deleted from inside a file dialog, so a
        // cancelled one is followed by this check.
        CheckStageFileExists();
        return 0;
    }
    const std::string path = RelativeOrWarn(chosen);
    // The nothrow form gives null instead of throwing, which lets the failure be reported while
    // the open stage is still untouched.
    std::unique_ptr<cEdStage> loaded(new (std::nothrow) cEdStage);
    if (!loaded) {
        OutOfMemory();
        return 0;
    }
    ShowBusyPopup(this, &g_WndManager, "ステージを読み込んでいます...", "ステージの読み込み", this, 1, 1);
    const int read = LoadStageInto(*loaded, path.c_str(), 0);
    // Closed before the result is tested, so a failed load does not leave the popup standing.
    CloseBusyPopup();
    if (!read)
        return 0;
    // The snapshots belong to the stage about to be replaced. Clearing them only after a
    // successful load keeps undo working when the load fails.
    ClearUndoHistory();
    g_Stage = std::move(*loaded);
    g_EditState.g_bStageOpen = 1;
    g_EditState.m_strStagePath = path;
    return 1;
}

int cStageEditWindow::SaveStage(int mode)
{
    // Only a notice: a stage without a player is still saved. SaveForTestPlay is the one that
    // refuses it.
    if (!g_Stage.HasPlayer())
        MesBox(m_hWnd, "まだプレイヤーが配置されていないので遊ぶことはできません！", kWarningCaption, MB_OK);
    g_Stage.RemoveExtraPlayers();
    const std::string old = g_EditState.m_strStagePath;
    if (mode == 1 && HasCurrentStageExtension(old)) {
        // Nothing to write counts as success, so SaveForTestPlay can go on with the file as it
        // stands.
        if (!g_EditState.g_bStageModified)
            return 1;
        ShowBusyPopup(this, &g_WndManager, "ステージを保存しています...", "ステージの保存", this, 1, 1);
        const bool saved = OverwriteStageFile(old);
        CloseBusyPopup();
        if (!saved)
            return 0;
        g_EditState.g_bStageModified = 0;
        return 1;
    }
    // Mode 1 arrives here when the path lacks the current extension, and proposes the old name
    // with the new one. Mode 0 proposes no name.
    const std::string proposed = mode == 1 ? WithCurrentStageExtension(old) : std::string();
    std::string chosen;
    if (!ChooseStageFile(m_hWnd, proposed, chosen)) {
        CheckStageFileExists();
        return 0;
    }
    ShowBusyPopup(this, &g_WndManager, "ステージを保存しています...", "ステージの保存", this, 1, 1);
    // Writes to the path as chosen. It is made relative only afterwards, so the warning about
    // another drive appears just for a file that was written.
    const bool written = WriteStageFile(chosen);
    if (written) {
        const std::string path = RelativeOrWarn(chosen);
        if (mode == 1 && IsSameStageUnderNewExtension(old, path))
            ApplyOldVersionPolicy(old, path);
        // Path and flag change only after a successful write; a failed one leaves the stage under
        // its old name and still marked as changed.
        g_EditState.m_strStagePath = path;
        g_EditState.g_bStageModified = 0;
        UpdateTitle();
    }
    CloseBusyPopup();
    return written ? 1 : 0;
}

int cStageEditWindow::LoadStagePalette()
{
    if (!ConfirmStageSave())
        return 0;
    std::string chosen;
    if (!AskFile(m_hWnd, PaletteRequest(false), chosen))
        return 0;
    // The record leaves the palettes as they were when the file cannot be read whole.
    if (!g_Stage.LoadPalette(chosen.c_str(), 0)) {
        ErrorBoxF("ステージパレットファイル %s の読み込みに失敗しました！", chosen.c_str());
        return 0;
    }
    g_EditState.g_bStageModified = 0;
    return 1;
}

// The modified flag stays as it is, because the stage's own file is not written here.
int cStageEditWindow::SaveStagePalette()
{
    std::string chosen;
    if (!AskFile(m_hWnd, PaletteRequest(true), chosen))
        return 0;
    if (!g_Stage.SavePalette(chosen.c_str())) {
        ErrorBoxF("ステージパレットファイル %s の保存に失敗しました！", chosen.c_str());
        return 0;
    }
    return 1;
}

void cStageEditWindow::CheckStageFileExists()
{
    const std::string& path = g_EditState.m_strStagePath;
    // An empty path belongs to a stage never saved, which has no file to miss. A folder of that
    // name counts as missing.
    if (path.empty() || FileSystem().Kind(StageFilePath(path.c_str()).c_str()) == PathKind::File)
        return;
    MesBox(m_hWnd,
           "現在編集中のステージのファイル名が変更された可能性があります。\n"
           "ステージファイルを開き直さないとデータの上書き保存やテストプレイに失敗する可能性があります。",
           kWarningCaption, MB_OK);
}

// Call it once g_Stage holds the new stage, since the history takes its undo count, pitch and
// height from there.
void cStageEditWindow::AfterStageReplaced(int modified)
{
    g_EditState.InitUndo(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
    UpdateUndoButtons();
    UpdateUndoMenu();
    // Posted, not sent: the rebuild replaces this window, so it must not run until the current
    // method has returned.
    PostMessageA(g_hMainWnd, WM_USER, 1, 0);
    g_EditState.g_bStageModified = modified;
}

void cStageEditWindow::NewStage()
{
    cNewStageDlg dialog(kNewStageDialogId, this, 1, &g_WndManager);
    if (dialog.DoModal(kRunDisableOthers))
        AfterStageReplaced(0);
}

void cStageEditWindow::StageOptions()
{
    cStageOptionDlg dialog(kStageOptionDialogId, this, 1, &g_WndManager);
    dialog.DoModal(kRunDisableOthers);
}

// The game reads the stage and the common palette from their files; the history starts again
// once the game has ended.
bool cStageEditWindow::SaveForTestPlay()
{
    // Tested before SaveStage, which would only show its notice and save anyway.
    if (!g_Stage.HasPlayer()) {
        MesBox(m_hWnd, "プレイヤーが配置されていません！", "エラー", MB_OK);
        return false;
    }
    // Mode 1 can still open the file dialog for a stage with an older extension; cancelling it
    // ends the test play here.
    if (!SaveStage(1)) {
        ErrorBoxF("ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！");
        return false;
    }
    if (!SaveCommonPalette())
        return false;
    g_EditState.g_bStageModified = 0;
    UpdateTitle();
    // Reached only when both saves succeeded, so a refused start keeps the undo history.
    ClearUndoHistory();
    return true;
}

void cStageEditWindow::StartTestPlay(int mode)
{
    std::string program;
    if (!FindGameProgram(g_PrjOption, program)) {
        ErrorBoxF("ゲームプログラムが見つかりません！");
        return;
    }
    // One clock reading serves both the refusal test and the stored start time.
    const uint32_t now = TestPlayNow();
    switch (TestPlayRefusalAt(g_bTestPlayRunning != 0, g_dwTestPlayStart, now)) {
    case TestPlayRefusal::Quiet:
        return;
    case TestPlayRefusal::Box:
        ErrorBoxF("二重起動はできません！\n二重起動でないのにこのエラーが出る場合はエディタープログラムと"
                  "ゲームプログラムのバージョンが合っていない可能性があります。");
        return;
    case TestPlayRefusal::None:
        break;
    }
    // Without an open stage the path check and the saves are skipped, and the game starts with an
    // empty stage path.
    const bool stageOpen = g_EditState.g_bStageOpen != 0;
    if (stageOpen && g_EditState.m_strStagePath.empty()) {
        ErrorBoxF("%s", kUnsavedStageText);
        return;
    }
    g_dwTestPlayStart = now;
    // Set before the saves because their dialogs run message loops, through which a second start
    // could arrive. Each failing exit below must set it back to 0, or later starts would be
    // refused.
    g_bTestPlayRunning = 1;
    if (stageOpen && !SaveForTestPlay()) {
        g_bTestPlayRunning = 0;
        return;
    }
    // Built after the save, which may have given the stage a new name.
    GameLaunch launch;
    // The stage path is passed only for mode 0 with an open stage. Mode 1 passes an empty string
    // even then, though the stage has been saved all the same.
    if (!BuildGameLaunch(program, mode == 0 && stageOpen ? g_EditState.m_strStagePath : std::string(), launch)) {
        g_bTestPlayRunning = 0;
        ErrorBoxF("%s", kUnsavedStageText);
        return;
    }
    HANDLE process = nullptr;
    if (!LaunchGame(g_hMainWnd, launch, process)) {
        g_bTestPlayRunning = 0;
        ErrorBoxOnF(g_hMainWnd, "ゲームプログラムが呼び出せません！");
    } else {
        // The running flag is still 1 when this method returns after a successful launch, which is
        // what makes a second start be refused.
        WatchTestPlay(process, g_hMainWnd);
    }
    g_bAppActive = 0;
}
