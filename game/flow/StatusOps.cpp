// Status operations and conditions: operands, the typed operator primitives, the character and
// system statuses and the variables.
#include "game/flow/StatusOps.h"

#include "game/flow/CharaBase.h"
#include "game/flow/CharaPhysics.h"
#include "game/flow/FlowConditions.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"
#include "records/EdCommand.h"
#include "records/EdCond.h"

#include <algorithm>
#include <cstdint>

namespace {

// Evaluates status operations and status conditions on characters, the system and variables. Both
// entry points pack their right side into an Operand, which ReadOperand turns into a number, and
// then branch on the left side: variable, system or character. Operations compute through ApplyOp,
// which limits the result to the range given for that status, while conditions end in a
// comparison. An operand that cannot be read cancels an operation and makes a condition false. A
// random operand advances the stage's generator at each evaluation, so the order of evaluation
// matters.
enum { LEFT_STATUS = 0, LEFT_VARIABLE = 1 };
enum { SCOPE_COMMON = 0, SCOPE_STAGE = 1 };
enum { SUBJECT_SELF = 0, SUBJECT_TARGET = 1, SUBJECT_SYSTEM = 2 };
enum { OPERAND_CONSTANT = 0, OPERAND_RANDOM = 1, OPERAND_STATUS = 2, OPERAND_VARIABLE = 3 };
enum CharaStatus {
    CS_VAR = 0, CS_HP, CS_SP, CS_MAX_HP, CS_MAX_SP, CS_ID, CS_Z, CS_MARK, CS_SIGHT, CS_TACKLE_POWER,
    CS_TACKLE_IMPACT, CS_DEFENCE, CS_IMPACT_RESIST, CS_STOP_EASE, CS_SCORE, CS_COUNT
};
enum SystemStatus { SS_TIME = 0, SS_SCROLL_X, SS_SCROLL_Y, SS_SCORE, SS_LIVES };
// A marker for lives that never run out, not a count. Operations hold real lives to 0..99, so
// arithmetic cannot reach it.
constexpr int kInfiniteLives = 999999;
constexpr int kLimit = 999999;

// The value cut to the width of T (wrapping).
template <class T>
int64_t Cut(int64_t v)
{
    // The step through unsigned keeps the low bits whatever the sign: 200 cut to a signed byte is
    // -56, and 300 is 44.
    return static_cast<T>(static_cast<uint64_t>(v));
}

// The operand is cut to the field's width first, and sums and differences wrap at that width
// before the range is applied. For a signed byte limited to 0..99, 50 + 100 wraps to -106 and is
// stored as 0, whereas 50 * 3 is not cut and is stored as 99.
template <class T>
void ApplyOp(T& field, int operand, int op, int min, int max)
{
    const int64_t a = Cut<T>(operand);
    const int64_t f = field;
    // Computed in 64 bits, so even 999999 * 999999 fits before it is limited.
    int64_t r = f;
    switch (op) {
    case STATUS_OP_SET: r = a; break;
    case STATUS_OP_ADD: r = Cut<T>(f + a); break;
    case STATUS_OP_SUB: r = Cut<T>(f - a); break;
    case STATUS_OP_MUL: r = f * a; break;
    case STATUS_OP_DIV:
        // A zero divisor leaves the field exactly as it was, without even limiting it to the
        // range.
        if (a == 0)
            return;
        // Division drops the fraction toward zero, so -7 / 2 gives -3; the remainder below takes
        // the sign of the field.
        r = f / a;
        break;
    case STATUS_OP_MOD:
        if (a == 0)
            return;
        r = f % a;
        break;
    case STATUS_OP_PERCENT: r = PercentRound(static_cast<int>(f), static_cast<int>(a)); break;
    default: return;
    }
    // A plain set is limited here too, so a constant outside the range ends on the nearest bound.
    field = static_cast<T>(std::clamp<int64_t>(r, min, max));
}

// A byte record field that holds a signed byte status.
void ApplyOpByteField(uint8_t& field, int operand, int op, int min, int max)
{
    // Works on a signed copy because the record's byte is unsigned: a stored 255 has to count as
    // -1 in the arithmetic.
    int8_t value = static_cast<int8_t>(field);
    ApplyOpChar(value, operand, op, min, max);
    field = static_cast<uint8_t>(value);
}

// Returns a reference, so callers can change the variable in place. Any scope but the common one
// leads to the stage's list, which is why callers check the scope first.
int& Variable(int scope, int index)
{
    if (scope == SCOPE_COMMON)
        return g_PlayState.m_vCommonVars.At(index);
    return g_pStageScene->m_StageVars.At(index);
}

int ReadSystemStatus(int index)
{
    switch (index) {
    // A stage without a time limit reads as 0, whatever the counter holds.
    case SS_TIME: return g_pStageScene->m_bNoTimeLimit ? 0 : g_pStageScene->m_nTimeLeft;
    case SS_SCROLL_X: return g_StageLoadBuffer.m_nAutoScrollX;
    case SS_SCROLL_Y: return g_StageLoadBuffer.m_nAutoScrollY;
    case SS_SCORE: return g_PlayState.m_nScore;
    // The marker is hidden from operands, which would otherwise calculate with 999999.
    case SS_LIVES: return g_PlayState.m_nLives == kInfiniteLives ? 0 : g_PlayState.m_nLives;
    default: return 0;
    }
}

// The character status; ok is false for the sight of a computer character.
int ReadCharaStatus(cCharaBase& chara, int index, int varIndex, bool& ok)
{
    const cEdChara& rec = chara.m_Rec;
    ok = true;
    switch (index) {
    case CS_VAR: return chara.m_Vars.At(varIndex);
    case CS_HP: return chara.m_nHp;
    case CS_SP: return chara.m_nSp;
    case CS_MAX_HP: return rec.m_nHP;
    case CS_MAX_SP: return rec.m_nSP;
    case CS_ID: return static_cast<int8_t>(rec.m_cCharaId);
    case CS_Z: return static_cast<int8_t>(rec.m_cZ);
    case CS_MARK: return rec.m_sMark;
    case CS_SIGHT:
        // The range is still returned when ok is false, so a caller that needs the distinction has
        // to look at the flag.
        ok = chara.m_nControl == 0;
        return static_cast<int8_t>(rec.m_cViewRange);
    case CS_TACKLE_POWER: return rec.m_nTacklePower;
    case CS_TACKLE_IMPACT: return rec.m_cTackleImpact;
    case CS_DEFENCE: return rec.m_nDefence;
    case CS_IMPACT_RESIST: return static_cast<int8_t>(rec.m_cImpactResist);
    case CS_STOP_EASE: return rec.m_sStopEase;
    case CS_SCORE: return rec.m_nScore;
    default: return 0;
    }
}

// The status subject: the system (null, with system set), the target or the character.
cCharaBase* StatusSubject(cCharaBase& self, int subject, bool& system)
{
    // Null alone is ambiguous: with system set it means the system, without it a missing target.
    // Callers must test system first. Any unlisted subject means the character itself.
    system = subject == SUBJECT_SYSTEM;
    if (system)
        return nullptr;
    return subject == SUBJECT_TARGET ? self.m_pTarget : &self;
}

// The operand's items, from a command's parameters or a condition.
struct Operand {
    int m_nKind, m_nConstant, m_nBound1, m_nBound2, m_nScope, m_nVarIndex, m_nSubject, m_nStatus;
};

// False when the operand cannot be read (no target, the sight of a computer character).
bool ReadOperand(const Operand& o, cCharaBase& self, int& value)
{
    value = 0;
    switch (o.m_nKind) {
    case OPERAND_CONSTANT: value = o.m_nConstant; return true;
    case OPERAND_RANDOM: {
        // The bounds may come in either order and both can be drawn. For 5 and 2, low is 2 and the
        // span 4, so a raw 10 gives 2 + 10 % 4 = 4. The 64-bit type keeps the span from
        // overflowing with far apart bounds.
        const int64_t low = std::min(o.m_nBound1, o.m_nBound2), high = std::max(o.m_nBound1, o.m_nBound2);
        value = static_cast<int>(low + g_pStageScene->m_Random.Next() % (high - low + 1));
        return true;
    }
    case OPERAND_STATUS: {
        bool system = false;
        cCharaBase* chara = StatusSubject(self, o.m_nSubject, system);
        if (system) {
            value = ReadSystemStatus(o.m_nStatus);
            return true;
        }
        if (!chara)
            return false;
        bool ok = true;
        value = ReadCharaStatus(*chara, o.m_nStatus, o.m_nVarIndex, ok);
        return ok;
    }
    case OPERAND_VARIABLE:
        // An unknown scope reads as 0 and still counts as a readable operand, as does an unknown
        // kind below.
        if (o.m_nScope == SCOPE_COMMON || o.m_nScope == SCOPE_STAGE)
            value = Variable(o.m_nScope, o.m_nVarIndex);
        return true;
    default: return true;
    }
}

// The parameters of an operation.
enum {
    // The values are positions in the command's parameter list, so the order is part of the data
    // format: an entry put in the middle would shift all those after it.
    P_LEFT_KIND = 0, P_SCOPE, P_VAR_INDEX, P_SUBJECT, P_STATUS, P_OPERATOR, P_OPERAND_KIND, P_CONSTANT, P_BOUND1,
    P_BOUND2, P_OPERAND_SCOPE, P_OPERAND_VAR, P_OPERAND_SUBJECT, P_OPERAND_STATUS, P_PERCENT, P_HPSP_MODE,
    P_GAUGE, P_SKIP_INVINCIBLE
};

// A parameter of the command; 0 past its list.
int Param(const cEdCommand& cmd, int index)
{
    // Lets a command with a shorter list run, with its missing trailing options switched off.
    return index < static_cast<int>(cmd.m_vParams.size()) ? cmd.m_vParams[index] : 0;
}

void OperateSystem(int status, int b, int op, bool percent)
{
    StageScene& scene = *g_pStageScene;
    // Tested before any arithmetic, since the range 0..99 would turn endless lives into 99 on the
    // first operation.
    if (status == SS_LIVES && g_PlayState.m_nLives == kInfiniteLives)
        return;
    if (percent)
        b = PercentRound(ReadSystemStatus(status), b);
    switch (status) {
    case SS_TIME: ApplyOpInt(scene.m_nTimeLeft, b, op, 0, 999); break;
    case SS_SCROLL_X:
        ApplyOpInt(g_StageLoadBuffer.m_nAutoScrollX, b, op, -480, 480);
        // The running scroll has its own speed and must be told of the change; its automatic flag
        // is passed back unchanged, so a scroll that is off stays off.
        scene.m_ScrollX.SetSpeed(scene.m_ScrollX.m_bAuto, g_StageLoadBuffer.m_nAutoScrollX);
        break;
    case SS_SCROLL_Y:
        ApplyOpInt(g_StageLoadBuffer.m_nAutoScrollY, b, op, -480, 480);
        scene.m_ScrollY.SetSpeed(scene.m_ScrollY.m_bAuto, g_StageLoadBuffer.m_nAutoScrollY);
        break;
    case SS_SCORE: ApplyOpInt(g_PlayState.m_nScore, b, op, 0, kLimit); break;
    case SS_LIVES: ApplyOpInt(g_PlayState.m_nLives, b, op, 0, 99); break;
    default: break;
    }
}

// HP or SP: the operand by the percentage mode, the new value through ChangeHp / ChangeSp.
void OperateGauge(cCharaBase& chara, bool hp, int b, int op, int mode, int gauge)
{
    const int current = hp ? chara.m_nHp : chara.m_nSp;
    const int maximum = hp ? chara.m_Rec.m_nHP : chara.m_Rec.m_nSP;
    // Mode 0 takes the operand as it is, 1 as a percentage of the maximum, 2 of the current value.
    // With maximum 200, current 50 and operand 10, these give 10, 20 and 5.
    if (mode == 1)
        b = PercentRound(maximum, b);
    else if (mode == 2)
        b = PercentRound(current, b);
    else if (mode != 0)
        return;
    // The operator runs on a copy, and only the difference is passed on. Subtracting 80 from 50
    // stops at 0, so the change handed over is -50, not -80.
    int value = current;
    ApplyOpInt(value, b, op, 0, kLimit);
    if (hp)
        chara.ChangeHp(value - current, 1, gauge);
    else
        chara.ChangeSp(value - current, gauge);
}

void RequestDeathCheck(cCharaBase& chara)
{
    // The character whose flows are running never raises the flag here; for others it is raised
    // only once HP has reached 0.
    if (&chara != g_pStageScene->m_pCurChara && chara.m_nHp <= 0)
        g_pStageScene->m_bHpCheck = 1;
}

void OperateChara(cCharaBase& chara, const cEdCommand& cmd, int b)
{
    const int status = Param(cmd, P_STATUS), op = Param(cmd, P_OPERATOR);
    cEdChara& rec = chara.m_Rec;
    // HP and SP have a percentage mode of their own in OperateGauge; converting them here too
    // would apply a percentage twice.
    if (Param(cmd, P_PERCENT) && status != CS_HP && status != CS_SP) {
        bool ok = true;
        b = PercentRound(ReadCharaStatus(chara, status, Param(cmd, P_VAR_INDEX), ok), b);
    }
    switch (status) {
    case CS_VAR: ApplyOpInt(chara.m_Vars.At(Param(cmd, P_VAR_INDEX)), b, op, -kLimit, kLimit); break;
    case CS_HP:
    case CS_SP:
        OperateGauge(chara, status == CS_HP, b, op, Param(cmd, P_HPSP_MODE), Param(cmd, P_GAUGE) != 0);
        if (status == CS_HP)
            RequestDeathCheck(chara);
        break;
    case CS_MAX_HP:
        ApplyOpInt(rec.m_nHP, b, op, 0, kLimit);
        // Lowering the maximum pulls current HP down with it, while raising it gives nothing back:
        // 80 HP becomes 50 under a maximum of 50 but stays 80 under 200. A maximum of 0 leaves 0
        // HP, hence the death check.
        chara.m_nHp = std::min(chara.m_nHp, rec.m_nHP);
        RequestDeathCheck(chara);
        break;
    case CS_MAX_SP:
        ApplyOpInt(rec.m_nSP, b, op, 0, kLimit);
        chara.m_nSp = std::min(chara.m_nSp, rec.m_nSP);
        break;
    case CS_ID: ApplyOpByteField(rec.m_cCharaId, b, op, 0, 99); break;
    case CS_Z: ApplyOpByteField(rec.m_cZ, b, op, 0, 7); break;
    case CS_MARK: ApplyOpShort(rec.m_sMark, b, op, 0, 119); break;
    case CS_SIGHT:
        // Computer characters keep their range. This also covers the ok flag that the percentage
        // step above does not look at.
        if (chara.m_nControl != 0)
            break;
        ApplyOpByteField(rec.m_cViewRange, b, op, 0, 40);
        UpdateSight(chara);
        break;
    case CS_TACKLE_POWER: ApplyOpInt(rec.m_nTacklePower, b, op, -kLimit, kLimit); break;
    case CS_TACKLE_IMPACT: ApplyOpChar(rec.m_cTackleImpact, b, op, -20, 20); break;
    case CS_DEFENCE: ApplyOpInt(rec.m_nDefence, b, op, 0, kLimit); break;
    case CS_IMPACT_RESIST: ApplyOpByteField(rec.m_cImpactResist, b, op, 0, 20); break;
    case CS_STOP_EASE:
        ApplyOpShort(rec.m_sStopEase, b, op, 0, 200);
        // The brake is derived from the record value and has to be worked out again whenever that
        // value changes.
        chara.m_dBrake = ScaleSpeedParam(rec.m_sStopEase);
        break;
    case CS_SCORE: ApplyOpInt(rec.m_nScore, b, op, -kLimit, kLimit); break;
    default: break;
    }
}

// The operand of a "％で指定" character condition: HP and SP against their maxima, else 0.
int ConditionPercentOperand(const cCharaBase& chara, int status, int b)
{
    // With a maximum of 300, an operand of 50 becomes 150, which is then compared with the current
    // HP.
    if (status == CS_HP)
        return std::clamp(PercentRound(chara.m_Rec.m_nHP, b), 0, kLimit);
    if (status == CS_SP)
        return std::clamp(PercentRound(chara.m_Rec.m_nSP, b), 0, kLimit);
    return 0;
}

// The operand cut as a status of that index compares it.
int CutForStatus(int status, int b)
{
    // Brings the right side to the width in which the status is held: an operand of 300 meets a
    // byte status as 44.
    switch (status) {
    case CS_ID: case CS_Z: case CS_SIGHT: case CS_TACKLE_IMPACT: case CS_IMPACT_RESIST:
        return static_cast<int>(Cut<int8_t>(b));
    case CS_MARK: case CS_STOP_EASE:
        return static_cast<int>(Cut<int16_t>(b));
    default: return b;
    }
}

}  // namespace

