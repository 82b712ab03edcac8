// Texts of the command tables.
#include "records/CommandNames.h"

// Display texts of the commands and of their parameter choices, in tables where the position of a
// text is its number. The macro puts the same twenty kinds into both kind tables, starting at 17
// for characters and at 2 for items, which keeps the two numberings kItemKindOffset apart.
// CommandKindAt chooses the table by family and hands the lookup to EntryAt with a fallback entry.
// Moving an entry changes the meaning of numbers already stored in files.
#define CHARA_AND_ITEM_KINDS \
    {"ステージクリア", 5}, {"ゲームウエイト", 1}, {"メッセージ", 17}, {"ワープ", 0}, \
    {"ターゲットの設定", 10}, {"ステータスの操作", 18}, {"ステータスの操作2", 3}, \
    {"アイテムの取得", 2}, {"グラフィックの変更", 3}, {"基本アニメセットの変更", 1}, \
    {"アニメの実行", 1}, {"エフェクトの実行", 8}, {"キャラエフェクトの実行", 3}, \
    {"画面エフェクトの実行", 3}, {"ピクチャーの表示", 14}, {"画面の色を変更", 8}, \
    {"背景の変更", 2}, {"効果音の再生", 1}, {"BGMの再生", 2}, {"コードの実行", 0}

const CommandKindEntry CommandKindNames[38] = {
    {"", 0},
    {"ウエイト", 0},
    {"直線移動", 0},
    {"地上折り返し移動", 0},
    {"円移動", 0},
    {"突撃移動", 0},
    {"誘導移動", 0},
    {"画面外回避移動", 0},
    {"移動の無効化", 0},
    {"向き変更", 1},
    {"ジャンプ", 5},
    {"ショット", 0},
    {"ソード", 0},
    {"ブロック召喚", 0},
    {"キャラ召喚", 0},
    {"アイテム召喚", 0},
    {"フローの操作", 3},
    CHARA_AND_ITEM_KINDS,
    {"", 0},
};

// Item kind 7 is the sixth shared entry, "ステータスの操作" with 18 parameters, the same as character kind
// 7 + 15 = 22.
const CommandKindEntry ItemCommandKindNames[23] = {
    {"", 0},
    {"フローの変更", 2},
    CHARA_AND_ITEM_KINDS,
    {"", 0},
};

#undef CHARA_AND_ITEM_KINDS

namespace {

// CommandKindAt returns a reference, so the fallback must be an object that outlives the call.
const CommandKindEntry kUnknownKind = {kUnknownName, 0};

} // namespace

const CommandKindEntry& CommandKindAt(int family, int kind)
{
    if (family == 0)
        return EntryAt(CommandKindNames, kind, kUnknownKind);
    return EntryAt(ItemCommandKindNames, kind, kUnknownKind);
}

const char* const StageClearKindNames[4] = {"次のステージへ", "番号で指定", "ワールドクリア", ""};

const char* const MessagePosNames[10] = {
    "画面中央に表示", "自分の上に表示", "自分の下に表示", "自分の中心に表示", "主人公の上に表示",
    "主人公の下に表示", "主人公の中心に表示", "画面座標で指定", "ステージ座標で指定", "",
};

const char* const MessageDurationNames[4] = {"進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定", ""};
const char* const PictureDurationNames[4] = {"進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定", ""};

const char* const WarpTargetNames[5] = {"主人公", "自分", "最も近いキャラ", "キャラ(キャラIDで指定)", ""};

const char* const SearchRangeNames[4] = {"全範囲（画面内のキャラ優先）", "全範囲", "画面内のみ", ""};

const char* const PicturePosNames[6] = {
    "画面中央に表示", "キャラの中心に表示", "主人公の中心に表示", "画面座標で指定", "ステージ座標で指定", "",
};

const char* const EffectPlayModeNames[4] = {"通常実行", "反転実行", "往復実行", ""};

const char* const ShowHideNames[4] = {"表示", "非表示", "反転(表示⇔非表示)", ""};

const char* const CalcOpNames[8] = {"＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％", ""};

const char* const FlowChangeOpNames[4] = {"追加", "変更", "削除", ""};

// With "全て削除" at 0, a letter's index is its place in the alphabet: "A" is 1 and "Z" is 26.
const char* const FlowChangeIdNames[28] = {
    "全て削除", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "",
};
