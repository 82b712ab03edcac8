// Row texts of commands: one renderer per command kind behind one dispatcher.
#include "editor/flow/CommandTexts.h"

#include "base/StringUtil.h"
#include "common/ValueFormat.h"
#include "records/CommandNames.h"
#include "records/CondNames.h"
#include "records/Database.h"
#include "records/FlowNames.h"
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"
#include "records/MoveShotNames.h"

#include <algorithm>

namespace {
// Longest time a summed or multiplied time shows: sums beyond it would overflow a stored time.
constexpr int kMaxShownTime = 9999;
// Applies to distances whose unit is not 1; StraightMoveTime turns 6 such units into 96 dots
// before dividing by the speed.
constexpr int kDotsPerHbl = 16;
// Both estimates divide by this last, turning frames into tenths of a second: 60 frames give 10,
// which is one second.
constexpr int kFramesPerTenth = 6;

// Passed to each part renderer as a const reference; text is itself a reference, so a const Line
// can still append to it. The struct owns nothing and must not outlive the arguments of
// RenderCommandText.
struct Line {
    std::string& text;
    const cEdCommand& cmd;
    const CommandTextNames& names;

    // An index past the stored parameters reads as 0, so a record with a short list needs no size
    // checks in the renderers. Zero is often a real choice too: an effect command without
    // parameters shows the erase text.
    int P(unsigned index) const { return index < cmd.m_vParams.size() ? cmd.m_vParams[index] : 0; }
    // Only the exact value 1 counts as parallel; another non-zero value does not.
    bool Parallel() const { return cmd.m_bParallel == 1; }
};

// The fallback is one shared object that lives until the program ends, so the returned reference
// stays valid either way and callers need no null check.
const cEdMove& MoveOf(const cEdCommand& cmd)
{
    static const cEdMove kDefault;
    return cmd.m_spMove ? *cmd.m_spMove : kDefault;
}

const cEdShot& ShotOf(const cEdCommand& cmd)
{
    static const cEdShot kDefault;
    return cmd.m_spShot ? *cmd.m_spShot : kDefault;
}

// The sign test comes before the cast, because a negative index would turn into a huge size_t. The
// returned pointer leads into the entry's own string, so use it at once and do not keep it past a
// change of the list.
template <typename T>
const char* EntryName(const cCheckedVector<T>* list, int index)
{
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size())
        return kUnknownName;
    return (*list)[index].m_strName.c_str();
}

// T is named by the caller while Member is deduced, as in DatabaseName<cEdAnime>. The database
// pointer is tested first because applying the member pointer to a null database would be
// undefined.
template <typename T, typename Member>
const char* DatabaseName(const Line& l, Member member, int index)
{
    return l.names.m_pDatabase ? EntryName<T>(&(l.names.m_pDatabase->*member), index) : kUnknownName;
}

// T(v): the time, "P-" before it when the command runs with the next.
void Time(const Line& l, int value)
{
    StrFormat(l.text, l.Parallel() ? "P-%d" : "%d", value);
}

// E(text): a preformatted time.
void TimeText(const Line& l, const char* text)
{
    StrFormat(l.text, l.Parallel() ? "P-%s" : "%s", text);
}

// The text is built in a string of its own and then sent through TimeText, so an estimate gets the
// same prefix as a plain time: 5.33 in a parallel command shows as "P-5.3?".
void Estimate(const Line& l, double time)
{
    std::string text;
    StrFormat(text, "%0.1lf?", time);
    TimeText(l, text.c_str());
}

// Takes a long long so that callers can add or multiply before the value is narrowed: 6000 doubled
// is 12000 and shows as 9999. There is no lower bound.
int CapTime(long long time)
{
    return static_cast<int>(std::min<long long>(time, kMaxShownTime));
}

