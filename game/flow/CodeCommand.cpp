// The command コードの実行 and the evaluator's host over the running stage.
#include "game/flow/CodeCommand.h"

#include "game/flow/CharaBase.h"
#include "game/flow/CodeEval.h"
#include "game/platform/DisplayBoxes.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/CodeKeywords.h"
#include "records/EdCommand.h"

namespace {

// Connects the code evaluator to the running stage by telling it where each named value lives in
// memory. Binding a token fills in the address, width, allowed range and current value; the
// evaluator then writes through that address by itself and reports back, so that dependent state
// such as scroll speed or sight can follow. RunCode builds a host for one character, runs the text
// and compares HP and SP before and after to start the gauges. The scene is reached through
// g_pStageScene without a null test, so a stage must be running.
enum { SYS_TIME = 0, SYS_SCROLL_X, SYS_SCROLL_Y, SYS_SCORE, SYS_LIFE };
// Starts at 8 because indexes 0 to 7 are the character's own variables in CharaPlace. The values
// also index CodeCharaPropRanges, so the order must match that table.
enum { PROP_HP = 8, PROP_SP, PROP_MAX_HP, PROP_MAX_SP, PROP_CID, PROP_Z, PROP_MARK, PROP_SIGHT, PROP_POWER,
       PROP_IMP, PROP_DEF, PROP_IMPD, PROP_STOP, PROP_GETSC };
constexpr int kCodeCommandInfiniteLives = 999999;

// Where a property lives and what an assignment may store into it.
struct Field {
    void* m_pStorage;
    // The width selects how many bytes are read and written, so it must be that of the real field;
    // the limits are applied by the evaluator before it stores.
    int m_nWidth, m_nMin, m_nMax;
};

int ReadField(const Field& f)
{
    // Narrow fields are read as signed: a byte of 0xF0 gives -16, whatever signedness the field
    // was declared with.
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
    // The value is a snapshot. A token made before an assignment keeps the old value even if it
    // names the same field.
    token.m_nValue = ReadField(f);
}

// Where a value lives: its storage and its width in bytes, which is the field's own.
struct Place {
    void* m_pStorage;
    int m_nWidth;
};

template <class T>
Place PlaceOf(T& field)
{
    // Refuses at compile time a field that ReadField and the evaluator's store could not handle,
    // such as a double.
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4, "a code value is 1, 2 or 4 bytes");
    return {&field, static_cast<int>(sizeof(T))};
}

Field InRange(const Place& place, const CodeRange& range)
{
    return {place.m_pStorage, place.m_nWidth, range.m_nMin, range.m_nMax};
}

// Where the property of the character lives; false for an index outside CodeCharaProps.
bool CharaPlace(cCharaBase& c, int prop, Place& place)
{
    cEdChara& r = c.m_Rec;
    if (prop >= 0 && prop < PROP_HP) {
        // The language counts these from 0 and the container from 1, so index 0 is At(1) and index
        // 7 is At(8).
        place = PlaceOf(c.m_Vars.At(prop + 1));
        return true;
    }
    switch (prop) {
    case PROP_HP: place = PlaceOf(c.m_nHp); return true;
    case PROP_SP: place = PlaceOf(c.m_nSp); return true;
    case PROP_MAX_HP: place = PlaceOf(r.m_nHP); return true;
    case PROP_MAX_SP: place = PlaceOf(r.m_nSP); return true;
    case PROP_CID: place = PlaceOf(r.m_cCharaId); return true;
    case PROP_Z: place = PlaceOf(r.m_cZ); return true;
    case PROP_MARK: place = PlaceOf(r.m_sMark); return true;
    case PROP_SIGHT: place = PlaceOf(r.m_cViewRange); return true;
    case PROP_POWER: place = PlaceOf(r.m_nTacklePower); return true;
    case PROP_IMP: place = PlaceOf(r.m_cTackleImpact); return true;
    case PROP_DEF: place = PlaceOf(r.m_nDefence); return true;
    case PROP_IMPD: place = PlaceOf(r.m_cImpactResist); return true;
    case PROP_STOP: place = PlaceOf(r.m_sStopEase); return true;
    case PROP_GETSC: place = PlaceOf(r.m_nScore); return true;
    default: return false;
    }
}

// The property with the language's range, which the editor's check uses too; hp and sp end at
// the character's maxima.
bool CharaField(cCharaBase& c, int prop, Field& f)
{
    Place place = {};
    // The range table is indexed with prop just below, so an unknown index has to be turned away
    // first.
    if (!CharaPlace(c, prop, place))
        return false;
    f = InRange(place, CodeCharaPropRanges[prop]);
    // The table cannot hold a limit that differs per character, so the upper bound is taken from
    // the record on each binding and follows a changed maximum.
    if (CodeCharaPropRanges[prop].m_nRule == CODE_RANGE_CHARA_MAX)
        f.m_nMax = prop == PROP_HP ? c.m_Rec.m_nHP : c.m_Rec.m_nSP;
    return true;
}

