// The System data: stored fields per version, the file's vectors, the upgrade chain of older
// files, the check of the music indices and the count of ranking columns.
#include "records/SystemData.h"

#include <cstring>
#include <vector>

// Shared by all cEdSystem objects; Validate copes with it being null.
cEdSystem::BgmCountSource cEdSystem::s_pBgmCountSource = nullptr;

namespace {

// Versions from which the file holds a member or a vector.
constexpr uint32_t kStockResetFrom = 501;
constexpr uint32_t kInfiniteLivesFrom = 191;
constexpr uint32_t kModeRulesFrom = 186;
constexpr uint32_t kBgmLoopFrom = 202;
// A 4-byte member that only files of versions 221 to 259 hold.
constexpr uint32_t kRetiredFrom = 221;
// The last version that holds the member: the range includes both ends.
constexpr uint32_t kRetiredUntil = 259;

// Moves every element from k on one place back (the last one falls off) and sets element k.
template <typename Vector, typename SetFn>
void InsertAt(Vector& values, unsigned k, SetFn set)
{
    // Runs from the back so that each element is copied before it is overwritten. With {a, b, c,
    // d} and k = 1 the loop gives {a, b, b, c}, and set then changes the second element. Element k
    // still holds its old value when set runs, so members that set doesn't touch keep it.
    for (size_t i = values.size(); i > k + 1u; --i)
        values[i - 1] = values[i - 2];
    set(values.At(static_cast<int>(k)));
}

template <typename Vector, typename T>
void InsertValueAt(Vector& values, unsigned k, const T& value)
{
    InsertAt(values, k, [&value](typename Vector::value_type& element) { element = value; });
}

// Called before an insertion so that a vector from an older file has spare elements at its end;
// the one that falls off is then a filler and not a stored value.
template <typename Vector>
void ResizeWithNew(Vector& values, unsigned count)
{
    values.Resize(count, typename Vector::value_type());
}

} // namespace

cEdSystem::cEdSystem()
{
    SetDefaults();
}

void cEdSystem::SetBgmCountSource(BgmCountSource source) { s_pBgmCountSource = source; }

// Registers the members that a file of the given version holds. New members were placed beside
// related ones, so the version limits don't rise from top to bottom. A limit here has to agree
// with the step in Upgrade that supplies the member for files below it.
void cEdSystem::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterString(&m_strTitle);
    if (version >= 185)
        RegisterInt32(&m_bOneUpOnClear);
    RegisterInt32(&m_nOneUpScore);
    RegisterInt32(&m_bHidePlacedOnPause);
    RegisterInt32(&m_bSymbolImages);

    if (version >= 205)
        RegisterInt32(&m_nFont);
    if (version >= 170)
        RegisterInt32(&m_bEvenPitch);
    if (version >= 113)
        RegisterInt32(&m_bTestFlowsAlways);
    if (version >= 184)
        RegisterInt32(&m_bReplayKeys);
    if (version >= 157)
        RegisterInt32(&m_bTitlePicture);

    RegisterInt32(&m_bShareLives);
    if (version >= 191) {
        RegisterInt32(&m_bMapOnDeath);
        RegisterInt32(&m_bMapShowsLives);
    }
    RegisterInt32(&m_nWorldCount);
    RegisterInt32(&m_bAllWorldsOpen);

    // A version 200 file, for example, holds the high score, total score and restore flags of both
    // modes and the free and test flags, but neither retry flag, as those start at 224.
    if (version >= 167) {
        RegisterInt32(&m_bStoryHighScore);
        RegisterInt32(&m_bStoryTotalScore);
        if (version >= 188)
            RegisterInt32(&m_bStoryRestoreVars);
        if (version >= 224)
            RegisterInt32(&m_bStoryRetry);
        RegisterInt32(&m_bChallengeHighScore);
        RegisterInt32(&m_bChallengeTotalScore);
        if (version >= 188) {
            RegisterInt32(&m_bChallengeRestoreVars);
            if (version >= 224)
                RegisterInt32(&m_bChallengeRetry);
            RegisterInt32(&m_bFreeRestoreVars);
        }
        if (version >= 192)
            RegisterInt32(&m_bTestRestoreVars);
    }

    if (version >= 187) {
        RegisterInt32(&m_nColourDepth);
        RegisterInt8(&m_cTransR);
        RegisterInt8(&m_cTransG);
        RegisterInt8(&m_cTransB);
    }
    if (version >= 214)
        RegisterInt32(&m_bOldAutoScrollMove);
    // These four bytes must still be consumed, or the vectors after the fields would be read from
    // the wrong offset. They go to a global because the record has no member for them.
    if (version >= kRetiredFrom && version <= kRetiredUntil)
        RegisterInt32(&g_nRetiredField32);

    if (version >= 261)
        RegisterInt32(&m_bOldGiantFlyPos);
    if (version >= 272)
        RegisterInt32(&m_bDeathEffectForStatus);
    if (version >= 287)
        RegisterInt32(&m_bInvincibleEffect);
    if (version >= 515)
        RegisterInt32(&m_nEffectSpeed);
    if (version >= 289)
        RegisterInt32(&m_bColourAnimation);
    if (version >= 525)
        RegisterInt32(&m_bOldFlowCondition);
    if (version >= 555)
        RegisterInt32(&m_bOldLightning);
    if (version >= 637)
        RegisterInt32(&m_bOldBlockSummon);
}