// Target spec 0 gives a direction name with the angle joined to it without a space, and an angle
// of 0 is left out. Spec 1 gives target coordinates, and other specs add nothing.
void DirectionPart(const Line& l)
{
    const cEdMove& move = MoveOf(l.cmd);
    if (move.m_cTargetSpec == 0) {
        StrFormat(l.text, " %s", NameAt(MoveDirectionNames, move.m_cDirection));
        if (move.m_sAngle != 0)
            StrFormat(l.text, "%d", move.m_sAngle);
        return;
    }
    if (move.m_cTargetSpec != 1)
        return;
    // An avoid move shows both coordinates whatever its flags say. For other kinds an axis without
    // its flag shows as "-", so X alone at 5 reads "目標(5,-)".
    bool x = move.m_bTargetX || l.cmd.m_cKind == CMD_MOVE_AVOID;
    bool y = move.m_bTargetY || l.cmd.m_cKind == CMD_MOVE_AVOID;
    if (x && y)
        StrFormat(l.text, " 目標(%d,%d)", move.m_sTargetX, move.m_sTargetY);
    else if (x)
        StrFormat(l.text, " 目標(%d,-)", move.m_sTargetX);
    else if (y)
        StrFormat(l.text, " 目標(-,%d)", move.m_sTargetY);
    else
        l.text += " 目標(-,-)";
}

// The timing value picks which two of time, speed and distance the row shows. Time comes from the
// command itself, speed and distance from the move record; a distance gets "dot" only for unit 1
// and otherwise stands without a unit.
void TimingPart(const Line& l)
{
    const cEdMove& move = MoveOf(l.cmd);
    const char* dot = move.m_cLengthUnit == 1 ? "dot" : "";
    switch (move.m_cTiming) {
    case 0: StrFormat(l.text, " 時%d 速%d", l.cmd.m_sTime, move.m_sSpeed); break;
    case 1: StrFormat(l.text, " 時%d 距%d%s", l.cmd.m_sTime, move.m_sDistance, dot); break;
    case 2: StrFormat(l.text, " 速%d 距%d%s", move.m_sSpeed, move.m_sDistance, dot); break;
    default: break;
    }
}

// Timing 2 stores speed and distance but uses no stored time, so the time is worked out and marked
// as an estimate. The other timings show the command's own time.
void MoveTime(const Line& l)
{
    const cEdMove& move = MoveOf(l.cmd);
    if (move.m_cTiming == 2)
        Estimate(l, StraightMoveTime(move.m_sSpeed, move.m_sDistance, move.m_cLengthUnit));
    else
        Time(l, l.cmd.m_sTime);
}

// " 「001 name」": a palette entry by index; an index beyond the list gives an empty name.
template <typename T>
void PaletteEntryPart(const Line& l, const cCheckedVector<T>* list, int index)
{
    // The number is padded to three digits, so index 7 reads "007". It is written even when the
    // list does not hold the entry, which keeps the stored index visible beside the empty name.
    std::string number;
    FormatIntZeroPad(number, index, 3);
    bool held = list && index >= 0 && static_cast<size_t>(index) < list->size();
    StrFormat(l.text, " 「%s %s」", number.c_str(), held ? (*list)[index].m_strName.c_str() : "");
}

// A choice other than 0 or 1 gives null. Callers turn that into a null list, which
// PaletteEntryPart shows as a number with an empty name.
const PaletteLists* PaletteOf(const Line& l, int choice)
{
    if (choice == 0)
        return &l.names.m_commonPalette;
    return choice == 1 ? &l.names.m_stagePalette : nullptr;
}

void SummonPart(const Line& l)
{
    const cEdShot& shot = ShotOf(l.cmd);
    const PaletteLists* palette = PaletteOf(l, shot.m_cSummonPalette);
    switch (l.cmd.m_cKind) {
    case CMD_SUMMON_BLOCK:
        // Mode 1 erases a block and therefore names no entry; modes 0 and 2 both name the palette
        // entry, and another mode adds nothing.
        if (shot.m_cBlockSummonMode == 1)
            l.text += " ブロックを消す";
        else if (shot.m_cBlockSummonMode == 0 || shot.m_cBlockSummonMode == 2)
            PaletteEntryPart(l, palette ? palette->pBlocks : nullptr, shot.m_sSummonIndex);
        break;
    case CMD_SUMMON_CHARA: PaletteEntryPart(l, palette ? palette->pCharas : nullptr, shot.m_sSummonIndex); break;
    default: PaletteEntryPart(l, palette ? palette->pItems : nullptr, shot.m_sSummonIndex); break;
    }
}

