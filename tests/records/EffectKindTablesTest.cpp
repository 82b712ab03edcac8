// The effect-kind tables: shape, the run-time parameter, ranges holding their defaults, labels.
#include "records/EffectKindTables.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>

namespace {

// The lists end with an empty string, not with a null pointer. Without that last entry the loop
// would run past the array.
int CountNames(const char* const* names)
{
    int count = 0;
    while (names[count][0] != '\0')
        ++count;
    return count;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

} // namespace

TEST_CASE("both kind tables: kind 0 is empty and every kind is well formed")
{
    struct Table {
        const EffectKindTable& table;
        int kinds;
    };
    // The kind counts are written out here, so adding a kind to a table must be matched by this
    // list.
    for (const Table& t : {Table{CharaEffectKindTable, 16}, Table{ScrEffectKindTable, 13}}) {
        CAPTURE(t.kinds);
        CHECK(t.table.nKindCount == t.kinds);
        // Counting from the first array entry gives the full number of kinds, so the arrays begin
        // with kind 1 and have no entry for the empty kind 0. Names and notes must stay equally
        // long, as both are looked up by the same kind.
        CHECK(CountNames(t.table.names) == t.kinds);
        CHECK(CountNames(t.table.notes) == t.kinds);
        // Kind 0, one kind past the end and a negative kind all give empty texts and unlabelled
        // parameters. Callers can look up a kind from a record without checking its range first.
        for (int kind : {0, t.kinds + 1, -1}) {
            CHECK(std::string(t.table.Name(kind)).empty());
            CHECK(std::string(t.table.Note(kind)).empty());
            for (int j = 0; j < kEffectParamCount; ++j)
                CHECK(t.table.Spec(kind, j).label[0] == '\0');
        }
        for (int kind = 1; kind <= t.kinds; ++kind) {
            CAPTURE(kind);
            CHECK(t.table.Name(kind)[0] != '\0');
            // Two lines: the speed with Direct3D, then without.
            const char* note = t.table.Note(kind);
            CHECK(StartsWith(note, "Direct3D有効時："));
            CHECK(std::strstr(note, "\nDirect3D無効時：") != nullptr);
            // Parameter 0 is the run time for every kind of both tables, with the range 1 to 9999.
            // It can never be 0.
            const EffectParamSpec& run = t.table.Spec(kind, 0);
            CHECK(std::string(run.label) == "実行時間(1/10s)");
            CHECK(run.minimum == 1);
            CHECK(run.maximum == 9999);
            for (int j = 0; j < kEffectParamCount; ++j) {
                CAPTURE(j);
                const EffectParamSpec& spec = t.table.Spec(kind, j);
                // A default outside its own range would be changed as soon as it was clamped, so
                // the range must hold it.
                CHECK(spec.minimum <= spec.defaultValue);
                CHECK(spec.defaultValue <= spec.maximum);
                // An unused parameter has an empty label and three zeros. The bitwise OR is 0 only
                // if all three are, negative values included, whereas a sum could cancel out.
                if (spec.label[0] == '\0')
                    CHECK((spec.minimum | spec.maximum | spec.defaultValue) == 0);
            }
            // The index one past the last parameter gives an unlabelled entry too, and not the
            // first parameter of the next kind.
            CHECK(t.table.Spec(kind, kEffectParamCount).label[0] == '\0');
        }
    }
}

TEST_CASE("kind tables: names, labels and values the records and pages rely on")
{
    // The parameter number counts from 0, and 0 is the run time, so param 2 in the first case is
    // the third parameter. The cases include ranges below zero, such as -16 to 16 with default 0,
    // and one that allows a single value, 1 to 1.
    struct Case {
        const EffectKindTable& table;
        int kind;
        int param;
        const char* name;
        const char* label;
        int16_t sMin, sMax, sDefault;
    };
    const Case cases[] = {
        {CharaEffectKindTable, 1, 2, "破裂", "終了位置(dot)", 0, 999, 32},
        {CharaEffectKindTable, 3, 3, "分割（縦）", "分割数", 2, 16, 4},
        {CharaEffectKindTable, 4, 4, "波（横）", "波の粗さ(dot)", 1, 4, 2},
        {CharaEffectKindTable, 5, 4, "波（縦）", "波の粗さ(dot)", 1, 4, 2},
        {CharaEffectKindTable, 6, 1, "点滅", "点滅間隔(1/60s)", 1, 9999, 2},
        {CharaEffectKindTable, 9, 2, "回転（奥）", "終了位置(dot)", 0, 9999, 256},
        {CharaEffectKindTable, 10, 3, "円", "円の粗さ(dot)", 1, 4, 2},
        {CharaEffectKindTable, 12, 3, "レンズ", "ズレX(dot)", -16, 16, 0},
        {CharaEffectKindTable, 13, 3, "色変化", "色", 16, 207, 16},
        {CharaEffectKindTable, 14, 1, "半透明", "点滅間隔(1/60s)", 1, 9999, 9999},
        {CharaEffectKindTable, 16, 1, "ぼかし", "開始強度", 1, 1, 1},
        {ScrEffectKindTable, 1, 3, "移動", "終了座標X(dot)", -640, 640, 640},
        {ScrEffectKindTable, 3, 1, "振動（縦）", "振動幅(dot)", 1, 480, 4},
        {ScrEffectKindTable, 5, 3, "分割（縦）", "分割数", 2, 320, 20},
        {ScrEffectKindTable, 6, 4, "波（横）", "波の粗さ(dot)", 1, 48, 8},
        {ScrEffectKindTable, 7, 4, "波（縦）", "波の粗さ(dot)", 1, 64, 10},
        {ScrEffectKindTable, 10, 3, "円", "円の粗さ(dot)", 1, 48, 8},
        {ScrEffectKindTable, 11, 2, "拡大", "終了幅(dot)", 0, 6400, 1280},
        {ScrEffectKindTable, 12, 4, "レンズ", "ズレY(dot)", -240, 240, 0},
        {ScrEffectKindTable, 13, 2, "モザイク", "終了強度", 1, 240, 60},
    };
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        CAPTURE(c.param);
        CHECK(std::string(c.table.Name(c.kind)) == c.name);
        const EffectParamSpec& spec = c.table.Spec(c.kind, c.param);
        CHECK(std::string(spec.label) == c.label);
        CHECK(spec.minimum == c.sMin);
        CHECK(spec.maximum == c.sMax);
        CHECK(spec.defaultValue == c.sDefault);
    }
    // Parameters a kind does not use stay unlabelled.
    CHECK(CharaEffectKindTable.Spec(1, 3).label[0] == '\0');
    // These checks guard against a label slipping into a neighbouring column, which would show an
    // input for a value the kind has no use for.
    CHECK(ScrEffectKindTable.Spec(8, 2).label[0] == '\0');
    CHECK(std::string(CharaEffectKindTable.Note(8)) ==
          "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視");
    CHECK(std::string(ScrEffectKindTable.Note(13)) ==
          "Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ");
}

TEST_CASE("kind names are Shift-JIS bytes")
{
    // 破裂 in code page 932.
    const Bytes expected = {0x94, 0x6A, 0x97, 0xF4};
    const char* name = CharaEffectKindTable.Name(1);
    // The checks above compare with literals of this test's own source, so they would also pass if
    // both sides shared some other encoding. Comparing the raw bytes, two for each of the two
    // characters, pins the encoding itself.
    CHECK(Bytes(name, name + std::strlen(name)) == expected);
}
