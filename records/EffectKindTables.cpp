// The kinds of character and screen effects: names, speed notes and the five parameters of each kind.
#include "records/EffectKindTables.h"

namespace {

// Labels that several kinds share.
constexpr const char* kRunTime = "実行時間(1/10s)";
constexpr const char* kStartPos = "開始位置(dot)";
constexpr const char* kEndPos = "終了位置(dot)";
constexpr const char* kSplits = "分割数";
constexpr const char* kStartWidth = "開始幅(dot)";
constexpr const char* kEndWidth = "終了幅(dot)";
constexpr const char* kWaves = "波の数";
constexpr const char* kWaveGrain = "波の粗さ(dot)";
constexpr const char* kBlinkSpan = "点滅間隔(1/60s)";
constexpr const char* kStartAngle = "開始角度";
constexpr const char* kEndAngle = "終了角度";
constexpr const char* kStartRadius = "開始半径(dot)";
constexpr const char* kEndRadius = "終了半径(dot)";
constexpr const char* kCircleGrain = "円の粗さ(dot)";
constexpr const char* kStartDistance = "開始距離";
constexpr const char* kEndDistance = "終了距離";
constexpr const char* kShiftX = "ズレX(dot)";
constexpr const char* kShiftY = "ズレY(dot)";
constexpr const char* kStartStrength = "開始強度";
constexpr const char* kEndStrength = "終了強度";
constexpr const char* kSwingWidth = "振動幅(dot)";
constexpr const char* kSwings = "振動回数";

// Fills the parameter slots a kind does not use. Spec also returns it for bad arguments, and as a
// static object it can be handed out by reference.
constexpr EffectParamSpec kUnused = {"", 0, 0, 0};

// Both renderer headings with nothing after them, for kinds that have no speed remark.
constexpr const char* kNoteNone = "Direct3D有効時：\nDirect3D無効時：";
constexpr const char* kNoteRatherSlow = "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い";
constexpr const char* kNoteFast = "Direct3D有効時：速い\nDirect3D無効時：速い";

// Kind k stands at index k - 1, and the order must match the notes and specs below. The empty
// string at the end lets a reader walk the list without knowing its length.
const char* const kCharaEffectNames[] = {
    "破裂", "分割（横）", "分割（縦）", "波（横）", "波（縦）", "点滅", "回転A", "回転B",
    "回転（奥）", "円", "拡大", "レンズ", "色変化", "半透明", "モザイク", "ぼかし", "",
};

// One note per name, in the same order. The two rotation notes, for kinds 7 and 8, refer to each
// other's names.
const char* const kCharaEffectNotes[] = {
    kNoteNone,
    kNoteNone,
    kNoteNone,
    kNoteRatherSlow,
    kNoteRatherSlow,
    kNoteFast,
    "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視",
    "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視",
    kNoteNone,
    kNoteRatherSlow,
    kNoteNone,
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅い",
    "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→やや遅い",
    "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→遅過ぎ",
    "Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上だと遅い",
    "Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上でのみ有効。遅い",
    "",
};

// Unlike the names, the rows are indexed by the kind itself, since row 0 stands for no effect.
// Kind 4, the horizontal wave, has its name at index 3 and its parameters in row 4. Each entry is
// a label with three numbers, of which the last lies within the first two. Run times count tenths
// of a second, so 5 is half a second.
const EffectParamSpec kCharaEffectSpecs[][kEffectParamCount] = {
    {kUnused, kUnused, kUnused, kUnused, kUnused},
    {{kRunTime, 1, 9999, 5}, {kStartPos, 0, 999, 0}, {kEndPos, 0, 999, 32}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 5}, {kStartPos, 0, 999, 0}, {kEndPos, 0, 999, 32}, {kSplits, 2, 16, 4}, kUnused},
    {{kRunTime, 1, 9999, 5}, {kStartPos, 0, 999, 0}, {kEndPos, 0, 999, 32}, {kSplits, 2, 16, 4}, kUnused},
    {{kRunTime, 1, 9999, 5}, {kStartWidth, 0, 999, 0}, {kEndWidth, 0, 999, 32}, {kWaves, 2, 16, 2},
     {kWaveGrain, 1, 4, 2}},
    {{kRunTime, 1, 9999, 5}, {kStartWidth, 0, 999, 0}, {kEndWidth, 0, 999, 32}, {kWaves, 2, 16, 2},
     {kWaveGrain, 1, 4, 2}},
    {{kRunTime, 1, 9999, 10}, {kBlinkSpan, 1, 9999, 2}, kUnused, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartAngle, 0, 9999, 0}, {kEndAngle, 0, 9999, 1440}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartAngle, 0, 9999, 0}, {kEndAngle, 0, 9999, 1440}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartPos, 0, 9999, 0}, {kEndPos, 0, 9999, 256}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 5}, {kStartRadius, 0, 32, 32}, {kEndRadius, 0, 32, 0}, {kCircleGrain, 1, 4, 2},
     kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartWidth, 0, 320, 32}, {kEndWidth, 0, 320, 64}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartDistance, 0, 100, 100}, {kEndDistance, 0, 100, 5}, {kShiftX, -16, 16, 0},
     {kShiftY, -16, 16, 0}},
    {{kRunTime, 1, 9999, 10}, {"開始合成度", 1, 4, 1}, {"終了合成度", 1, 4, 1}, {"色", 16, 207, 16}, kUnused},
    {{kRunTime, 1, 9999, 10}, {kBlinkSpan, 1, 9999, 9999}, kUnused, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartStrength, 1, 16, 1}, {kEndStrength, 1, 16, 8}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartStrength, 1, 1, 1}, {kEndStrength, 1, 4, 4}, kUnused, kUnused},
};