// The clone count stands in brackets after the shot count, so 3 shots with 2 clones read "数3(2)".
// As in DirectionPart, a non-zero angle is joined to the direction name.
void ShotPart(const Line& l)
{
    const cEdShot& shot = ShotOf(l.cmd);
    StrFormat(l.text, " %s 数%d(%d)", NameAt(SpawnPatternNames, shot.m_cFormation), shot.m_cCount, shot.m_cClones);
    StrFormat(l.text, " %s", NameAt(MoveDirectionNames, shot.m_cDirection));
    if (shot.m_sAngle != 0)
        StrFormat(l.text, "%d", shot.m_sAngle);
    StrFormat(l.text, " 速%d 威%d %s", shot.m_sSpeed, shot.m_nPower, NameAt(ShotTrajectoryNames, shot.m_cTrajectory));
}

// Null means the scope is neither common nor stage, while an index outside a valid scope's list
// gives kUnknownName. VariablePart relies on this difference to write nothing in the first case
// only.
const char* VarName(const Line& l, int scope, int index)
{
    if (scope == 0)
        return EntryName(l.names.m_pCommonVars, index);
    return scope == 1 ? EntryName(l.names.m_pStageVars, index) : nullptr;
}

// " 「001 name」" of a variable; nothing for a scope that is neither common nor stage.
void VariablePart(const Line& l, int scope, int index, const char* suffix)
{
    const char* name = VarName(l, scope, index);
    if (!name)
        return;
    std::string number;
    FormatIntZeroPad(number, index, 3);
    StrFormat(l.text, " 「%s %s」%s", number.c_str(), name, suffix);
}

// Character variable numbers start at 1 but the name table starts at 0, so number 1 reads the
// first name.
const char* CharaVarName(int number)
{
    return NameAt(CharaVarNames, number - 1);
}

// A status of a subject: " 自分 の 「1 キャラ変数-1」", " 自分 の HP" or " 時間"; the left side
// of an operation adds "を" after a closing bracket and " を" after a name.
void StatusPart(const Line& l, int subject, int status, int charaVar, bool leftSide)
{
    const char* suffix = leftSide ? " を" : "";
    if (subject == 0 || subject == 1) {
        // Status 0 stands for a character variable and needs charaVar to say which one. Other
        // status codes name themselves through the status table, and charaVar is then ignored.
        if (status == 0)
            StrFormat(l.text, " %s の 「%s」%s", NameAt(SubjectNames, subject), CharaVarName(charaVar), leftSide ? "を" : "");
        else
            StrFormat(l.text, " %s の %s%s", NameAt(SubjectNames, subject), CharaStatusAt(status).name, suffix);
    } else if (subject == 2) {
        StrFormat(l.text, " %s%s", SystemStatusAt(status).name, suffix);
    }
}

// P(0) picks the left side: 1 is a variable (scope P(1), index P(2)), 0 a status (subject P(3),
// code P(4), character variable P(2)). P(5) is the operator and P(6) the right side: constant
// P(7), range P(8) to P(9), status from P(11) to P(13), or variable P(10) and P(11). So P(2) and
// P(11) each have two readings, decided by the kind beside them.
void StatusOpPart(const Line& l)
{
    if (l.P(0) == 1)
        VariablePart(l, l.P(1), l.P(2), "を");
    else if (l.P(0) == 0)
        StatusPart(l, l.P(3), l.P(4), l.P(2), true);
    StrFormat(l.text, " %s", NameAt(CalcOpNames, l.P(5)));
    switch (l.P(6)) {
    case 0: StrFormat(l.text, " %d", l.P(7)); break;
    case 1: StrFormat(l.text, " %d～%d", l.P(8), l.P(9)); break;
    case 2: StatusPart(l, l.P(12), l.P(13), l.P(11), false); break;
    case 3: VariablePart(l, l.P(10), l.P(11), ""); break;
    default: break;
    }
    // The sign follows the right operand without a space, so a constant of 50 reads " 50%".
    if (l.P(14) != 0)
        l.text += "%";
}