int cEdSystem::Load(FILE* file)
{
    // Copied before reading, so the upgrade uses the version that was current when the load began.
    const uint32_t fileVersion = g_nFileVersion;
    int loaded = LoadParts(file);
    // A partly read record is not upgraded, but Validate below still runs on it, so its music
    // indices end up in range even after a failure.
    if (loaded && fileVersion < kDataVersion)
        Upgrade(fileVersion);
    Validate();
    return loaded;
}

// Each vector that the file holds replaces the vector's contents; one it lacks keeps them.
int cEdSystem::LoadParts(FILE* file)
{
    const uint32_t version = g_nFileVersion;
    if (!cSerialRecord::Load(file) || !ReadValueVector(m_bbStock, file))
        return 0;
    // A skipped vector takes no bytes in the file, so each version test here must match the layout
    // of that version exactly. Upgrade later fills this one for versions below 501.
    if (version >= kStockResetFrom && !ReadValueVector(m_bbStockResetOnDeath, file))
        return 0;
    if (!ReadRecordVector(m_vStatusItems, file) || !ReadValueVector(m_vInitLives, file))
        return 0;
    if (version >= kInfiniteLivesFrom && !ReadValueVector(m_vInfiniteLives, file))
        return 0;
    if (version >= kModeRulesFrom && !ReadRecordVector(m_vModeRules, file))
        return 0;
    if (!ReadStringVector(m_vTexts, file) || !ReadStringVector(m_vSoundFiles, file) ||
        !ReadValueVector(m_vBgmIndex, file))
        return 0;
    if (version >= kBgmLoopFrom && !ReadValueVector(m_bbBgmLoop, file))
        return 0;
    return ReadRecordVector(m_vTitleMenu, file) && ReadRecordVector(m_vWorldMenu, file) &&
           ReadRecordVector(m_vOptionMenu, file) && ReadRecordVector(m_vIniItems, file);
}

int cEdSystem::Save(FILE* file)
{
    // Saving can change the record: music indices out of range are reset before they are written.
    Validate();
    return cSerialRecord::Save(file) && SaveParts(file);
}

// Writes all vectors without version tests, in the order LoadParts reads them. A vector added here
// needs a version limit there.
int cEdSystem::SaveParts(FILE* file)
{
    return WriteValueVector(m_bbStock, file) && WriteValueVector(m_bbStockResetOnDeath, file) &&
           WriteRecordVector(m_vStatusItems, file) && WriteValueVector(m_vInitLives, file) &&
           WriteValueVector(m_vInfiniteLives, file) && WriteRecordVector(m_vModeRules, file) &&
           WriteStringVector(m_vTexts, file) && WriteStringVector(m_vSoundFiles, file) &&
           WriteValueVector(m_vBgmIndex, file) && WriteValueVector(m_bbBgmLoop, file) &&
           WriteRecordVector(m_vTitleMenu, file) && WriteRecordVector(m_vWorldMenu, file) &&
           WriteRecordVector(m_vOptionMenu, file) && WriteRecordVector(m_vIniItems, file);
}

void cEdSystem::Validate()
{
    // Without a database every non-negative index counts as valid.
    const uint32_t bgmCount = s_pBgmCountSource ? s_pBgmCountSource() : 0x80000000u;
    // With 10 entries, index 9 stays and 10 becomes 0; -1 turns into 4294967295 in the cast and
    // becomes 0 too. With a count of 0, all indices end as 0.
    for (auto& index : m_vBgmIndex)
        if (static_cast<uint32_t>(index) >= bgmCount)
            index = 0;
}

