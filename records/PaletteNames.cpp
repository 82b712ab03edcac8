// Texts of the palette-entry name tables.
#include "records/PaletteNames.h"

// Holds display texts that are looked up by position, so the order of the strings is their meaning
// and a text can't be moved or inserted without changing what stored values show. The closing
// empty string is counted in each array size and has to stay last, because NameAt and NameCount
// recognise the end by it.
const char* const InheritSourceNames[4] = {"継承しない", "コモンパレット", "ステージパレット", ""};
const char* const InheritSourceCommonNames[3] = {"継承しない", "コモンパレット", ""};
// Position 1 is the stage palette here, while INHERIT_STAGE is 2, so a row of this list is not
// itself the source code.
const char* const InheritSourceStageNames[3] = {"継承しない", "ステージパレット", ""};
const char* const InheritSourceNoneNames[2] = {"継承しない", ""};

// Eleven labels plus the end marker: one label for each of the kBlockInheritGroups flags, in flag
// order.
const char* const BlockInheritGroupNames[12] = {
    "ブロック名", "出現条件", "グラフィック", "キャラより手前に表示", "透明",
    "マーク", "ブロックタイプ", "無効勢力", "アクション", "取得アイテム",
    "ブロック召喚を無効化", "",
};

const char* const CharaInheritGroupNames[38] = {
    "キャラ名", "操作", "勢力", "キャラID", "出現条件", "右向き", "分身数", "初期位置のズレX",
    "初期位置のズレY", "グラフィック", "アニメセット", "Z座標", "透明", "初期エフェクト",
    "死亡エフェクト", "マーク", "向き固定", "飛行", "無敵", "ブロック", "巨大化",
    "オートスクロールとシンクロ", "視界", "HP", "SP", "体当たりの当たり判定", "体当たりの威力",
    "体当たりの衝撃", "体当たりのエフェクト", "防御力", "衝撃耐性", "止まりやすさ", "行動条件",
    "グループ", "スコア", "アイテムを所持", "行動", "",
};

const char* const ItemInheritGroupNames[14] = {
    "アイテム名", "出現条件", "初期位置のズレX", "初期位置のズレY", "グラフィック", "Z座標", "透明",
    "マーク", "巨大化", "取得タイプ", "キャラの頭上にアイテム表示", "効果音", "効果", "",
};

const char* const OnOffNames[3] = {"OFF", "ON", ""};
const char* const GraphicKindNames[6] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
const char* const MarkDisplayNames[4] = {"表示しない", "表示する", "エディターでのみ表示", ""};
const char* const BlockTypeNames[4] = {"当たらない", "当たる", "主人公が当たると即死", ""};
// A stored 2 is shown by position 3, the text "2".
const char* const InvalidForceNames[10] = {"なし", "0", "1", "2", "3", "4", "5", "6", "7", ""};
const char* const BlockActionNames[7] = {
    "なし", "ジャンプ X=高さ(hbl)", "ジャンプ禁止", "移動速度変更 X=％", "左移動 X=移動速度", "右移動 X=移動速度", "",
};
const char* const ItemSourceNames[4] = {"なし", "コモンパレット", "ステージパレット", ""};
const char* const ItemSourceCommonNames[3] = {"なし", "コモンパレット", ""};

// Rows run parallel to BlockActionNames: row 1, the jump, takes 1 to 20 and starts at 7, while row
// 2 takes no X.
const BlockActionRange BlockActionRanges[6] = {
    {0, 0, 0}, {1, 20, 7}, {0, 0, 0}, {0, 500, 200}, {1, 200, 30}, {1, 200, 30},
};

const char* const CharaOperationNames[3] = {"プレイヤー", "コンピューター", ""};
const char* const PlayerNumberNames[2] = {"1", ""};
const char* const CharaFlyNames[5] = {
    "OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)", "ON (ブロックに当たると即死)", "",
};
const char* const CharaInvincibleNames[4] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
// The text is the square of the stored value: position 1 is stored as 2 and reads ×4.
const char* const GiantSizeNames[11] = {"しない", "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
const char* const GiantSizeOnlyNames[10] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
const char* const CharaViewNames[6] = {
    "画面内全て", "キャラを中心とした円形", "キャラの前方に円形", "キャラを中心とした正方形", "キャラの前方に正方形", "",
};
const char* const TackleRangeNames[5] = {
    "キャラ対キャラの当たり判定範囲（推奨）", "キャラ対ショットの当たり判定範囲", "ショット対キャラの当たり判定範囲",
    "32×32", "",
};
const char* const ActRangeNames[5] = {"画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲", ""};
const char* const ActModeNames[4] = {
    "範囲かグループが真なら成立", "一度範囲かグループが真になると、以後無条件で成立", "範囲とグループが偽なら成立", "",
};

const char* const TakeTypeNames[4] = {"1回だけ取れる", "何回でも取れる", "取れない", ""};
