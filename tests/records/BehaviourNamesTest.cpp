// Name tables of conditions, flows, commands, movement and shots: Shift-JIS bytes, table
// lengths and end markers, parameter counts, and safe lookup of stored codes.
#include "records/CommandNames.h"
#include "records/CondNames.h"
#include "records/FlowNames.h"
#include "records/MoveShotNames.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

std::string Hex(const char* text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char* p = text; *p; ++p) {
        // Without the cast a Shift-JIS byte such as 0x8f would be negative where char is signed,
        // and the shift would give a negative index. As unsigned, 0x8f gives digits 8 and 15, so
        // "8f".
        auto byte = static_cast<unsigned char>(*p);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Taking the array by reference keeps its length N, so the last entry can be found without
// searching for it. An empty name before the last entry fails the check, since a scan for the
// marker would stop there too early.
template <std::size_t N>
bool EndsWithMarkerOnly(const char* const (&table)[N])
{
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (table[i][0] == '\0')
            return false;
    return table[N - 1][0] == '\0';
}

} // namespace

TEST_CASE("names are Shift-JIS bytes, trail bytes equal to a backslash included")
{
    // Names are compared as hex digits so that the expected bytes do not depend on the encoding of
    // this source. The third case holds 95 5c twice, a character whose second byte equals a
    // backslash.
    struct Case { const char* name; const char* hex; };
    const Case cases[] = {
        {TriggerNames[0], "8fed8e9e"},
        {TriggerNames[19], "82c882b581698374838d815b82cc91808dec8352837d8393836882c58ec08d73816a"},
        {ShowHideNames[2], "94bd935d28955c8ea681cc94f1955c8ea629"},
        {CalcOpNames[5], "818020582082cc975d82e8"},
        {CalcOpNames[2], "817c"},
        {CondKindNames[5], "83588365815b835e83588ff08c8f32"},
        {CharaStateFlag[5].valueNames[9], "817e313030"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.hex);
        CHECK(Hex(c.name) == c.hex);
    }
}

TEST_CASE("tables end with one empty string and have the documented lengths")
{
    CHECK(EndsWithMarkerOnly(TriggerNames));
    CHECK(NameCount(TriggerNames) == 20);
    CHECK(NameCount(CompareOpNames) == 6);
    CHECK(NameCount(DistanceAxisNames) == 7);
    CHECK(NameCount(MoveDirectionNames) == 13);
    CHECK(NameCount(ShotTrajectoryNames) == 10);
    CHECK(NameCount(SpawnPatternNames) == 6);
    CHECK(NameCount(MessagePosNames) == 9);
    // The count leaves out the end marker: "Z" is at index 26, so names fill 0 to 26 and the
    // marker comes after them.
    CHECK(NameCount(FlowIdLetters) == 27);
    CHECK(EndsWithMarkerOnly(FlowIdLetters));
    CHECK(EndsWithMarkerOnly(FlowGroupLetters));
    CHECK(EndsWithMarkerOnly(FlowChangeIdNames));
    // The std::string makes == compare characters; two plain char pointers would be compared by
    // address.
    CHECK(std::string(FlowIdLetters[26]) == "Z");
    CHECK(std::string(FlowGroupLetters[1]) == "a");
    CHECK(EndsWithMarkerOnly(FacingKindNames));
    CHECK(EndsWithMarkerOnly(OnOnlyNames));
    // The condition kinds start with the empty name of kind 0 and have no end marker.
    CHECK(NameCount(CondKindNames) == 8);
    CHECK(std::string(NameAt(CondKindNames, 7)) == "距離条件");
    CHECK(std::string(NameAt(CondKindNames, 0)).empty());
}

TEST_CASE("a stored code outside its table gives the placeholder")
{
    CHECK(std::string(NameAt(TriggerNames, 19)) == TriggerNames[19]);
    // 20 is the first code past the last trigger, 19. The others cover the limits of signed and
    // unsigned bytes and a value far too large for an index.
    for (int code : {20, 21, 255, -1, -128, 1 << 30}) {
        CAPTURE(code);
        CHECK(NameAt(TriggerNames, code) == kUnknownName);
        CHECK(NameAt(CondKindNames, code) == kUnknownName);
        CHECK(CharaStatusAt(code).name == kUnknownName);
        CHECK(SystemStatusAt(code).name == kUnknownName);
        CHECK(CharaStateFlagAt(code).name == kUnknownName);
        CHECK(SystemFlagAt(code).name == kUnknownName);
    }
    for (int kind : {-1, 38, 255}) {
        CHECK(CommandKindAt(0, kind).name == kUnknownName);
        CHECK(CommandKindAt(0, kind).paramCount == 0);
    }
    CHECK(CharaStatusAt(15).name == kUnknownName);
    CHECK(CharaStatusAt(14).valueMax == 999999);
    // Index 37 exists in the table, but it is the end marker with an empty name. The lookup must
    // treat it as outside, just like 38 above; item kind 22 is the same case in family 1.
    CHECK(CommandKindAt(0, 37).name == kUnknownName);
    CHECK(CommandKindAt(1, 22).name == kUnknownName);
    CHECK(CommandKindAt(1, 21).paramCount == 0);
    // An outside code still gives a parameter row that can be indexed, with empty labels. There
    // are 6 spawn patterns, so 5 is the last real code and 6 the first outside.
    CHECK(SpawnPatternParamsAt(6)[0].label[0] == '\0');
    CHECK(ShotTrajectoryParamsAt(-1)[2].label[0] == '\0');
    CHECK(std::string(ShotTrajectoryParamsAt(8)[2].label) == "開始角度");
    CHECK(ShotTrajectoryParamsAt(8)[2].maximum == 359);
    CHECK(SpawnPatternParamsAt(5)[0].defaultValue == 6);
}