// Each step applies to files below its version; they run oldest first, so every insertion
// index refers to the layout the vector has at that step.
void cEdSystem::Upgrade(uint32_t v)
{
    if (v < 113)
        m_bTestFlowsAlways = 0;
    if (v < 157)
        m_bTitlePicture = 0;
    if (v < 167)
        m_bStoryHighScore = m_bStoryTotalScore = m_bChallengeHighScore = m_bChallengeTotalScore = 1;
    // A menu of save, back and title grows to four lines, and the insertion at 1 moves back and
    // title to 2 and 3, where WorldMenuRole expects them.
    if (v < 169) {
        ResizeWithNew(m_vWorldMenu, kWorldMenuCount);
        InsertAt(m_vWorldMenu, kWorldAutoSave, [](cEdSysMenuItem& item) {
            item.m_bEnabled = 1;
            item.m_strText = "オートセーブ";
        });
    }
    if (v < 170)
        m_bEvenPitch = 0;
    if (v < 181) {
        // The file holds mode rules only from version 186 on, so in this step they are the ones
        // the record had before the load, normally the defaults. Columns 3 and 4 are switched off
        // in them.
        for (auto& rule : m_vModeRules) {
            rule.m_bbColumns.Resize(cEdSysModeRule::kColumnCount, 0);
            rule.m_bbColumns.At(3) = 0;
            rule.m_bbColumns.At(4) = 0;
        }
    }
    if (v < 184)
        m_bReplayKeys = 1;
    if (v < 185)
        m_bOneUpOnClear = 1;
    if (v < 187) {
        m_nColourDepth = 0;
        m_cTransR = 0;
        m_cTransG = 177;
        m_cTransB = 0;
    }
    if (v < 188)
        m_bStoryRestoreVars = m_bChallengeRestoreVars = m_bFreeRestoreVars = 1;
    if (v < 191) {
        // The file lacks this vector, and the defaults of a new project are 1 for all modes, so
        // all four entries are set: only test play keeps infinite lives.
        ResizeWithNew(m_vInfiniteLives, kPlayModeCount);
        m_vInfiniteLives.At(kModeStory) = 0;
        m_vInfiniteLives.At(kModeChallenge) = 0;
        m_vInfiniteLives.At(kModeFree) = 0;
        m_vInfiniteLives.At(kModeTestPlay) = 1;
        m_bMapOnDeath = 0;
        m_bMapShowsLives = 0;
    }
    if (v < 192)
        m_bTestRestoreVars = 1;
    if (v < 202) {
        ResizeWithNew(m_bbBgmLoop, kBgmRoleCount);
        m_bbBgmLoop.Fill(1);
    }
    if (v < 205)
        m_nFont = 60;
    if (v < 214)
        m_bOldAutoScrollMove = 1;
    if (v < 224)
        m_bStoryRetry = m_bChallengeRetry = 0;
    if (v < 261)
        m_bOldGiantFlyPos = 1;
    if (v < 272)
        m_bDeathEffectForStatus = 0;
    if (v < 287)
        m_bInvincibleEffect = 0;
    // Depends on m_nColourDepth, so it must come after the step for 187 that sets it. A version
    // 180 file gets depth 0 there and colour animation 1 here.
    if (v < 289)
        m_bColourAnimation = m_nColourDepth == 0 ? 1 : 0;
    if (v < 501) {
        ResizeWithNew(m_bbStockResetOnDeath, kStockTargetCount);
        m_bbStockResetOnDeath.Fill(0);
    }
    if (v < 515)
        m_nEffectSpeed = 16;
    if (v < 525)
        m_bOldFlowCondition = 1;
    if (v < 555)
        m_bOldLightning = 1;
    if (v < 587) {
        ResizeWithNew(m_vStatusItems, kStatusRoleCount);
        for (int role : {kStatusHp, kStatusSp}) {
            m_vStatusItems.At(role).m_nBarThreshold = 33;
            m_vStatusItems.At(role).m_nBarUnit = 1;
        }
    }
    // Versions up to 616 get 1, versions 617 to 636 get 0.
    if (v < 637)
        m_bOldBlockSummon = v <= 616 ? 1 : 0;
    UpgradeStock(v);
    UpgradeTexts(v);
    UpgradeIniItems(v);
}

// Stock targets were added at 16 (version 168), 14 (201) and 9 (210).
void cEdSystem::UpgradeStock(uint32_t v)
{
    // The positions are those of each step's own layout, and later insertions move earlier ones.
    // For a version 160 file the 1 put at 16 ends at 18 (kStockDefence), the 0 put at 14 ends at
    // 15 (kStockBodyRange), and the last stays at 9 (kStockAutoScrollSync).
    const struct {
        uint32_t below;
        unsigned at;
        uint8_t value;
    } steps[] = {{168, 16, 1}, {201, 14, 0}, {210, 9, 0}};
    for (const auto& step : steps) {
        if (v >= step.below)
            continue;
        ResizeWithNew(m_bbStock, kStockTargetCount);
        InsertValueAt(m_bbStock, step.at, step.value);
    }
}

