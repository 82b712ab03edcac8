// Row texts of conditions and key conditions.
#include "editor/flow/CondRowTexts.h"

#include "base/StringUtil.h"
#include "editor/controls/NumberedNames.h"
#include "records/CondNames.h"
#include "records/FlowNames.h"
#include "records/NameLookup.h"

namespace {

// The pointer returned for a known subject points into the caller's list, so it is valid only
// until that list changes or is destroyed.
const char* SubjectName(const CondTextNames& names, int subject)
{
    if (!names.m_pSubjects || subject < 0 || subject >= int(names.m_pSubjects->size()))
        return kUnknownName;
    return (*names.m_pSubjects)[std::size_t(subject)].c_str();
}

// "「005 name」" of a common (scope 0) or stage (scope 1) variable.
std::string VarText(const CondTextNames& names, int scope, int number)
{
    // Number 0 counts as unknown although the list has an entry 0. With three entries, numbers 1
    // and 2 find their names, while 0 and 3 keep their number in the text but show the unknown
    // name.
    const cCheckedVector<cEdValInfo>* list = scope == 0 ? names.m_pCommonVars : names.m_pStageVars;
    bool known = list && number >= 1 && number < int(list->size());
    return NumberedNameRow(number, known ? (*list)[std::size_t(number)].m_strName : std::string(kUnknownName));
}

// Variable numbers start at 1 and the table at 0, so variable 1 reads entry 0.
const char* CondRowTextsCharaVarName(int number) { return NameAt(CharaVarNames, number - 1); }

const char* CharaStatusName(int code) { return CharaStatusAt(code).name; }
const char* SystemStatusName(int code) { return SystemStatusAt(code).name; }

// " 自分 の HP が", " 時間 が" or " 「001 abc」が": the left side of a status condition.
void AppendStatusLeft(std::string& text, const cEdCond& c, const CondTextNames& names)
{
    // Left kind 1 is a common or stage variable, chosen by the scope. Kind 0 is a status. With
    // another kind or a scope above 1 nothing is appended, and the row goes on with its right
    // side.
    if (c.m_cLeftKind == 1) {
        if (c.m_cLeftScope <= 1)
            StrFormat(text, " 「%s」が", VarText(names, c.m_cLeftScope, c.m_sVarIndex).c_str());
        return;
    }
    if (c.m_cLeftKind != 0)
        return;
    // Subjects 0 and 1 are characters and share one status table, while subject 2 uses the system
    // table, so the same m_cIndex means different things. For a character, index 0 is no status of
    // its own but says that m_sVarIndex names a character variable.
    if (c.m_cSubject <= 1) {
        const char* subject = SubjectName(names, c.m_cSubject);
        if (c.m_cIndex == 0)
            StrFormat(text, " %s の 「%s」 が", subject, CondRowTextsCharaVarName(c.m_sVarIndex));
        else
            StrFormat(text, " %s の %s が", subject, CharaStatusName(c.m_cIndex));
    } else if (c.m_cSubject == 2) {
        StrFormat(text, " %s が", SystemStatusName(c.m_cIndex));
    }
}

void AppendStatusRight(std::string& text, const cEdCond& c, const CondTextNames& names)
{
    // The right kind decides which fields count: m_nValue for 0, the random bounds for 1, the
    // right subject and index for 2, the right scope and variable for 3. Fields of the other kinds
    // may hold leftovers and are not shown. Each piece starts with a blank because it follows the
    // left side directly.
    switch (c.m_cRightKind) {
    case 0: StrFormat(text, " %d", int(c.m_nValue)); break;
    case 1: StrFormat(text, " %d～%d", int(c.m_nRandomMin), int(c.m_nRandomMax)); break;
    case 2:
        if (c.m_cRightSubject <= 1) {
            const char* subject = SubjectName(names, c.m_cRightSubject);
            if (c.m_cRightIndex == 0)
                StrFormat(text, " %s の 「%s」", subject, CondRowTextsCharaVarName(c.m_sRightVarIndex));
            else
                StrFormat(text, " %s の %s", subject, CharaStatusName(c.m_cRightIndex));
        } else if (c.m_cRightSubject == 2) {
            StrFormat(text, " %s", SystemStatusName(c.m_cRightIndex));
        }
        break;
    case 3:
        if (c.m_cRightScope <= 1)
            StrFormat(text, " 「%s」", VarText(names, c.m_cRightScope, c.m_sRightVarIndex).c_str());
        break;
    default: break;
    }
}

// " 自分 の 透明 が ON" or " 横スクロール が オートスクロール".
void AppendStateFlag(std::string& text, const cEdCond& c, const CondTextNames& names)
{
    if (c.m_cSubject <= 1) {
        const StateFlagEntry& flag = CharaStateFlagAt(c.m_cIndex);
        // In a state condition m_sVarIndex is not a variable number: it holds the value the state
        // is compared with, and its name depends on the state chosen.
        StrFormat(text, " %s の %s が %s", SubjectName(names, c.m_cSubject), flag.name,
                  StateFlagValueName(flag, c.m_sVarIndex));
    } else if (c.m_cSubject == 2) {
        const StateFlagEntry& flag = SystemFlagAt(c.m_cIndex);
        StrFormat(text, " %s が %s", flag.name, StateFlagValueName(flag, c.m_sVarIndex));
    }
}

} // namespace

