// The one-line texts of condition and key-condition rows, made from the record and the names the
// open editor offers; no window calls.
#pragma once

#include "base/CheckedVector.h"
#include "records/EdCond.h"
#include "records/EdKeyCond.h"
#include "records/StageRecords.h"

#include <string>

// What a condition's text names besides its own tables. Subject s of a status is entry s of
// the subjects (the sheet-dependent list with "システム"); a subject or variable that the lists
// do not hold shows "？". Entry 0 of a variable list is never shown. The lists are the caller's.
struct CondTextNames {
    const cCheckedVector<std::string>* m_pSubjects = nullptr;
    const cCheckedVector<cEdValInfo>* m_pCommonVars = nullptr;
    const cCheckedVector<cEdValInfo>* m_pStageVars = nullptr;
};

// Replaces text by the condition's row: its kind's name, then " ： " and the test, e.g.
// "コモン変数条件 ： 「001 abc」 が 10 以上". Kind 0 gives ""; a stored code outside its table shows
// "？".
void RenderCondText(std::string& text, const cEdCond& cond, const CondTextNames& names);

// Replaces text by the key condition's row: the press time ("1～∞ ： " or "min～max ： "), then
// each pressed key's short name followed by a blank, the keys joined by the sign of the key
// judge and a blank ("1～10 ： ← + Z "). Released keys are not shown.
void RenderKeyCondRow(std::string& text, const cEdKeyCond& keyCond);
