// The command コードの実行 and the evaluator's host over the running stage.
#include "game/flow/CodeCommand.h"

#include "game/flow/CharaBase.h"
#include "game/flow/CodeEval.h"
#include "game/platform/DisplayBoxes.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/EdCommand.h"

namespace {

enum { SYS_TIME = 0, SYS_SCROLL_X, SYS_SCROLL_Y, SYS_SCORE, SYS_LIFE };
enum { PROP_HP = 8, PROP_SP, PROP_MAX_HP, PROP_MAX_SP, PROP_CID, PROP_Z, PROP_MARK, PROP_SIGHT, PROP_POWER,
       PROP_IMP, PROP_DEF, PROP_IMPD, PROP_STOP, PROP_GETSC };
constexpr int kLimit = 999999;
constexpr int kInfiniteLives = 999999;

// Where a property lives and what an assignment may store into it.
struct Field {
    void* m_pStorage;
    int m_nWidth, m_nMin, m_nMax;
};

int ReadField(const Field& f)
{
    if (f.m_nWidth == 1)
        return *static_cast<const int8_t*>(f.m_pStorage);
    if (f.m_nWidth == 2)
        return *static_cast<const int16_t*>(f.m_pStorage);
    return *static_cast<const int32_t*>(f.m_pStorage);
}

void Take(cCodeToken& token, const Field& f)
{
    token.m_pStorage = f.m_pStorage;
    token.m_nWidth = f.m_nWidth;
    token.m_nMin = f.m_nMin;
    token.m_nMax = f.m_nMax;
    token.m_nValue = ReadField(f);
}

// The property of the character; false for an index outside CodeCharaProps.
bool CharaField(cCharaBase& c, int prop, Field& f)
{
    cEdChara& r = c.m_Rec;
    if (prop >= 0 && prop < PROP_HP) {
        f = {&c.m_Vars.At(prop + 1), 4, -kLimit, kLimit};
        return true;
    }
    switch (prop) {
    case PROP_HP: f = {&c.m_nHp, 4, 0, r.m_nHP}; return true;
    case PROP_SP: f = {&c.m_nSp, 4, 0, r.m_nSP}; return true;
    case PROP_MAX_HP: f = {&r.m_nHP, 4, 1, kLimit}; return true;
    case PROP_MAX_SP: f = {&r.m_nSP, 4, 1, kLimit}; return true;
    case PROP_CID: f = {&r.m_cCharaId, 1, 0, 99}; return true;
    case PROP_Z: f = {&r.m_cZ, 1, 0, 7}; return true;
    case PROP_MARK: f = {&r.m_sMark, 2, 0, 119}; return true;
    case PROP_SIGHT: f = {&r.m_cViewRange, 1, 0, 40}; return true;
    case PROP_POWER: f = {&r.m_nTacklePower, 4, -kLimit, kLimit}; return true;
    case PROP_IMP: f = {&r.m_cTackleImpact, 1, -20, 20}; return true;
    case PROP_DEF: f = {&r.m_nDefence, 4, 0, kLimit}; return true;
    case PROP_IMPD: f = {&r.m_cImpactResist, 1, 0, 20}; return true;
    case PROP_STOP: f = {&r.m_sStopEase, 2, 0, 200}; return true;
    case PROP_GETSC: f = {&r.m_nScore, 4, -kLimit, kLimit}; return true;
    default: return false;
    }
}

// The system value; false for an index outside CodeSysProps. Infinite lives read 0 and stay
// infinite whatever is assigned.
bool SystemField(int prop, Field& f)
{
    StageScene& scene = *g_pStageScene;
    switch (prop) {
    case SYS_TIME: f = {&scene.m_nTimeLeft, 4, 0, 999}; return true;
    case SYS_SCROLL_X: f = {&g_StageLoadBuffer.m_nAutoScrollX, 4, -480, 480}; return true;
    case SYS_SCROLL_Y: f = {&g_StageLoadBuffer.m_nAutoScrollY, 4, -480, 480}; return true;
    case SYS_SCORE: f = {&g_PlayState.m_nScore, 4, 0, kLimit}; return true;
    case SYS_LIFE:
        if (g_PlayState.m_nLives == kInfiniteLives)
            f = {&g_PlayState.m_nLives, 4, kInfiniteLives, kInfiniteLives};
        else
            f = {&g_PlayState.m_nLives, 4, 0, 99};
        return true;
    default: return false;
    }
}

class cStageCodeHost : public cCodeHost {
public:
    explicit cStageCodeHost(cCharaBase& chara) : m_chara(chara) {}

