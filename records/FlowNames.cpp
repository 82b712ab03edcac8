// Texts of the flow and key-condition tables.
#include "records/FlowNames.h"

// Holds the texts for flow and key-condition codes: the code is the index, and each table ends
// with an empty string that is no entry, so order and array size must change together with the
// codes.
const char* const TriggerNames[21] = {
    "常時",
    "ダメージを受けた時",
    "衝撃を受けた時",
    "死亡した時",
    "キャラに当たった時",
    "ブロックキャラに当たった時",
    "ブロックキャラに乗っている時",
    "ショットに当たった時",
    "アイテムに当たった時",
    "ブロックに当たった時",
    "自分の左右にブロックが当たった時",
    "自分の左にブロックが当たった時",
    "自分の右にブロックが当たった時",
    "自分の上下にブロックが当たった時",
    "自分の上にブロックが当たった時",
    "自分の下にブロックが当たった時",
    "主人公に乗られている時",
    "キャラに乗られている時",
    "ステージ開始前",
    "なし（フローの操作コマンドで実行）",
    "",
};

const char* const KeyCombineNames[4] = {
    "全てのキーが真なら成立", "1つ以上のキーが真なら成立", "1つだけキーが真なら成立", "",
};

const char* const KeyStateNames[4] = {"--", "押", "離", ""};

// Follows KeySlot: 9 is any direction, 10 the neutral action slot, and button n stands at 10 + n,
// so button 8 is "F" at 18.
const char* const KeySlotRowNames[20] = {
    "方n", "←", "→", "↑", "↓", "←↑", "←↓", "→↑", "→↓", "方向",
    "アn", "Z", "X", "C", "V", "A", "S", "D", "F", "",
};

const char* const KeyJoinSigns[4] = {"+", "･", "/", ""};

// "-" at 0 shifts the letters by one: ID 3 is "C", 26 is "Z".
const char* const FlowIdLetters[28] = {
    "-", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "",
};

const char* const FlowGroupLetters[28] = {
    "-", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "",
};

const char* const FlowOpNames[7] = {"開始", "終了", "一時停止", "再開", "削除", "永久停止", ""};

const char* const FlowTargetNames[4] = {"このフロー", "このフロー以外全て", "IDで指定", ""};