// P(0) is the subject, P(1) the flag and P(2) its new value. The flag entry is fetched first
// because the value's name is looked up through that entry: the same number can read differently
// under another flag.
void StatusOp2Part(const Line& l)
{
    if (l.P(0) == 0 || l.P(0) == 1) {
        const StateFlagEntry& flag = CharaStateFlagAt(l.P(1));
        StrFormat(l.text, " %s の %s を", NameAt(SubjectNames, l.P(0)), flag.name);
        StrFormat(l.text, " %s にする", StateFlagValueName(flag, l.P(2)));
    } else if (l.P(0) == 2) {
        const StateFlagEntry& flag = SystemFlagAt(l.P(1));
        StrFormat(l.text, " %s を %s にする", flag.name, StateFlagValueName(flag, l.P(2)));
    }
}

int AnimeTime(const Line& l, int index)
{
    if (!l.names.m_pDatabase || index < 0 || static_cast<size_t>(index) >= l.names.m_pDatabase->m_vAnimes.size())
        return 0;
    long long sum = 0;
    // The cap is applied after each addition, not once at the end, so a long animation cannot
    // overflow: 9000 plus 2000 becomes 9999 at once.
    for (const cEdAnimePattern& pattern : l.names.m_pDatabase->m_vAnimes[index].m_vPatterns)
        sum = CapTime(sum + pattern.m_nTime);
    return static_cast<int>(sum);
}

int EffectTime(const Line& l, int index)
{
    if (!l.names.m_pDatabase || index < 0 || static_cast<size_t>(index) >= l.names.m_pDatabase->m_vEffects.size())
        return 0;
    long long sum = 0;
    // Capped at each step for the same reason as in AnimeTime.
    for (const cEdEffectFrame& frame : l.names.m_pDatabase->m_vEffects[index].m_vFrames)
        sum = CapTime(sum + frame.m_nTime);
    return static_cast<int>(sum);
}

// Character and screen effects: the run time of the entry, doubled for a round trip.
template <typename T>
void KindEffectLine(const Line& l, cCheckedVector<T> cEdDatabase::*member, int nameStep)
{
    // Called twice per row with the same member: nameStep 0 writes the time part, another step
    // writes the name part. Null is kept for a missing database, so both steps can test the list.
    const cCheckedVector<T>* list = l.names.m_pDatabase ? &(l.names.m_pDatabase->*member) : nullptr;
    bool held = list && l.P(0) >= 0 && static_cast<size_t>(l.P(0)) < list->size();
    // The run time is the first of the entry's own parameters; an index outside the list counts as
    // 0.
    long long time = held ? (*list)[l.P(0)].m_nParams[0] : 0;
    if (nameStep == 0) {
        // Play mode 2 doubles the time, and the doubling happens in long long before the cap: 50
        // becomes 100, 6000 becomes 9999.
        Time(l, CapTime(l.P(1) == 2 ? time * 2 : time));
        return;
    }
    if (l.P(0) == 0) {
        l.text += " なし";
        return;
    }
    StrFormat(l.text, " %s", EntryName(list, l.P(0)));
    if (l.P(1) != 0)
        StrFormat(l.text, " %s", NameAt(EffectPlayModeNames, l.P(1)));
    if (l.P(2) != 0)
        l.text += " ループ実行";
}