// The system value with the language's range; false for an index outside CodeSysProps. Infinite
// lives read 0 and stay infinite whatever is assigned.
bool SystemField(int prop, Field& f)
{
    StageScene& scene = *g_pStageScene;
    Place place = {};
    switch (prop) {
    case SYS_TIME: place = PlaceOf(scene.m_nTimeLeft); break;
    // The scroll speeds live in the load buffer, not in the scene's scroll objects, so a write has
    // no effect on those until Assigned passes it on.
    case SYS_SCROLL_X: place = PlaceOf(g_StageLoadBuffer.m_nAutoScrollX); break;
    case SYS_SCROLL_Y: place = PlaceOf(g_StageLoadBuffer.m_nAutoScrollY); break;
    case SYS_SCORE: place = PlaceOf(g_PlayState.m_nScore); break;
    case SYS_LIFE: place = PlaceOf(g_PlayState.m_nLives); break;
    default: return false;
    }
    f = InRange(place, CodeSysPropRanges[prop]);
    if (CodeSysPropRanges[prop].m_nRule == CODE_RANGE_LIVES && g_PlayState.m_nLives == kCodeCommandInfiniteLives)
        f.m_nMin = f.m_nMax = kCodeCommandInfiniteLives;
    return true;
}

class cStageCodeHost : public cCodeHost {
public:
    explicit cStageCodeHost(cCharaBase& chara) : m_chara(chara) {}

    // Only the target can be missing. The evaluator asks this before binding, so a character
    // without a target fails quietly.
    bool ObjectPresent(int object) override { return object != CODE_OBJ_TG || m_chara.m_pTarget; }

    bool Bind(cCodeToken& token) override
    {
        Field f = {};
        if (token.m_nKind == CODE_VARIABLE)
            return BindVariable(token);
        // System values belong to no character, so they are bound before the object is looked up
        // and its prefix plays no part.
        if (token.m_nKind == CODE_SYS_PROP) {
            if (!SystemField(token.m_nSysProp, f))
                return StatusError();
            Take(token, f);
            // Only the value seen by expressions becomes 0. The storage and limits from
            // SystemField stay, so "lives + 1" computes 1, yet storing it keeps the infinite
            // count.
            if (token.m_nSysProp == SYS_LIFE && g_PlayState.m_nLives == kCodeCommandInfiniteLives)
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
            // The flag m_bAuto is handed back unchanged, so the code alters the speed without
            // switching automatic scrolling on or off.
            if (left.m_nSysProp == SYS_SCROLL_X)
                scene.m_ScrollX.SetSpeed(scene.m_ScrollX.m_bAuto, g_StageLoadBuffer.m_nAutoScrollX);
            else if (left.m_nSysProp == SYS_SCROLL_Y)
                scene.m_ScrollY.SetSpeed(scene.m_ScrollY.m_bAuto, g_StageLoadBuffer.m_nAutoScrollY);
            return;
        }
        if (left.m_nKind != CODE_CHARA_PROP)
            return;
        // The dereference relies on Bind: a token gets its storage only after the same lookup
        // succeeded, and the evaluator calls here only for tokens with storage.
        cCharaBase& c = *Object(left.m_nObject);
        switch (left.m_nCharaProp) {
        case PROP_HP:
            // Another character brought to 0 HP is left to the scene's HP check; the running
            // character does not raise that flag.
            if (&c != &m_chara && c.m_nHp < 1)
                scene.m_bHpCheck = 1;
            break;
        // A lowered maximum pulls the current value down with it: HP 80 under a new maximum of 50
        // becomes 50. The lower limit is 1, so HP of 0 rises to 1.
        case PROP_MAX_HP: ClampValue(c.m_nHp, 1, c.m_Rec.m_nHP); break;
        case PROP_MAX_SP: ClampValue(c.m_nSp, 1, c.m_Rec.m_nSP); break;
        case PROP_SIGHT:
            // Only a character with control 0 has its sight refreshed when the range changes.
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
        // Both variable groups hold plain ints and share one range, so only the lookup above
        // differs between them.
        Take(token, InRange(PlaceOf(*v), CodeVarRange));
        return true;
    }

    bool StatusError()
    {
        DebugErrorBox(CodeErrorText(CODE_ERR_STATUS));
        return false;
    }

    // Held by reference, so the host must not outlive the character; RunCode keeps it as a local
    // for one run.
    cCharaBase& m_chara;
};

}  // namespace

int RunCode(const std::string& text, cCharaBase& chara)
{
    // Taken before the run because the evaluator writes HP and SP directly, without ChangeHp or
    // ChangeSp, so nothing else notes the change.
    const int hp = chara.m_nHp, sp = chara.m_nSp;
    cStageCodeHost host(chara);
    // A failed run starts no gauge, even if an assignment before the failure has already changed
    // HP or SP.
    if (!RunCodeText(text, host))
        return 0;
    // The gauge gets the net change of the whole text: HP going from 50 to 20 and then to 40 shows
    // one change of -10.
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
    // The result is ignored, so a text that fails does not stop the remaining item effects either.
    ExecCode(taker, command);
    return 0;
}