TEST_CASE("state flag values are named from the flag's first value")
{
    // Values of this flag start at 1, so the name index is the value minus 1: value 10 takes
    // valueNames[9]. Values 0 and 11 fall just outside the range.
    CHECK(std::string(StateFlagValueName(CharaStateFlag[5], 1)) == "しない");
    CHECK(std::string(StateFlagValueName(CharaStateFlag[5], 10)) == "×100");
    CHECK(StateFlagValueName(CharaStateFlag[5], 0) == kUnknownName);
    CHECK(StateFlagValueName(CharaStateFlag[5], 11) == kUnknownName);
    CHECK(std::string(StateFlagValueName(CharaStateFlag[3], 3)) == "ON (ブロックに当たると即死)");
    CHECK(StateFlagValueName(CharaStateFlag[0], 1) == kUnknownName);
    // The entry returned for an unknown flag can itself be passed on to the value lookup, so
    // callers need no check in between.
    CHECK(StateFlagValueName(CharaStateFlagAt(99), 0) == kUnknownName);
    CHECK(std::string(StateFlagValueName(SystemFlag[1], 1)) == "オートスクロール");
    CHECK(CharaStateFlag[5].giant == 1);
    for (int flag = 0; flag < 7; ++flag) {
        CAPTURE(flag);
        const StateFlagEntry& entry = CharaStateFlag[flag];
        int count = 0;
        // The scan relies on the empty name that ends each list. The number of names must equal
        // the value range, or a value within the range would have no name of its own: values 1 to
        // 10 need 10 names.
        while (entry.valueNames[count][0] != '\0')
            ++count;
        CHECK(count == entry.valueMax - entry.valueMin + 1);
    }
}

TEST_CASE("percent choices are offered where the status tables say")
{
    // The two percent columns are independent: code 1 offers percent in both places, code 0 in
    // operations only, and code 5 in neither.
    for (int code = 0; code < 15; ++code) {
        CAPTURE(code);
        CHECK(CharaStatus[code].percentInCondition == (code == 1 || code == 2 ? 1 : 0));
        CHECK(CharaStatus[code].percentInOperation == (code >= 5 && code <= 7 ? 0 : 1));
        CHECK(CharaStatus[code].reserved == 0);
    }
    // A mark number operand stays within the marks there are, -119..119.
    CHECK(CharaStatus[7].operandMin == -119);
    CHECK(SystemStatus[1].valueMin == -480);
    CHECK(std::string(SystemStatus[4].name) == "残り人数");
}

TEST_CASE("command kinds carry their parameter counts; item kinds 2..21 are kinds 17..36")
{
    // The list is indexed by kind and has 37 entries, for kinds 0 to 36. The marker at 37 is
    // checked separately.
    const std::vector<int> counts = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 3, 5, 1,
                                     17, 0, 10, 18, 3, 2, 3, 1, 1, 8, 3, 3, 14, 8, 2, 1, 2, 0};
    for (int kind = 0; kind <= 36; ++kind) {
        CAPTURE(kind);
        CHECK(CommandKindNames[kind].paramCount == counts[static_cast<size_t>(kind)]);
        // Kind 0 is the one kind without a name; an empty name anywhere else up to 36 fails.
        CHECK((kind == 0) == (CommandKindNames[kind].name[0] == '\0'));
    }
    CHECK(CommandKindNames[37].name[0] == '\0');
    CHECK(std::string(ItemCommandKindNames[1].name) == "フローの変更");
    CHECK(ItemCommandKindNames[1].paramCount == 2);
    // The offset is 15, so item 2 matches kind 17 and item 21 matches kind 36. Item 1 stays out of
    // the loop because it has its own meaning: it takes 2 parameters, while kind 16 takes 3.
    for (int item = 2; item <= 21; ++item) {
        CAPTURE(item);
        CHECK(std::string(ItemCommandKindNames[item].name) == CommandKindNames[item + kItemKindOffset].name);
        CHECK(ItemCommandKindNames[item].paramCount == CommandKindNames[item + kItemKindOffset].paramCount);
    }
    CHECK(ItemCommandKindNames[22].name[0] == '\0');
    CHECK(std::string(CommandKindNames[CMD_CODE].name) == "コードの実行");
    CHECK(std::string(CommandKindNames[CMD_STATUS2].name) == "ステータスの操作2");
}