// The numbering is separate from that of the character effects: blinking is kind 6 there and kind
// 8 here, so a kind means nothing without its table.
const char* const kScrEffectNames[] = {
    "移動", "振動（横）", "振動（縦）", "分割（横）", "分割（縦）", "波（横）", "波（縦）",
    "点滅", "回転", "円", "拡大", "レンズ", "モザイク", "",
};

// Same order as the screen effect names, with the empty end mark last.
const char* const kScrEffectNotes[] = {
    kNoteNone,
    kNoteNone,
    kNoteNone,
    kNoteNone,
    kNoteNone,
    kNoteRatherSlow,
    kNoteRatherSlow,
    kNoteFast,
    "Direct3D有効時：\nDirect3D無効時：遅い",
    kNoteRatherSlow,
    "Direct3D有効時：\nDirect3D無効時：やや遅い",
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅過ぎ",
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ",
    "",
};

// Row 0 is again no effect. Where a kind comes in a horizontal and a vertical form, the widths and
// positions of the first go up to 640 and those of the second up to 480. The limits for splits,
// waves and grain differ between the two forms as well, so a change to one row does not carry over
// to its partner.
const EffectParamSpec kScrEffectSpecs[][kEffectParamCount] = {
    {kUnused, kUnused, kUnused, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {"開始座標X(dot)", -640, 640, 0}, {"開始座標Y(dot)", -480, 480, 0},
     {"終了座標X(dot)", -640, 640, 640}, {"終了座標Y(dot)", -480, 480, 0}},
    {{kRunTime, 1, 9999, 10}, {kSwingWidth, 1, 640, 4}, {kSwings, 1, 9999, 4}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kSwingWidth, 1, 480, 4}, {kSwings, 1, 9999, 4}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartPos, 0, 640, 0}, {kEndPos, 0, 640, 640}, {kSplits, 2, 240, 15}, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartPos, 0, 480, 0}, {kEndPos, 0, 480, 480}, {kSplits, 2, 320, 20}, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartWidth, 0, 640, 0}, {kEndWidth, 0, 640, 640}, {kWaves, 2, 240, 4},
     {kWaveGrain, 1, 48, 8}},
    {{kRunTime, 1, 9999, 10}, {kStartWidth, 0, 480, 0}, {kEndWidth, 0, 480, 480}, {kWaves, 2, 320, 4},
     {kWaveGrain, 1, 64, 10}},
    {{kRunTime, 1, 9999, 10}, {kBlinkSpan, 1, 9999, 10}, kUnused, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartAngle, 0, 9999, 0}, {kEndAngle, 0, 9999, 1440}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartRadius, 0, 640, 640}, {kEndRadius, 0, 640, 0}, {kCircleGrain, 1, 48, 8},
     kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartWidth, 0, 6400, 640}, {kEndWidth, 0, 6400, 1280}, kUnused, kUnused},
    {{kRunTime, 1, 9999, 10}, {kStartDistance, 0, 1500, 1500}, {kEndDistance, 0, 1500, 5},
     {kShiftX, -320, 320, 0}, {kShiftY, -240, 240, 0}},
    {{kRunTime, 1, 9999, 10}, {kStartStrength, 1, 240, 1}, {kEndStrength, 1, 240, 60}, kUnused, kUnused},
};