// A message or a picture: shown until a key, until the stage ends, or for a time.
void DurationTime(const Line& l, int mode, int time)
{
    switch (mode) {
    case 0: l.text += "?"; break;
    case 1: l.text += "P-∞"; break;
    // Only the low 16 bits of the parameter count as a time, so 70000 would show as 4464.
    case 2: Time(l, static_cast<int16_t>(time)); break;
    default: break;
    }
}

// Takes the kind already mapped by RenderCommandText, so an item command shares the case of its
// counterpart. A new kind that takes time needs a case here, or it shows 0.
void TimePart(const Line& l, int kind)
{
    switch (kind) {
    case CMD_MOVE_STRAIGHT:
    case CMD_MOVE_GROUND:
    case CMD_MOVE_CHARGE:
    case CMD_MOVE_HOMING:
    case CMD_MOVE_AVOID: MoveTime(l); break;
    case CMD_MOVE_CIRCLE: {
        const cEdMove& move = MoveOf(l.cmd);
        // For a circle, the move record's angle and distance fields hold the start and end angle.
        // Timing 1 has a speed in place of a time, so the time is estimated from them.
        if (move.m_cTiming == 1)
            Estimate(l, CircleMoveTime(move.m_sAngle, move.m_sDistance, move.m_sSpeed));
        else
            Time(l, l.cmd.m_sTime);
        break;
    }
    // Sent through TimeText so that a parallel jump reads "P-?".
    case CMD_JUMP: TimeText(l, "?"); break;
    case CMD_GAME_WAIT: Time(l, static_cast<int16_t>(l.P(0))); break;
    case CMD_MESSAGE:
        // Erasing a message takes no time and holds nothing up, so "P-0" is written whatever the
        // parallel flag says. Effects and pictures with entry 0 do the same.
        if (l.P(15) != 0)
            l.text += "P-0";
        else
            DurationTime(l, l.P(6), l.P(7));
        break;
    case CMD_ANIME: Time(l, AnimeTime(l, l.P(0))); break;
    case CMD_EFFECT:
        if (l.P(0) == 0)
            l.text += "P-0";
        else
            Time(l, EffectTime(l, l.P(0)));
        break;
    case CMD_CHARA_EFFECT: KindEffectLine(l, &cEdDatabase::m_vCharaEffects, 0); break;
    case CMD_SCR_EFFECT: KindEffectLine(l, &cEdDatabase::m_vScrEffects, 0); break;
    case CMD_PICTURE:
        if (l.P(0) == 0)
            l.text += "P-0";
        else
            DurationTime(l, l.P(8), l.P(9));
        break;
    case CMD_SCREEN_COLOR:
        // With P(6) set the time is P(5) repeated P(7) times. One factor is widened before the
        // multiplication, so 600 times 20 gives 12000 without overflow and is then capped to 9999.
        Time(l, l.P(6) != 0 ? CapTime(static_cast<long long>(l.P(5)) * l.P(7)) : static_cast<int16_t>(l.P(5)));
        break;
    case CMD_WAIT:
    case CMD_MOVE_DISABLE:
    case CMD_FACING:
    case CMD_SHOT:
    case CMD_SWORD:
    case CMD_SUMMON_BLOCK:
    case CMD_SUMMON_CHARA:
    case CMD_SUMMON_ITEM:
    case CMD_GET_ITEM: Time(l, l.cmd.m_sTime); break;
    default: Time(l, 0); break;
    }
}

// Specs 0 and 1 are relative and show direction and distance; spec 2 shows coordinates with their
// kind. Any other spec shows its name alone.
void WarpPart(const Line& l)
{
    const cEdMove& move = MoveOf(l.cmd);
    StrFormat(l.text, " %s", NameAt(WarpTargetSpecNames, move.m_cTargetSpec));
    if (move.m_cTargetSpec == 0 || move.m_cTargetSpec == 1)
        StrFormat(l.text, " %s 距%d", NameAt(MoveDirectionNames, move.m_cDirection), move.m_sDistance);
    else if (move.m_cTargetSpec == 2)
        StrFormat(l.text, " %s (%d,%d)", NameAt(WarpCoordKindNames, move.m_cCoordKind), move.m_sTargetX,
                  move.m_sTargetY);
}

