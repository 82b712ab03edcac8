// Texts of the movement and shot tables.
#include "records/MoveShotNames.h"

// Holds the texts and parameter specs of movement and shot codes, and turns direction numbers into
// MoveDirection codes. A code is the index into its table, and each name table ends with an empty
// string that is no entry. The two spec tables run parallel to SpawnPatternNames and
// ShotTrajectoryNames; read them through the ...ParamsAt functions, which check the range.
const char* const MoveTargetSpecNames[3] = {"方向で指定", "目標座標で指定", ""};
const char* const WarpTargetSpecNames[4] = {"方向と距離で指定", "ターゲットからの方向と距離で指定", "目標座標で指定", ""};
const char* const MoveDirectionNames[14] = {
    "前", "後", "左", "右", "前Y", "後Y", "上", "下", "左上", "左下", "右上", "右下", "入力方向", "",
};
const char* const CoordKindNames[5] = {"配置位置からの相対座標", "相対座標", "絶対座標", "画面座標", ""};
// Lacks the first entry of CoordKindNames, so the codes differ by one: screen coordinates are 3
// there but 2 here.
const char* const WarpCoordKindNames[4] = {"相対座標", "絶対座標", "画面座標", ""};
const char* const RotationKindNames[5] = {
    "右回り", "左回り", "左向きなら右回り、右向きなら左回り", "左向きなら左回り、右向きなら右回り", "",
};
const char* const FacingKindNames[7] = {
    "左を向く", "右を向く", "ターゲットがいる方を向く", "ターゲットがいる方の逆を向く",
    "最後にブロックが当たった方を向く", "最後にブロックが当たった方の逆を向く", "",
};
const char* const MoveTimingNames[4] = {"時間と速度を指定", "時間と距離を指定", "速度と距離を指定", ""};
const char* const CircleTimingNames[3] = {"時間を指定", "速度を指定", ""};
const char* const JumpHeightModeNames[4] = {
    "高さがキーで調節できない", "高さがキーで調節できる(主人公のみ有効)",
    "慣性移動速度に応じて高さを決定(主人公のみ有効)", "",
};
const char* const LengthUnitNames[3] = {"(hbl)で指定", "(dot)で指定", ""};
const char* const SpawnPatternNames[7] = {"直進A", "直進B", "拡散", "落雷", "爆発", "包囲", ""};
const char* const ShotTrajectoryNames[11] = {
    "直進", "主人公を狙う", "近いキャラを狙う", "ターゲットを狙う", "主人公へ誘導",
    "近いキャラへ誘導（対象死亡時、誘導を無効化）", "ターゲットへ誘導",
    "近いキャラへ誘導（対象死亡時、対象を変更）", "ウェーブ", "落下", "",
};
const char* const BlockSummonModeNames[4] = {
    "ブロックを召喚", "ブロックを消す", "ブロックがなければ召喚、ブロックがあれば消す", "",
};
const char* const PaletteChoiceNames[3] = {"コモンパレット", "ステージパレット", ""};
const char* const CommonPaletteOnlyNames[2] = {"コモンパレット", ""};
const char* const VariationSourceNames[4] = {"パレットの設定に準ずる", "使用者と同じ", "番号で指定", ""};

namespace {

constexpr EffectParamSpec kUnused = {"", 0, 0, 0};
constexpr EffectParamSpec kInterval = {"間隔(hbl)", 0, 40, 0};
constexpr EffectParamSpec kCourseChange = {"軌道変更(hbl)", 0, 40, 0};
constexpr EffectParamSpec kTargetFaction = {"対象勢力", 0, 7, 0};
constexpr EffectParamSpec kHomingStart = {"誘導開始(hbl)", 0, 40, 0};
constexpr EffectParamSpec kHomingEnd = {"誘導終了(hbl)", 0, 999, 999};

// Stands in for a row when the code is out of range, so callers can always read three specs and
// need no null check.
const EffectParamSpec kNoParams[3] = {kUnused, kUnused, kUnused};

} // namespace

// Rows follow SpawnPatternNames: row 3 has an interval, 1 to 50 columns and their spacing, while
// row 4 uses no parameter.
const EffectParamSpec SpawnPatternParams[6][3] = {
    {kInterval, kUnused, kUnused},
    {kInterval, kUnused, kUnused},
    {{"角度", 0, 180, 30}, kUnused, kUnused},
    {kInterval, {"列の数", 1, 50, 1}, {"列の間隔(hbl)", 0, 40, 0}},
    {kUnused, kUnused, kUnused},
    {{"距離(hbl)", 0, 40, 6}, kUnused, kUnused},
};

// Rows follow ShotTrajectoryNames. The same setting can sit in different columns: the target
// faction is the second parameter in row 2 but the third in rows 5 and 7.
const EffectParamSpec ShotTrajectoryParams[10][3] = {
    {kUnused, kUnused, kUnused},
    {kCourseChange, kUnused, kUnused},
    {kCourseChange, kTargetFaction, kUnused},
    {kCourseChange, kUnused, kUnused},
    {kHomingStart, kHomingEnd, kUnused},
    {kHomingStart, kHomingEnd, kTargetFaction},
    {kHomingStart, kHomingEnd, kUnused},
    {kHomingStart, kHomingEnd, kTargetFaction},
    {{"波の最大(hbl)", 0, 100, 4}, {"波の速度", 0, 100, 4}, {"開始角度", 0, 359, 0}},
    {kCourseChange, kUnused, kUnused},
};

const EffectParamSpec* SpawnPatternParamsAt(int formation)
{
    // The limit repeats the row count of SpawnPatternParams and must grow with it, or new rows
    // give empty specs.
    if (formation < 0 || formation >= 6)
        return kNoParams;
    return SpawnPatternParams[formation];
}

const EffectParamSpec* ShotTrajectoryParamsAt(int trajectory)
{
    if (trajectory < 0 || trajectory >= 10)
        return kNoParams;
    return ShotTrajectoryParams[trajectory];
}

int DirectionToMoveDirection(int direction, int facingRight)
{
    // Entry 0 only makes the numbers 1 to 8 usable as indexes; direction 5 gives 8, up-left.
    static const int kEightWay[9] = {0, 2, 3, 6, 7, 8, 9, 10, 11};
    if (direction >= 1 && direction <= 8)
        return kEightWay[direction];
    // Unlike DirectionParamToCode, which gives 0 for slot 9, this falls back to the facing for 9
    // as well.
    return facingRight ? 3 : 2;
}
