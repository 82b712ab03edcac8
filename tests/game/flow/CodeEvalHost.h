// A code host over plain fields, for the evaluator's tests without a running stage: three
// characters (my, tg, pl), the variables, the system values and the stage's random generator,
// recording every message.
#pragma once

#include "game/flow/CodeEval.h"
#include "game/stage/StageRandom.h"
#include "records/EdStage.h"
#include "records/PlayState.h"

#include <cstdint>
#include <string>
#include <vector>

// Gives the evaluator plain memory to work on and keeps a trace of what it did. Bind is the
// centre: it picks a field from the token's kind and numbers, and Set writes the field's address,
// width, range and present value into the token. Tokens therefore point into the host, which must
// outlive the run using them. The remaining overrides supply draws and collect assignments and
// messages for the tests to compare.
struct cFakeCodeChara {
    int32_t m_Vars[9] = {};
    int32_t m_nHp = 50, m_nSp = 20, m_nMaxHp = 100, m_nMaxSp = 50;
    uint8_t m_cId = 0, m_cZ = 0, m_cSight = 0, m_cImpactResist = 0;
    int16_t m_sMark = 0, m_sStop = 0;
    int32_t m_nPower = 0, m_nDefence = 0, m_nScore = 0;
    int8_t m_cImpact = 0;
};

class cFakeCodeHost : public cCodeHost {
public:
    // A fixed seed gives every new host the same draws, which the replay checks rely on.
    cFakeCodeHost() { m_Random.Seed(1); }

    // Only tg can be missing; the other objects are present at any time.
    bool ObjectPresent(int object) override { return object != CODE_OBJ_TG || m_bHasTarget; }

    // Variables and system values are handled first, so what comes after them is a character
    // property.
    bool Bind(cCodeToken& t) override
    {
        if (t.m_nKind == CODE_VARIABLE) {
            int32_t* group = t.m_nVarGroup == 0 ? m_Common : m_Stage;
            const int count = t.m_nVarGroup == 0 ? kCommonVars : kStageVars;
            // Like the checked vectors: an index outside the list is counted (the game would
            // report it and close) and takes the first element.
            const bool inside = t.m_nVarIndex >= 0 && t.m_nVarIndex < count;
            if (!inside)
                ++m_nOutsideIndexes;
            return Set(t, &group[inside ? t.m_nVarIndex : 0], 4, -999999, 999999);
        }
        if (t.m_nKind == CODE_SYS_PROP) {
            // Three lists in the order of m_nSysProp: index 0 is the time with 0..999, index 4 the
            // lives with 0..99.
            int32_t* sys[] = {&m_nTime, &m_nScrollX, &m_nScrollY, &m_nScore, &m_nLives};
            const int lo[] = {0, -480, -480, 0, 0}, hi[] = {999, 480, 480, 999999, 99};
            return Set(t, sys[t.m_nSysProp], 4, lo[t.m_nSysProp], hi[t.m_nSysProp]);
        }
        cFakeCodeChara& c = t.m_nObject == CODE_OBJ_TG ? m_Target : t.m_nObject == CODE_OBJ_PL ? m_Hero : m_My;
        // Properties 0 to 7 are v1 to v8, kept at their own numbers: property 2 is v3 in
        // m_Vars[3], and element 0 is not used.
        if (t.m_nCharaProp < 8)
            return Set(t, &c.m_Vars[t.m_nCharaProp + 1], 4, -999999, 999999);
        switch (t.m_nCharaProp) {
        // The maximum is read while binding, so a token already made keeps the old limit if the
        // maximum changes later in the text.
        case 8: return Set(t, &c.m_nHp, 4, 0, c.m_nMaxHp);
        case 9: return Set(t, &c.m_nSp, 4, 0, c.m_nMaxSp);
        case 10: return Set(t, &c.m_nMaxHp, 4, 1, 999999);
        case 11: return Set(t, &c.m_nMaxSp, 4, 1, 999999);
        case 12: return Set(t, &c.m_cId, 1, 0, 99);
        case 13: return Set(t, &c.m_cZ, 1, 0, 7);
        case 14: return Set(t, &c.m_sMark, 2, 0, 119);
        case 15: return Set(t, &c.m_cSight, 1, 0, 40);
        case 16: return Set(t, &c.m_nPower, 4, -999999, 999999);
        case 17: return Set(t, &c.m_cImpact, 1, -20, 20);
        case 18: return Set(t, &c.m_nDefence, 4, 0, 999999);
        case 19: return Set(t, &c.m_cImpactResist, 1, 0, 20);
        case 20: return Set(t, &c.m_sStop, 2, 0, 200);
        // Every property number above 20 ends here, at the score.
        default: return Set(t, &c.m_nScore, 4, -999999, 999999);
        }
    }

    // Only counts; HP and SP are not pulled to a changed maximum here.
    void Assigned(const cCodeToken& left) override { ++m_nAssignments; (void)left; }
    int NextRandom() override { return m_Random.Next(); }
    void ErrorBox(const std::string& text) override { m_Messages.push_back(text); }
    // Kept apart, so that a test comparing m_Messages does not see these texts.
    void DebugErrorBox(const std::string& text) override { m_DebugMessages.push_back(text); }

    // The lists of the game: the common variables and those of the running stage.
    static constexpr int kCommonVars = cPlayState::kCommonVarCount, kStageVars = kStageVarCount;
    cFakeCodeChara m_My, m_Target, m_Hero;
    bool m_bHasTarget = true;
    int32_t m_Common[kCommonVars] = {}, m_Stage[kStageVars] = {};
    int m_nOutsideIndexes = 0;
    int32_t m_nTime = 300, m_nScrollX = 0, m_nScrollY = 0, m_nScore = 0, m_nLives = 3;
    cStageRandom m_Random;
    int m_nAssignments = 0;
    std::vector<std::string> m_Messages, m_DebugMessages;

private:
    static bool Set(cCodeToken& t, void* storage, int width, int lo, int hi)
    {
        t.m_pStorage = storage;
        t.m_nWidth = width;
        t.m_nMin = lo;
        t.m_nMax = hi;
        // One-byte fields are read as signed. This suits the impact of -20..20 and does no harm to
        // the unsigned ones, whose limits stay below 128.
        t.m_nValue = width == 1 ? *static_cast<int8_t*>(storage)
                   : width == 2 ? *static_cast<int16_t*>(storage)
                                : *static_cast<int32_t*>(storage);
        return true;
    }
};
