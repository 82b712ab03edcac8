// Doubles of the appearance and flow-condition tests, until the unit that builds them replaces
// this file.
#pragma once

class cCharaBase;
class cFlowInst;

// What CheckAppearConditions answers for a block with conditions.
extern int g_nDoubleAppear;
// The flow-condition test; null: every flow's conditions hold.
extern int (*g_pfnDoubleFlowConditions)(cFlowInst& flow, cCharaBase& subject);