// P(2) is the fixed height in modes 0 and 1 but the second end of the range in mode 2, where P(4)
// is the first.
void JumpPart(const Line& l)
{
    if (l.P(0) == 0 || l.P(0) == 1)
        StrFormat(l.text, " 高さ%d", l.P(2));
    else if (l.P(0) == 2)
        StrFormat(l.text, " 高さ%d～%d", l.P(4), l.P(2));
}

void FlowOpPart(const Line& l)
{
    StrFormat(l.text, " %s %s", NameAt(FlowOpNames, l.P(0)), NameAt(FlowTargetNames, l.P(1)));
    // Only target 2 carries an identifying letter, taken from P(2).
    if (l.P(1) == 2)
        StrFormat(l.text, "(%s)", NameAt(FlowIdLetters, l.P(2)));
}

void ScreenColorPart(const Line& l)
{
    // A restore ignores the stored colour, so the remaining parameters are not shown.
    if (l.P(4) != 0) {
        l.text += " 元に戻す";
        return;
    }
    StrFormat(l.text, " R%d G%d B%d %d%%", l.P(0), l.P(1), l.P(2), l.P(3));
    // The same switch makes TimePart multiply the time by P(7), so the count shown here explains
    // the time at the start of the row.
    if (l.P(6) != 0)
        StrFormat(l.text, " 瞬間表示 × %d", l.P(7));
}

// Palette and index come from the parameters here, not from the shot record that SummonPart reads.
void GetItemPart(const Line& l)
{
    const PaletteLists* palette = PaletteOf(l, l.P(0));
    PaletteEntryPart(l, palette ? palette->pItems : nullptr, l.P(1));
}

