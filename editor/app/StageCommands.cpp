// The commands of the stage edit window's menu, toolbar and keys, and their handlers.
#include "editor/app/StageCommands.h"

#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"

namespace {

// Maps command ids to handlers through one table. RunStageCommand asks IsStageCommandAvailable,
// which finds the row and checks its handler and its need for a stage, and then calls the handler
// with the window and the id that arrived. The handlers are thin and leave the work to
// cStageEditWindow. The table is writable shared state: ConnectStageCommand changes a row for the
// whole program, and a row without a handler stays unavailable until then.
void RunNew(cStageEditWindow& window, int) { window.NewStage(); }
// The follow-up runs only when OpenStage reports success, so a failed opening does not trigger it.
void RunOpen(cStageEditWindow& window, int)
{
    if (window.OpenStage())
        window.AfterStageReplaced(0);
}
void RunClose(cStageEditWindow& window, int) { window.CloseStage(); }
void RunSave(cStageEditWindow& window, int) { window.SaveAndTitle(1); }
void RunSaveAs(cStageEditWindow& window, int) { window.SaveAndTitle(0); }
void RunSaveCommonPalette(cStageEditWindow& window, int) { window.SaveCommonPalette(); }
// Follows the pattern of RunOpen, but passes 1 to AfterStageReplaced where that passes 0.
void RunLoadStagePalette(cStageEditWindow& window, int)
{
    if (window.LoadStagePalette())
        window.AfterStageReplaced(1);
}
void RunSaveStagePalette(cStageEditWindow& window, int) { window.SaveStagePalette(); }
void RunStageOptions(cStageEditWindow& window, int) { window.StageOptions(); }
void RunStageSettings(cStageEditWindow& window, int) { window.StageSettings(); }
void RunSystemSettings(cStageEditWindow& window, int) { window.SystemSettings(); }
void RunTestPlay(cStageEditWindow& window, int) { window.StartTestPlay(0); }
void RunGameTestPlay(cStageEditWindow& window, int) { window.StartTestPlay(1); }
// Hands on the id, so UndoStep can tell which of the row's two ids, 40011 or 40052, arrived.
void RunUndo(cStageEditWindow& window, int id) { window.UndoStep(id); }
void RunRedo(cStageEditWindow& window, int) { window.RedoStep(); }
void RunBlockLayer(cStageEditWindow& window, int) { window.ChooseLayer(kLayerBlock); }
void RunCharaLayer(cStageEditWindow& window, int) { window.ChooseLayer(kLayerChara); }
void RunItemLayer(cStageEditWindow& window, int) { window.ChooseLayer(kLayerItem); }
// The layer flags are combined, so all three layers are cleared by one call with one question.
void RunClearAll(cStageEditWindow& window, int)
{
    window.ClearLayers(kUndoBlocks | kUndoCharas | kUndoItems,
                       "全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？");
}
void RunClearBlocks(cStageEditWindow& window, int) { window.ClearLayers(kUndoBlocks, "全てのブロックをクリアしますか？"); }
void RunClearCharas(cStageEditWindow& window, int) { window.ClearLayers(kUndoCharas, "全てのキャラをクリアしますか？"); }
void RunClearItems(cStageEditWindow& window, int) { window.ClearLayers(kUndoItems, "全てのアイテムをクリアしますか？"); }
void RunCommonView(cStageEditWindow& window, int id) { window.ToggleView(kToolCommonBlocks, WORD(id)); }
void RunStageView(cStageEditWindow& window, int id) { window.ToggleView(kToolStageBlocks, WORD(id)); }
void RunGroupView(cStageEditWindow& window, int id) { window.ToggleView(kToolCharaGroup, WORD(id)); }

// Ids must be unique across the rows, since the search stops at the first match. Unused places in
// the id array are filled with 0; the test play row uses all four and has no 0 at its end. A
// nullptr handler marks a command that another window has to connect.
StageCommand g_StageCommands[] = {
    {"新規作成", {40003, 40079}, false, RunNew},
    {"開く", {40004, 40074}, false, RunOpen},
    {"閉じる", {40130}, true, RunClose},
    {"上書き保存", {40005, 40077}, true, RunSave},
    {"名前を付けて保存", {40076}, true, RunSaveAs},
    {"コモンパレットの保存", {40129}, false, RunSaveCommonPalette},
    {"ステージパレットの読み込み", {40083}, true, RunLoadStagePalette},
    {"ステージパレットの保存", {40084}, true, RunSaveStagePalette},
    {"元に戻す", {40011, 40052}, true, RunUndo},
    {"やり直し", {40010, 40053}, true, RunRedo},
    {"ブロックの配置", {40048, 40054}, true, RunBlockLayer},
    {"キャラの配置", {40049, 40055}, true, RunCharaLayer},
    {"アイテムの配置", {40050, 40056}, true, RunItemLayer},
    {"全ての配置データをクリア", {40161}, true, RunClearAll},
    {"ブロックをクリア", {40057}, true, RunClearBlocks},
    {"キャラをクリア", {40058}, true, RunClearCharas},
    {"アイテムをクリア", {40059}, true, RunClearItems},
    {"コモンパレット", {40148}, true, RunCommonView},
    {"ステージパレット", {40149}, true, RunStageView},
    {"キャラグループ", {40150}, true, RunGroupView},
    {"ステージ設定", {40013}, true, RunStageSettings},
    {"ステージオプション", {40085}, true, RunStageOptions},
    {"テストプレイ", {40006, 40060, 40081, 40165}, true, RunTestPlay},
    {"ゲーム全体のテストプレイ", {40131, 40133, 40134}, false, RunGameTestPlay},
    {"データベース", {40063}, false, nullptr},
    {"ワールドマップ", {40064}, false, nullptr},
    {"システム設定", {40122}, false, RunSystemSettings},
    {"プロジェクトオプション", {40062}, false, nullptr},
    {"ビットマップ変換", {40061}, false, nullptr},
};

StageCommand* FindRow(int id)
{
    // Without this test an id of 0 would match the zero filling of the first row.
    if (id <= 0)
        return nullptr;
    for (StageCommand& command : g_StageCommands)
        for (uint16_t own : command.m_wIds)
            if (own == id)
                return &command;
    return nullptr;
}

} // namespace

const StageCommand* FindStageCommand(int id) { return FindRow(id); }

// Replaces a handler already present. The row is shared by its ids, so connecting 40003 also
// changes 40079. Passing null makes the command unavailable again.
bool ConnectStageCommand(int id, StageCommandFn run)
{
    StageCommand* command = FindRow(id);
    if (!command)
        return false;
    command->m_pfnRun = run;
    return true;
}

// Without an open stage, 40003 is available and 40005 is not. 40063 is unavailable either way
// until it has a handler.
bool IsStageCommandAvailable(int id, bool stageOpen)
{
    const StageCommand* command = FindRow(id);
    return command && command->m_pfnRun && (stageOpen || !command->m_bNeedsStage);
}

bool RunStageCommand(cStageEditWindow& window, int id, bool stageOpen)
{
    if (!IsStageCommandAvailable(id, stageOpen))
        return false;
    // The row and its handler exist here, because the availability check has just found both.
    FindRow(id)->m_pfnRun(window, id);
    return true;
}

// The pointers lead into the static table and stay valid, but the list is a snapshot: a row
// connected later remains in it. Before any connection it holds four rows.
std::vector<const StageCommand*> UnconnectedStageCommands()
{
    std::vector<const StageCommand*> missing;
    for (const StageCommand& command : g_StageCommands)
        if (!command.m_pfnRun)
            missing.push_back(&command);
    return missing;
}
