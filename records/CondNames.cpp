// Texts of the condition and status tables.
#include "records/CondNames.h"

// Display texts and value limits for conditions, statuses and state flags, looked up by code. The
// four lookup functions ending in At pass the code to EntryAt with a fallback entry, so a caller
// gets an entry to read even for an unknown code. A state flag takes a second step: its entry
// points to one of the value lists in the unnamed namespace, and StateFlagValueName picks the text
// from that list.
const char* const CondKindNames[8] = {
    "", "コモン変数条件", "ステージ変数条件", "キャラ変数条件", "ステータス条件", "ステータス条件2",
    "ステータス条件3", "距離条件",
};

const char* const CompareOpNames[7] = {"である", "でない", "以上", "以下", "より上", "より下", ""};

const char* const CondCombineNames[3] = {"全ての条件が真なら成立", "1つ以上の条件が真なら成立", ""};

const char* const TruthOpNames[3] = {"なら", "でないなら", ""};

const char* const DistanceSubjectNames[3] = {"主人公", "ターゲット", ""};
const char* const DistanceAxisNames[8] = {"横", "前", "後", "縦", "前Y", "後Y", "円", ""};
const char* const DistanceRangeNames[3] = {"以内", "外", ""};

const char* const SubjectNames[3] = {"自分", "ターゲット", ""};
const char* const SubjectSystemNames[4] = {"自分", "ターゲット", "システム", ""};
const char* const HeroSubjectNames[3] = {"主人公", "ターゲット", ""};
const char* const HeroSubjectSystemNames[4] = {"主人公", "ターゲット", "システム", ""};

const char* const LeftOperandNames[3] = {"ステータス", "変数", ""};
const char* const OperandKindNames[5] = {"定数", "乱数", "ステータス", "変数", ""};
const char* const VarScopeNames[3] = {"コモン変数", "ステージ変数", ""};
const char* const CalcModeNames[4] = {"通常の計算", "最大値に対する％で指定", "現在値に対する％で指定", ""};
const char* const OnOnlyNames[2] = {"ON", ""};

// The first pair of numbers bounds the status itself, the second the operand typed for it.
// Operands run equally far below zero, so HP holds 0..999999 but takes -999999..999999. The last
// two columns are the percentage flags for conditions and for operations.
const StatusEntry CharaStatus[16] = {
    {"キャラ変数", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"HP", 0, 999999, -999999, 999999, 0, 1, 1},
    {"SP", 0, 999999, -999999, 999999, 0, 1, 1},
    {"最大HP", 0, 999999, -999999, 999999, 0, 0, 1},
    {"最大SP", 0, 999999, -999999, 999999, 0, 0, 1},
    {"キャラID", 0, 99, -99, 99, 0, 0, 0},
    {"Z座標", 0, 8, -8, 8, 0, 0, 0},
    {"マーク番号", 0, 119, -119, 119, 0, 0, 0},
    {"視界範囲(hbl)", 0, 40, -40, 40, 0, 0, 1},
    {"体当たりの威力", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"体当たりの衝撃", -20, 20, -20, 20, 0, 0, 1},
    {"防御力", 0, 999999, -999999, 999999, 0, 0, 1},
    {"衝撃耐性", 0, 20, -20, 20, 0, 0, 1},
    {"止まりやすさ", 0, 200, -200, 200, 0, 0, 1},
    {"獲得スコア", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"", 0, 0, 0, 0, 0, 0, 0},
};

const StatusEntry SystemStatus[6] = {
    {"時間", 0, 999, -999, 999, 0, 0, 1},
    {"横スクロール速度", -480, 480, -480, 480, 0, 0, 1},
    {"縦スクロール速度", -480, 480, -480, 480, 0, 0, 1},
    {"スコア", 0, 999999, -999999, 999999, 0, 0, 1},
    {"残り人数", 0, 99, -99, 99, 0, 0, 1},
    {"", 0, 0, 0, 0, 0, 0, 0},
};

namespace {

// An unknown code gets the ranges 0..0 and no percentage choice.
const StatusEntry kUnknownStatus = {kUnknownName, 0, 0, 0, 0, 0, 0, 0};

const char* const kOnNames[] = {"ON", ""};
const char* const kOffOnNames[] = {"OFF", "ON", ""};
const char* const kFlyingNames[] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)",
                                    "ON (ブロックに当たると即死)", ""};
const char* const kInvincibleNames[] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
// The first text belongs to value 1, not 0, and the factor is the square of the value: 2 shows
// "×4" and 10 shows "×100".
const char* const kGiantNames[] = {"しない", "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
const char* const kScrollNames[] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};
const char* const kNoNames[] = {""};

// A maximum below the minimum makes the range empty, so StateFlagValueName answers kUnknownName
// for every value and never indexes the list.
const StateFlagEntry kUnknownStateFlag = {kUnknownName, 0, -1, kNoNames, 0};

} // namespace

// The range must cover exactly the texts before the list's empty string: "飛行" has 0..3 and four
// texts, "巨大化" has 1..10 and ten. A wider range would let StateFlagValueName read past the list.
const StateFlagEntry CharaStateFlag[8] = {
    {"消滅", 0, 0, kOnNames, 0},
    {"透明", 0, 1, kOffOnNames, 0},
    {"向き固定", 0, 1, kOffOnNames, 0},
    {"飛行", 0, 3, kFlyingNames, 0},
    {"無敵", 0, 2, kInvincibleNames, 0},
    {"巨大化", 1, 10, kGiantNames, 1},
    {"オートスクロールとシンクロ", 0, 1, kOffOnNames, 0},
    {"", 0, 0, kNoNames, 0},
};

const StateFlagEntry SystemFlag[3] = {
    {"横スクロール", 0, 1, kScrollNames, 0},
    {"縦スクロール", 0, 1, kScrollNames, 0},
    {"", 0, 0, kNoNames, 0},
};

const StatusEntry& CharaStatusAt(int code) { return EntryAt(CharaStatus, code, kUnknownStatus); }
const StatusEntry& SystemStatusAt(int code) { return EntryAt(SystemStatus, code, kUnknownStatus); }
const StateFlagEntry& CharaStateFlagAt(int code) { return EntryAt(CharaStateFlag, code, kUnknownStateFlag); }
const StateFlagEntry& SystemFlagAt(int code) { return EntryAt(SystemFlag, code, kUnknownStateFlag); }

const char* StateFlagValueName(const StateFlagEntry& flag, int value)
{
    // The lists carry no length, so this check is what bounds the index. For "巨大化", value 3 gives
    // index 2, "×9", and value 0 gives kUnknownName.
    if (value < flag.valueMin || value > flag.valueMax)
        return kUnknownName;
    return flag.valueNames[value - flag.valueMin];
}

const char* const FlagConditionNames[5] = {
    "左向き", "右向き", "ブロックに乗っている(ブロックキャラも含む)", "画面内にいる", "",
};

// The number shown is one above the index: variable 0 appears as "1 キャラ変数-1".
const char* const CharaVarNames[9] = {
    "1 キャラ変数-1", "2 キャラ変数-2", "3 キャラ変数-3", "4 キャラ変数-4",
    "5 キャラ変数-5", "6 キャラ変数-6", "7 キャラ変数-7", "8 キャラ変数-8", "",
};