void cEdSystem::UpgradeTexts(uint32_t v)
{
    // The three texts for 169 all go in at 12, so they are listed in reverse: the one inserted
    // last stands first. The two insertions for 181 then move them from 12, 13 and 14 to 14, 15
    // and 16, their places in the default texts.
    const struct {
        uint32_t below;
        unsigned at;
        const char* text;
    } steps[] = {
        {169, 12, "保存先が不明です！一度は「セーブ」して下さい！"},
        {169, 12, "オートセーブＯＦＦ"},
        {169, 12, "オートセーブＯＮ"},
        {181, 8, "残りHP"},
        {181, 9, "残りSP"},
        {193, 22, "リトライ"},
        {193, 23, "マップへ戻る"},
    };
    for (const auto& step : steps) {
        if (v >= step.below)
            continue;
        ResizeWithNew(m_vTexts, kTextRoleCount);
        InsertValueAt(m_vTexts, step.at, std::string(step.text));
    }
}

// An inserted setting keeps the text default of the element it was copied from: SetNumber
// leaves the text alone.
void cEdSystem::UpgradeIniItems(uint32_t v)
{
    // The order of the rows matters. DD_VideoStretch goes in at 4 and the two font cache rows push
    // it to 6, which is kIniDDVideoStretch. Older files get Direct3D 1, while a new project starts
    // with 2.
    const struct {
        uint32_t below;
        unsigned at;
        const char* key;
        int32_t value;
    } steps[] = {
        {286, kIniDirect3D, "Direct3D", 1},
        {567, 4, "DD_VideoStretch", 0},
        {568, 4, "D3D_FontCache", 0},
        {568, 5, "DD_FontCache", 1},
    };
    for (const auto& step : steps) {
        if (v >= step.below)
            continue;
        ResizeWithNew(m_vIniItems, kIniRoleCount);
        // The Direct3D row moves VSync from 2 to 3, so the kIniVSync check below fits only after
        // this insertion. The later rows insert at 4 or beyond and leave it there.
        InsertAt(m_vIniItems, step.at, [&step](cEdSysIniItem& item) { item.SetNumber(step.key, step.value); });
        // Vertical-sync values above 2 meant nothing once Direct3D came in.
        if (step.below == 286 && m_vIniItems.At(kIniVSync).m_nValue >= 3)
            m_vIniItems.At(kIniVSync).m_nValue = 2;
    }
}

int ReadStringVector(cCheckedVector<std::string>& strings, FILE* file)
{
    uint32_t count = 0;
    strings.clear();
    // Each string takes at least its four-byte length word, which bounds the count by the bytes
    // left before anything is allocated.
    if (!ReadCount(file, count, sizeof(uint32_t), kMaxRecordCount))
        return 0;
    strings.assign(count, std::string());
    for (auto& text : strings) {
        uint32_t length = 0;
        // The length includes the NUL, so 0 can't occur in a valid file. Comparing with the bytes
        // left keeps a damaged length from causing a huge allocation. On failure the strings not
        // yet reached stay empty.
        if (!ReadU32(file, length) || length == 0 || length > BytesLeft(file))
            return 0;
        // An empty string is stored as its length word alone, with no NUL byte after it.
        if (length == 1)
            continue;
        // The extra zero byte ends the text even if the stored bytes contain no NUL.
        std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
        if (!ReadBytes(file, buffer.data(), length))
            return 0;
        text.assign(buffer.data());
    }
    return 1;
}

int WriteStringVector(cCheckedVector<std::string>& strings, FILE* file)
{
    if (!WriteU32(file, static_cast<uint32_t>(strings.size())))
        return 0;
    for (const auto& text : strings) {
        // Measured up to the first NUL, as the reader also stops there. "HP" is written as the
        // length 3 and three bytes, an empty string as the length 1 and nothing more.
        const uint32_t length = static_cast<uint32_t>(std::strlen(text.c_str())) + 1;
        if (!WriteU32(file, length))
            return 0;
        if (length != 1 && !WriteBytes(file, text.c_str(), length))
            return 0;
    }
    return 1;
}

int cEdSystem::CountEnabledEntries(int rule)
{
    cEdSysModeRule& row = m_vModeRules.At(rule);
    if (!row.m_bRanking)
        return 0;
    int count = 0;
    // The column vector can be resized, so its own length is tested as well as kColumnCount.
    for (size_t i = 0; i < row.m_bbColumns.size() && i < cEdSysModeRule::kColumnCount; ++i)
        if (row.m_bbColumns[i])
            ++count;
    return count;
}