void RenderCondText(std::string& text, const cEdCond& c, const CondTextNames& names)
{
    // This assignment drops the old row; everything after it appends, so it has to come first.
    text = c.m_cKind == COND_NONE ? "" : NameAt(CondKindNames, c.m_cKind);
    // m_cOp is read through this table for variable, status and state conditions. The flag and
    // distance cases look up the same field in their own tables and ignore this text.
    const char* compare = NameAt(CompareOpNames, c.m_cOp);
    switch (c.m_cKind) {
    case COND_COMMON_VAR:
    case COND_STAGE_VAR:
        StrFormat(text, " ： 「%s」 が %d %s",
                  VarText(names, c.m_cKind == COND_COMMON_VAR ? 0 : 1, c.m_sVarIndex).c_str(), int(c.m_nValue),
                  compare);
        break;
    case COND_CHARA_VAR:
        StrFormat(text, " ： キャラ変数 「%s」が %d %s", CondRowTextsCharaVarName(c.m_sVarIndex), int(c.m_nValue), compare);
        break;
    case COND_STATUS:
        text += " ：";
        AppendStatusLeft(text, c, names);
        AppendStatusRight(text, c, names);
        // The percent sign goes straight after the right side, before the comparison. Random
        // bounds 5 and 10 with the flag set read " 5～10%".
        if (c.m_bPercent)
            text += "%";
        StrFormat(text, " %s", compare);
        break;
    case COND_STATE_FLAG:
        text += " ：";
        AppendStateFlag(text, c, names);
        StrFormat(text, " %s", compare);
        break;
    case COND_FLAG:
        StrFormat(text, " ： %s が %s %s", SubjectName(names, c.m_cSubject), NameAt(FlagConditionNames, c.m_cIndex),
                  NameAt(TruthOpNames, c.m_cOp));
        break;
    case COND_DISTANCE:
        StrFormat(text, " ： %s が %s %d %s", NameAt(DistanceSubjectNames, c.m_cSubject),
                  NameAt(DistanceAxisNames, c.m_cAxis), int(c.m_nValue), NameAt(DistanceRangeNames, c.m_cOp));
        break;
    default: break;
    }
}

void RenderKeyCondRow(std::string& text, const cEdKeyCond& k)
{
    text.clear();
    if (k.m_bHoldUnbounded)
        text = "1～∞ ： ";
    else
        StrFormat(text, "%d～%d ： ", int(k.m_sHoldMin), int(k.m_sHoldMax));
    const char* sign = NameAt(KeyJoinSigns, k.m_cCombine);
    bool any = false;
    // Both bounds are needed: the vector may hold fewer entries than there are slots, and
    // KeySlotRowNames is indexed by slot.
    for (std::size_t slot = 0; slot < KEY_SLOT_COUNT && slot < k.m_vKeys.size(); ++slot) {
        if (k.m_vKeys[slot] != 1)
            continue;
        StrFormat(text, "%s %s ", KeySlotRowNames[slot], sign);
        any = true;
    }
    // Each key added its name, a blank, the sign and a blank, so the last sign and its blank are
    // cut off. With "+" two bytes go, and "← + Z + " becomes "← + Z ". The length comes from the
    // sign itself, since a sign may take several bytes. Without a pressed key the cut would eat
    // into the press time, hence the flag.
    if (any)
        text.resize(text.size() - std::string(sign).size() - 1);
}