// The arrays take their length from their contents, so a forgotten row would otherwise go
// unnoticed. These checks compare only the counts, not the order. The extra element is the end
// mark in names and notes, but row 0 in the specs.
static_assert(sizeof kCharaEffectNames / sizeof *kCharaEffectNames == 17, "16 kinds and the end mark");
static_assert(sizeof kCharaEffectNotes / sizeof *kCharaEffectNotes == 17, "a note per kind");
static_assert(sizeof kCharaEffectSpecs / sizeof *kCharaEffectSpecs == 17, "kind 0 and 16 kinds");
// 13 kinds plus one. A new kind needs a row in all three arrays, new numbers here and a new count
// in the table object at the end.
static_assert(sizeof kScrEffectNames / sizeof *kScrEffectNames == 14, "13 kinds and the end mark");
static_assert(sizeof kScrEffectNotes / sizeof *kScrEffectNotes == 14, "a note per kind");
static_assert(sizeof kScrEffectSpecs / sizeof *kScrEffectSpecs == 14, "kind 0 and 13 kinds");

} // namespace

// The range is tested before the shift by one, so kind 0 never becomes index -1. With 16 kinds, 1
// gives names[0], 16 gives names[15] and 17 gives the empty string. The result is never null and
// points to static text that the caller must not free.
const char* EffectKindTable::Name(int kind) const
{
    return kind >= 1 && kind <= nKindCount ? names[kind - 1] : "";
}

// Same bounds and shift as Name, so a name and its note belong to the same kind.
const char* EffectKindTable::Note(int kind) const
{
    return kind >= 1 && kind <= nKindCount ? notes[kind - 1] : "";
}

// Kinds are used unshifted here and param counts from 0. For character effects, Spec(13, 3) is the
// fourth parameter of the colour change, with the range 16 to 207.
const EffectParamSpec& EffectKindTable::Spec(int kind, int param) const
{
    // Kind 0 passes this test because it has a row of its own, while Name and Note start at 1.
    if (kind < 0 || kind > nKindCount || param < 0 || param >= kEffectParamCount)
        return kUnused;
    return specs[kind][param];
}

// The values follow the member order of the struct: names, notes, specs, count. The count is the
// bound that all three lookups trust, so it must be one less than the array lengths checked above.
const EffectKindTable CharaEffectKindTable = {kCharaEffectNames, kCharaEffectNotes, kCharaEffectSpecs, 16};
// The same lookup code serves both tables, and only the arrays and the count differ.
const EffectKindTable ScrEffectKindTable = {kScrEffectNames, kScrEffectNotes, kScrEffectSpecs, 13};