// The three typed entries differ only in the field's type, which sets the width at which ApplyOp
// cuts the operand and wraps sums.
void ApplyOpInt(int32_t& field, int operand, int op, int min, int max)
{
    ApplyOp(field, operand, op, min, max);
}

void ApplyOpChar(int8_t& field, int operand, int op, int min, int max)
{
    ApplyOp(field, operand, op, min, max);
}

void ApplyOpShort(int16_t& field, int operand, int op, int min, int max)
{
    ApplyOp(field, operand, op, min, max);
}

void ApplyStatusOperation(cCharaBase& chara, const cEdCommand& cmd)
{
    const Operand operand = {Param(cmd, P_OPERAND_KIND), Param(cmd, P_CONSTANT),
                             Param(cmd, P_BOUND1),       Param(cmd, P_BOUND2),
                             Param(cmd, P_OPERAND_SCOPE), Param(cmd, P_OPERAND_VAR),
                             Param(cmd, P_OPERAND_SUBJECT), Param(cmd, P_OPERAND_STATUS)};
    const int leftKind = Param(cmd, P_LEFT_KIND), op = Param(cmd, P_OPERATOR);
    const bool percent = Param(cmd, P_PERCENT) != 0;
    // Both checks on the left side come before the operand is read, so a command rejected here
    // draws no random number.
    if (leftKind != LEFT_STATUS && leftKind != LEFT_VARIABLE)
        return;
    const int scope = Param(cmd, P_SCOPE);
    if (leftKind == LEFT_VARIABLE && scope != SCOPE_COMMON && scope != SCOPE_STAGE)
        return;
    int b = 0;
    // Reading comes before the subject is looked up, so a random operand is drawn even if the
    // subject then turns out to be missing or is skipped as invincible.
    if (!ReadOperand(operand, chara, b))
        return;
    if (leftKind == LEFT_VARIABLE) {
        int& v = Variable(scope, Param(cmd, P_VAR_INDEX));
        // The percentage refers to the variable's own value before the change: with 40 and an
        // operand of 25 the operand becomes 10, and adding it gives 50.
        ApplyOpInt(v, percent ? PercentRound(v, b) : b, op, -kLimit, kLimit);
        return;
    }
    bool system = false;
    cCharaBase* subject = StatusSubject(chara, Param(cmd, P_SUBJECT), system);
    if (system) {
        OperateSystem(Param(cmd, P_STATUS), b, op, percent);
        return;
    }
    // The option to spare invincible characters covers the acting character as well as its target,
    // but not the system or variables, which have returned already.
    if (!subject || (Param(cmd, P_SKIP_INVINCIBLE) && subject->m_Rec.m_cInvincible != 0))
        return;
    OperateChara(*subject, cmd, b);
}