    bool ObjectPresent(int object) override { return object != CODE_OBJ_TG || m_chara.m_pTarget; }

    bool Bind(cCodeToken& token) override
    {
        Field f = {};
        if (token.m_nKind == CODE_VARIABLE)
            return BindVariable(token);
        if (token.m_nKind == CODE_SYS_PROP) {
            if (!SystemField(token.m_nSysProp, f))
                return StatusError();
            Take(token, f);
            if (token.m_nSysProp == SYS_LIFE && g_PlayState.m_nLives == kInfiniteLives)
                token.m_nValue = 0;
            return true;
        }
        cCharaBase* owner = Object(token.m_nObject);
        if (!owner)
            return false;
        if (!CharaField(*owner, token.m_nCharaProp, f))
            return StatusError();
        Take(token, f);
        return true;
    }

    void Assigned(const cCodeToken& left) override
    {
        StageScene& scene = *g_pStageScene;
        if (left.m_nKind == CODE_SYS_PROP) {
            if (left.m_nSysProp == SYS_SCROLL_X)
                scene.m_ScrollX.SetSpeed(scene.m_ScrollX.m_bAuto, g_StageLoadBuffer.m_nAutoScrollX);
            else if (left.m_nSysProp == SYS_SCROLL_Y)
                scene.m_ScrollY.SetSpeed(scene.m_ScrollY.m_bAuto, g_StageLoadBuffer.m_nAutoScrollY);
            return;
        }
        if (left.m_nKind != CODE_CHARA_PROP)
            return;
        cCharaBase& c = *Object(left.m_nObject);
        switch (left.m_nCharaProp) {
        case PROP_HP:
            if (&c != &m_chara && c.m_nHp < 1)
                scene.m_bHpCheck = 1;
            break;
        case PROP_MAX_HP: ClampValue(c.m_nHp, 1, c.m_Rec.m_nHP); break;
        case PROP_MAX_SP: ClampValue(c.m_nSp, 1, c.m_Rec.m_nSP); break;
        case PROP_SIGHT:
            if (c.m_nControl == 0)
                UpdateSight(c);
            break;
        default: break;
        }
    }

    int NextRandom() override { return g_pStageScene->m_Random.Next(); }
    void ErrorBox(const std::string& text) override { DDMesBox(text.c_str(), "エラー", MB_OK); }
    void DebugErrorBox(const std::string& text) override { DDDebugErrorBox(text.c_str()); }

private:
    // The character of the object: "sys" stands for the running character, as no prefix does.
    cCharaBase* Object(int object)
    {
        switch (object) {
        case CODE_OBJ_MY:
        case CODE_OBJ_SYS: return &m_chara;
        case CODE_OBJ_TG: return m_chara.m_pTarget;
        case CODE_OBJ_PL: return &Player.At(0);
        default:
            ErrorBox(CodeErrorText(CODE_ERR_OBJECT_SETUP));
            return nullptr;
        }
    }

    bool BindVariable(cCodeToken& token)
    {
        int* v = nullptr;
        if (token.m_nVarGroup == 0)
            v = &g_PlayState.m_vCommonVars.At(token.m_nVarIndex);
        else if (token.m_nVarGroup == 1)
            v = &g_pStageScene->m_StageVars.At(token.m_nVarIndex);
        else {
            DebugErrorBox(CodeErrorText(CODE_ERR_VARIABLE));
            return false;
        }
        Take(token, Field{v, 4, -kLimit, kLimit});
        return true;
    }

    bool StatusError()
    {
        DebugErrorBox(CodeErrorText(CODE_ERR_STATUS));
        return false;
    }

    cCharaBase& m_chara;
};

}  // namespace

int RunCode(const std::string& text, cCharaBase& chara)
{
    const int hp = chara.m_nHp, sp = chara.m_nSp;
    cStageCodeHost host(chara);
    if (!RunCodeText(text, host))
        return 0;
    if (chara.m_nHp != hp)
        chara.StartHpGauge(chara.m_nHp - hp);
    if (chara.m_nSp != sp)
        chara.StartSpGauge(chara.m_nSp - sp);
    return 1;
}

void ExecCode(cCharaBase& chara, const cEdCommand& command)
{
    RunCode(command.m_strText, chara);
}

void ExecCodeCommand(cCharaBase& chara, cCommandInst& inst)
{
    ExecCode(chara, *inst.m_pCommand);
}

int CodeItemEffect(cHero& taker, const cEdCommand& command)
{
    ExecCode(taker, command);
    return 0;
}
