// The flow-operation and stage-control commands: フローの操作, ステージクリア, ゲームウエイト, ワープ
// and ターゲットの設定.
#pragma once

#include <algorithm>
#include <vector>

class cCharaBase;
class cCommandInst;
class cEdCommand;

// Every one acts once when its flow reaches it, on the stage thread, on the character that runs
// it (the hero for an item), reading the command's parameters through the checked access.

// フローの操作: 開始, 終了, 一時停止, 再開, 削除 or 永久停止 on this flow, every other flow of the
// character, or its flows of one id (never id 0). Every operation but 再開 interrupts the flow
// it touches for the rest of the pass. An operation or scope out of range does nothing.
void ExecFlowOp(cCharaBase& chara, cCommandInst& inst);
// ステージクリア: chooses the next stage (the next one, a number, or 0 for the world cleared) and
// may move the world-map walker (clamped to the map, facing down). Always 1, the clear request.
int ExecStageClear(cCharaBase& chara, const cEdCommand& command);
// ゲームウエイト: the stage is shown frozen for parameter 0 × 6 frames by the pause loop while the
// game thread waits (none for 0).
void ExecGameWait(cCharaBase& chara, const cEdCommand& command);
// ワープ: moves the character by direction and distance, from its target, or to a point; a
// warp that leaves the movable area or lands in a block is undone.
void ExecWarp(cCharaBase& chara, const cEdCommand& command);
// ターゲットの設定: the hero, the character itself, the nearest candidate or the first with a
// character id; the character enters its new target's watcher list once.
void ExecSetTarget(cCharaBase& chara, const cEdCommand& command);

// 1 when value occurs in values.
template <typename T>
int ContainsId(const std::vector<T>& values, const T& value)
{
    return std::find(values.begin(), values.end(), value) != values.end() ? 1 : 0;
}