// Uses the same mapped kind as TimePart, and the two must agree on the meaning of each parameter.
// A kind without a case ends after its name.
void ParamPart(const Line& l, int kind)
{
    switch (kind) {
    case CMD_MOVE_STRAIGHT:
    case CMD_MOVE_AVOID: DirectionPart(l); TimingPart(l); break;
    case CMD_MOVE_GROUND:
    case CMD_MOVE_CHARGE:
    case CMD_MOVE_HOMING: TimingPart(l); break;
    case CMD_MOVE_CIRCLE: {
        const cEdMove& move = MoveOf(l.cmd);
        if (move.m_cTiming == 0)
            StrFormat(l.text, " 時%d", l.cmd.m_sTime);
        else if (move.m_cTiming == 1)
            StrFormat(l.text, " 速%d", move.m_sSpeed);
        StrFormat(l.text, " 角%d～%d", move.m_sAngle, move.m_sDistance);
        break;
    }
    case CMD_FACING: StrFormat(l.text, " %s", NameAt(FacingKindNames, l.P(0))); break;
    case CMD_JUMP: JumpPart(l); break;
    case CMD_SHOT: ShotPart(l); break;
    case CMD_SWORD:
        // A sword command uses the trajectory field as an index into the sword types; ShotPart
        // reads the same field as a trajectory name.
        StrFormat(l.text, " %s 威%d", DatabaseName<cEdSwordType>(l, &cEdDatabase::m_vSwordTypes, ShotOf(l.cmd).m_cTrajectory),
                  ShotOf(l.cmd).m_nPower);
        break;
    case CMD_SUMMON_BLOCK:
    case CMD_SUMMON_CHARA:
    case CMD_SUMMON_ITEM: SummonPart(l); break;
    case CMD_FLOW_OP: FlowOpPart(l); break;
    case CMD_MESSAGE:
        if (l.P(15) != 0)
            l.text += " メッセージの消去";
        else
            StrFormat(l.text, " %s", l.cmd.m_strText.c_str());
        break;
    case CMD_WARP: WarpPart(l); break;
    case CMD_TARGET: StrFormat(l.text, " %s", NameAt(WarpTargetNames, l.P(0))); break;
    case CMD_STATUS: StatusOpPart(l); break;
    case CMD_STATUS2: StatusOp2Part(l); break;
    case CMD_GET_ITEM: GetItemPart(l); break;
    case CMD_ANIMESET: StrFormat(l.text, " %s", DatabaseName<cEdAnimeSet>(l, &cEdDatabase::m_vAnimeSets, l.P(0))); break;
    case CMD_ANIME: StrFormat(l.text, " %s", DatabaseName<cEdAnime>(l, &cEdDatabase::m_vAnimes, l.P(0))); break;
    case CMD_EFFECT:
        if (l.P(0) == 0)
            l.text += " エフェクトの消去";
        else
            StrFormat(l.text, " %s", DatabaseName<cEdEffect>(l, &cEdDatabase::m_vEffects, l.P(0)));
        break;
    case CMD_CHARA_EFFECT: KindEffectLine(l, &cEdDatabase::m_vCharaEffects, 1); break;
    case CMD_SCR_EFFECT: KindEffectLine(l, &cEdDatabase::m_vScrEffects, 1); break;
    case CMD_PICTURE:
        if (l.P(0) == 0)
            l.text += " ピクチャーの消去";
        else
            StrFormat(l.text, " %s", DatabaseName<cEdPicture>(l, &cEdDatabase::m_vPictures, l.P(0)));
        break;
    case CMD_SCREEN_COLOR: ScreenColorPart(l); break;
    case CMD_BACKGROUND: StrFormat(l.text, " %d番 を %s", l.P(0), NameAt(ShowHideNames, l.P(1))); break;
    case CMD_SOUND: StrFormat(l.text, " %s", DatabaseName<cEdSound>(l, &cEdDatabase::m_vSounds, l.P(0))); break;
    case CMD_BGM: StrFormat(l.text, " %s", DatabaseName<cEdBgm>(l, &cEdDatabase::m_vBgms, l.P(0))); break;
    case CMD_CODE: StrFormat(l.text, " %s", l.cmd.m_strText.c_str()); break;
    default: break;
    }
}
}

// Example: 6 hbl at speed 10 are 96 dots at 1 dot per frame, so 96 frames, and 96 / 6 gives 16
// tenths of a second. The zero test guards the division.
double StraightMoveTime(int speed, int distance, int unit)
{
    if (speed == 0)
        return 0;
    double dots = unit == 1 ? distance : static_cast<double>(distance) * kDotsPerHbl;
    return dots / (speed / 10.0) / kFramesPerTenth;
}

// Example: from 0 to 360 at speed 20 is 18, times 10 is 180, and divided by 6 gives 30. The cast
// keeps the whole calculation in floating point, so fractions survive.
double CircleMoveTime(int startAngle, int endAngle, int speed)
{
    if (speed == 0)
        return 0;
    return static_cast<double>(endAngle - startAngle) / speed * 10 / kFramesPerTenth;
}

void RenderCommandText(std::string& text, const cEdCommand& command, const CommandTextNames& names)
{
    const CommandKindEntry& entry = CommandKindAt(command.m_cFamily, command.m_cKind);
    // The name is compared by pointer, not by text, so this works only while CommandKindAt hands
    // back kUnknownName itself for a kind it does not hold. Kind 0 also leaves the text untouched.
    if (entry.name == kUnknownName || command.m_cKind == 0)
        return;
    // The mapped kind chooses the renderers, while the name shown still comes from the command's
    // own family: item kind 2 is rendered as command kind 17 under its item name.
    int kind = command.m_cFamily == 0 ? command.m_cKind : command.CharaKind();
    Line line{text, command, names};
    TimePart(line, kind);
    StrFormat(text, " ◆ %s ◆", entry.name);
    ParamPart(line, kind);
}
