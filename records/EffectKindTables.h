// The kinds of character and screen effects: names, speed notes and the five parameters of each kind.
#pragma once

#include "records/EffectParamSpec.h"

#include <cstdint>

constexpr int kEffectParamCount = 5;

// A read-only kind table. Kinds are 1-based as stored in `m_nKind`; kind 0 is "no effect" and has
// no name, no note and five empty specs. Names and notes are each ended by an empty string.
struct EffectKindTable {
    const char* const* names;                         // name of kind k at k-1
    const char* const* notes;                         // speed note of kind k at k-1
    const EffectParamSpec (*specs)[kEffectParamCount]; // specs[k][j]: parameter j+1 of kind k
    int nKindCount;                                    // kinds 1..nKindCount exist

    // "" for kind 0 and for kinds outside the table.
    const char* Name(int kind) const;
    const char* Note(int kind) const;
    // The empty spec for kind 0, kinds outside the table and parameters outside 0..4.
    const EffectParamSpec& Spec(int kind, int param) const;
};

extern const EffectKindTable CharaEffectKindTable;  // 16 kinds
extern const EffectKindTable ScrEffectKindTable;    // 13 kinds