bool CheckStatusCondition(const cEdCond& c, cCharaBase& chara)
{
    const Operand operand = {c.m_cRightKind, c.m_nValue, c.m_nRandomMin, c.m_nRandomMax,
                             c.m_cRightScope, c.m_sRightVarIndex, c.m_cRightSubject, c.m_cRightIndex};
    int b = 0;
    // The right side is settled first, so an unreadable operand makes the condition false whatever
    // the left side is.
    if (!ReadOperand(operand, chara, b))
        return false;
    if (c.m_cLeftKind == LEFT_VARIABLE) {
        if (c.m_cLeftScope != SCOPE_COMMON && c.m_cLeftScope != SCOPE_STAGE)
            return false;
        // Variables have no maximum to take a share of, so in percentage mode the comparison is
        // against 0.
        return CompareByOp(Variable(c.m_cLeftScope, c.m_sVarIndex), c.m_bPercent ? 0 : b, c.m_cOp);
    }
    if (c.m_cLeftKind != LEFT_STATUS)
        return false;
    bool system = false;
    cCharaBase* subject = StatusSubject(chara, c.m_cSubject, system);
    if (system) {
        // Endless lives fail under each operator, so neither a test for few lives nor one for many
        // is met.
        if (c.m_cIndex > SS_LIVES || (c.m_cIndex == SS_LIVES && g_PlayState.m_nLives == kInfiniteLives))
            return false;
        // The time left is read directly, because ReadSystemStatus would report 0 for a stage
        // without a limit.
        const int value = c.m_cIndex == SS_TIME ? g_pStageScene->m_nTimeLeft : ReadSystemStatus(c.m_cIndex);
        return CompareByOp(value, c.m_bPercent ? 0 : b, c.m_cOp);
    }
    if (!subject)
        return false;
    // An index past the character statuses counts as met, unlike one past the system statuses,
    // which fails.
    if (c.m_cIndex >= CS_COUNT)
        return true;
    bool ok = true;
    const int value = ReadCharaStatus(*subject, c.m_cIndex, c.m_sVarIndex, ok);
    const int right = c.m_bPercent ? ConditionPercentOperand(*subject, c.m_cIndex, b) : CutForStatus(c.m_cIndex, b);
    return CompareByOp(value, right, c.m_cOp);
}
