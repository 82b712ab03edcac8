// cPlayState: the record and its elements, their file form and upgrades, stage keys and bests,
// the stage-start copy, the story slots, the challenge file and the slot summaries.
#include "records/PlayState.h"

#include "base/ReportLog.h"
#include "common/Paths.h"
#include "records/EdStage.h"
#include "records/PlayerFile.h"
#include "records/ProjectPaths.h"
#include "records/SystemData.h"
#include "records/SystemMenus.h"
#include "records/WorldMap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

// Keeps a player's progress, moves it to and from save files, and hands character status from one
// stage to the next. A load reads fields and lists in file order, fills in what older versions
// lack, then pulls indices back into range; ReadWhole does this on a copy, so a failed read leaves
// the live state alone. The world map and system set by SetPlayContext are shared by most of these
// steps and may be null, which skips the checks or rules that need them. CarryStatusOut has to run
// before CarryStatusIn, and SnapshotPlayState before RestorePlayState.
const cEdWorldMap* g_pPlayWorldMap = nullptr;
cEdSystem* g_pPlaySystem = nullptr;

SlotTime LocalClock()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The tm fields stop at seconds, so the milliseconds come from the clock itself: a count
    // ending in 123 leaves 123 after the remainder by 1000.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    SlotTime time;
    const std::tm* found = std::localtime(&seconds);   // only the scene thread stamps saves
    if (!found)
        return time;
    // localtime returns a pointer to storage that a later call may overwrite, so the result is
    // copied at once.
    const std::tm local = *found;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1. The weekday needs
    // no shift and has Sunday as 0.
    time.m_sYear = static_cast<uint16_t>(local.tm_year + 1900);
    time.m_sMonth = static_cast<uint16_t>(local.tm_mon + 1);
    time.m_sDayOfWeek = static_cast<uint16_t>(local.tm_wday);
    time.m_sDay = static_cast<uint16_t>(local.tm_mday);
    time.m_sHour = static_cast<uint16_t>(local.tm_hour);
    time.m_sMinute = static_cast<uint16_t>(local.tm_min);
    time.m_sSecond = static_cast<uint16_t>(local.tm_sec);
    time.m_sMilliseconds = static_cast<uint16_t>(millis);
    return time;
}

SlotClock g_pfnSlotClock = LocalClock;

// Treats the structure as eight words in a row beginning with the year. File form and comparison
// both depend on this, so m_sYear has to stay first and the order of the members is the order in
// the file.
uint16_t* TimeWords(SlotTime& time) { return &time.m_sYear; }

int ReadTime(FILE* file, SlotTime& time)
{
    static_assert(sizeof(SlotTime) == 16, "eight 16-bit words");
    return ReadBytes(file, TimeWords(time), sizeof(SlotTime));
}

int WriteTime(FILE* file, SlotTime& time) { return WriteBytes(file, TimeWords(time), sizeof(SlotTime)); }

// A list of ints of a fixed size: what the file holds (bounded by the bytes left), padded with
// zeros to the size. Entries beyond the size are kept, so that a save writes back all it read.
int ReadFixedList(FILE* file, cCheckedVector<int32_t>& list, size_t size)
{
    if (!ReadValueVector(list, file))
        return 0;
    if (list.size() < size)
        list.resize(size, 0);
    return 1;
}

// A member that scenes use as an index, outside [low, high] only in a damaged file: it becomes
// `fallback`, with a report-log line.
void PutInRange(int32_t& value, int32_t low, int32_t high, int32_t fallback, const char* what)
{
    if (value >= low && value <= high)
        return;
    ReportLogPrintf("play state : %s %d out of range, %d taken", what, value, fallback);
    value = fallback;
}

// Cut at a "-1" searched from the end (numbered 1, the key ends with '.'); else `otherwise`.
std::string KeyOf(const std::string& name, int& numbered, bool appendDot)
{
    numbered = 0;
    // Searching from the end cuts at the last match: "a-1-1.x" gives "a-1.". Only the one
    // character after the dash is tested, so "a-12.x" gives "a." too, while "a-2.x" finds nothing
    // here and becomes "a-2." below.
    for (size_t p = name.size(); p-- > 0;)
        if (name[p] == '-' && p + 1 < name.size() && name[p + 1] == '1') {
            numbered = 1;
            return name.substr(0, p) + ".";
        }
    // For names whose extension is already gone. Otherwise the key runs up to and including the
    // last dot, and a name without a dot gives an empty key.
    if (appendDot)
        return name + ".";
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot + 1);
}

std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    const size_t separator = name.find_last_of("\\/");
    // A dot before the last separator belongs to a folder: "a.b\c" comes back unchanged, while
    // "a\c.x" becomes "a\c".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return name;
    return name.substr(0, dot);
}

// The result points into the installed world map, so it is good only while that map and its lists
// stay unchanged. Null stands for no map as well as for an event or page outside it.
const cEdWorldEventPage* FindEventPage(int event, int page)
{
    if (!g_pPlayWorldMap || event < 0 || page < 0)
        return nullptr;
    const auto& events = g_pPlayWorldMap->m_vEvents;
    if (static_cast<size_t>(event) >= events.size())
        return nullptr;
    const auto& pages = events[static_cast<size_t>(event)].m_vPages;
    return static_cast<size_t>(page) < pages.size() ? &pages[static_cast<size_t>(page)] : nullptr;
}

// Test play overrides the mode's own setting. Without a system, or with a mode not listed, the
// variables are restored.
bool ResetRuleOn(int modeRule, int testPlay)
{
    if (!g_pPlaySystem)
        return true;
    if (testPlay)
        return g_pPlaySystem->m_bTestRestoreVars != 0;
    switch (modeRule) {
    case kModeStory: return g_pPlaySystem->m_bStoryRestoreVars != 0;
    case kModeChallenge: return g_pPlaySystem->m_bChallengeRestoreVars != 0;
    case kModeFree: return g_pPlaySystem->m_bFreeRestoreVars != 0;
    default: return true;
    }
}

// The player's own file at path read into a copy of state; state takes it only when it was read
// whole. A damaged file is refused with a report-log line and never closes the game.
int ReadWhole(cPlayState& state, const char* path)
{
    if (!PathExists(path))
        return 0;
    const cPlayerFileRead playerFile;
    // Begins as a copy of the live state, so members that are not in the file, such as the
    // stage-start copy, keep their values through a successful load.
    cPlayState read(state);
    if (!read.Load(path)) {
        ReportLogPrintf("%s is damaged: not read", path);
        return 0;
    }
    state = read;
    return 1;
}

// The members of one carried kind, copied from one character record to another.
using KindCopy = void (*)(cEdChara& to, const cEdChara& from);

// Indexed by carry kind, like m_vCarryFlags and m_bbStock, so the order has to match the kStock
// constants. CarryStatusOut and CarryStatusIn share these functions with the arguments swapped. A
// null entry is a kind that lives outside the character record and is handled separately by both
// directions; callers test for it.
const KindCopy kKindCopies[cPlayState::kCarryKindCount] = {
    [](cEdChara& to, const cEdChara& from) {
        to.m_cGraphicKind = from.m_cGraphicKind;
        to.m_sGraphic = from.m_sGraphic;
        to.m_sFrameShift = from.m_sFrameShift;
    },
    [](cEdChara& to, const cEdChara& from) { to.m_sAnimeSet = from.m_sAnimeSet; },
    [](cEdChara& to, const cEdChara& from) { to.m_cZ = from.m_cZ; },
    [](cEdChara& to, const cEdChara& from) { to.m_bTransparent = from.m_bTransparent; },
    [](cEdChara& to, const cEdChara& from) {
        to.m_sInitEffect = from.m_sInitEffect;
        to.m_cInitEffectMode = from.m_cInitEffectMode;
        to.m_bInitEffectLoop = from.m_bInitEffectLoop;
    },
    [](cEdChara& to, const cEdChara& from) { to.m_bFixedDirection = from.m_bFixedDirection; },
    [](cEdChara& to, const cEdChara& from) { to.m_cFly = from.m_cFly; },
    [](cEdChara& to, const cEdChara& from) { to.m_cInvincible = from.m_cInvincible; },
    [](cEdChara& to, const cEdChara& from) { to.m_cGiant = from.m_cGiant; },
    [](cEdChara& to, const cEdChara& from) { to.m_bAutoScrollSync = from.m_bAutoScrollSync; },
    [](cEdChara& to, const cEdChara& from) {
        to.m_cViewShape = from.m_cViewShape;
        to.m_cViewRange = from.m_cViewRange;
    },
    nullptr,  // remaining HP: carried as a value
    nullptr,  // remaining SP
    [](cEdChara& to, const cEdChara& from) { to.m_nHP = from.m_nHP; },
    [](cEdChara& to, const cEdChara& from) { to.m_nSP = from.m_nSP; },
    [](cEdChara& to, const cEdChara& from) { to.m_cTackleRange = from.m_cTackleRange; },
    [](cEdChara& to, const cEdChara& from) { to.m_nTacklePower = from.m_nTacklePower; },
    [](cEdChara& to, const cEdChara& from) { to.m_cTackleImpact = from.m_cTackleImpact; },
    [](cEdChara& to, const cEdChara& from) { to.m_nDefence = from.m_nDefence; },
    [](cEdChara& to, const cEdChara& from) { to.m_cImpactResist = from.m_cImpactResist; },
    [](cEdChara& to, const cEdChara& from) { to.m_sStopEase = from.m_sStopEase; },
    [](cEdChara& to, const cEdChara& from) {
        to.m_cActRange = from.m_cActRange;
        to.m_cActMode = from.m_cActMode;
    },
    nullptr,  // remaining time
    nullptr,  // lives
    nullptr,  // music
};

bool StockOn(int kind)
{
    return g_pPlaySystem && g_pPlaySystem->m_bbStock.At(kind) != 0;
}

// Needs both the setting as it is now and the flag left by an earlier CarryStatusOut. A kind
// switched off since then is ignored even though its value is still held.
bool Stored(cPlayState& state, int kind)
{
    return StockOn(kind) && state.m_vCarryFlags.At(kind) != 0;
}

} // namespace

bool operator==(const SlotTime& a, const SlotTime& b)
{
    return std::equal(&a.m_sYear, &a.m_sYear + 8, &b.m_sYear);
}

cPlayCharaState::cPlayCharaState() { RegisterFields(g_nDataVersion); }

void cPlayCharaState::RegisterFields(uint32_t)
{
    // Starting from an empty list lets the registration run again without listing a field twice.
    ClearFields();
    RegisterInt32(&m_nCarriedHp);
    RegisterInt32(&m_nCarriedSp);
    RegisterInt32(&m_nCarriedTime);
    RegisterInt32(&m_nCarriedLives);
    RegisterInt32(&m_nCarriedBgm);
}

int cPlayCharaState::Load(FILE* file) { return cSerialRecord::Load(file) && m_Chara.Load(file); }

int cPlayCharaState::Save(FILE* file) { return cSerialRecord::Save(file) && m_Chara.Save(file); }

cPlayCounter::cPlayCounter() { RegisterFields(g_nDataVersion); }

void cPlayCounter::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nValue);
    RegisterString(&m_strName);
}

cPlayWorldState::cPlayWorldState() { RegisterFields(g_nDataVersion); }

void cPlayWorldState::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_bCleared);
    RegisterInt32(&m_nBestScore);
}

cPlayState::cPlayState()
{
    RegisterFields(g_nDataVersion);
    Reset();
}

// The order of registration is the order in the file, so a field added for a newer version sits at
// its place in the file and not at the end. Each version limit has a counterpart in Upgrade, which
// sets the field when the file lacks it: version 185 has m_nSumHp but not m_nMapFacing. Changing
// one limit means changing both.
void cPlayState::RegisterFields(uint32_t version)
{
    ClearFields();
    for (int32_t* slot : {&m_bCarried, &m_nMapX, &m_nMapY, &m_nEventPage, &m_nRound, &m_nWorld, &m_nStage,
                          &m_nStartLives, &m_nLives, &m_nScore, &m_nTotalScore, &m_nBestTotal, &m_nSumTimeLeft,
                          &m_nSumClearTime})
        RegisterInt32(slot);
    if (version >= 182) {
        RegisterInt32(&m_nSumHp);
        RegisterInt32(&m_nSumSp);
    }
    RegisterInt32(&m_bNumbered);
    RegisterInt32(&m_nStageBgm);
    if (version >= 166)
        RegisterInt32(&m_bStageBgmLoop);
    if (version >= 194)
        RegisterInt32(&m_nMapFacing);
    if (version >= 190)
        RegisterInt32(&m_bReturnToMapPos);
    if (version >= 191) {
        RegisterInt32(&m_nReturnX);
        RegisterInt32(&m_nReturnY);
    }
    RegisterInt32(&m_nOpenWorlds);
    RegisterInt32(&m_nLastSlot);
    if (version >= 169)
        RegisterInt32(&m_bAutoSave);
    RegisterInt32(&m_bRankingShown);
    RegisterInt32(&m_nRankingColumn);
    RegisterString(&m_strStageKey);
    RegisterString(&m_strRankingName);
}

int cPlayState::Load(FILE* file)
{
    // Taken before any nested record is read, so that the flag list test and Upgrade decide by the
    // same version.
    const uint32_t fileVersion = g_nFileVersion;
    if (!cSerialRecord::Load(file) || !ReadTime(file, m_SaveTime))
        return 0;
    // Files up to version 500 hold no carry flags at this place; reading them anyway would take
    // the bytes of the next list. Upgrade supplies the flags.
    if (fileVersion > 500 && !ReadFixedList(file, m_vCarryFlags, kCarryKindCount))
        return 0;
    if (!LoadLists(file))
        return 0;
    // The carry functions index this list by player, so it keeps at least one entry even when the
    // file had none.
    if (m_vCarriedCharas.empty())
        m_vCarriedCharas.resize(1);
    Upgrade(fileVersion);
    int event = 0;
    int page = 0;
    // A page that the world map no longer has is forgotten. Without an installed map no page is
    // found and the value is dropped too, so SetPlayContext belongs before a load.
    if (!GetEventPage(event, page))
        m_nEventPage = 0;
    ClampProgress();
    return 1;
}

// Has to read in exactly the order in which SaveLists writes, since nothing in the sequence names
// a list. The first failure stops the rest.
int cPlayState::LoadLists(FILE* file)
{
    return ReadRecordVector(m_vCarriedCharas, file) && ReadRecordVector(m_vStageBests, file) &&
           ReadRecordVector(m_vWorldStates, file) && ReadFixedList(file, m_vWorldCleared, kWorldCount) &&
           ReadFixedList(file, m_vCommonVars, kCommonVarCount);
}

int cPlayState::Save(FILE* file)
{
    // Corrects the live object as well as the file: saving can move the map position and cut the
    // list of world states.
    ClampProgress();
    return cSerialRecord::Save(file) && WriteTime(file, m_SaveTime) && WriteValueVector(m_vCarryFlags, file) &&
           SaveLists(file);
}

int cPlayState::SaveLists(FILE* file)
{
    return WriteRecordVector(m_vCarriedCharas, file) && WriteRecordVector(m_vStageBests, file) &&
           WriteRecordVector(m_vWorldStates, file) && WriteValueVector(m_vWorldCleared, file) &&
           WriteValueVector(m_vCommonVars, file);
}

void cPlayState::Upgrade(uint32_t v)
{
    // For version 185 this clears the return position and the map facing and sets all carry flags,
    // while the HP and SP sums and the music loop keep what was read.
    if (v >= 668)
        return;
    if (v < 166)
        m_bStageBgmLoop = 1;
    if (v < 169)
        m_bAutoSave = 0;
    if (v < 182)
        m_nSumHp = m_nSumSp = 0;
    if (v < 190)
        m_bReturnToMapPos = 0;
    if (v <= 190)
        m_nReturnX = m_nReturnY = 0;
    if (v < 194)
        m_nMapFacing = 0;
    // With every flag set, the system's stock settings alone decide what such a file carries into
    // a stage.
    if (v <= 500)
        m_vCarryFlags.assign(kCarryKindCount, 1);
}

void cPlayState::Reset()
{
    // Comes before the defaults below, which would otherwise be lost for registered fields such as
    // m_nOpenWorlds and m_strRankingName.
    Clear();
    m_vCarryFlags.assign(kCarryKindCount, 0);
    m_vCarriedCharas.assign(1, cPlayCharaState());
    m_vWorldCleared.assign(kWorldCount, 0);
    m_vWorldCleared[0] = 1;
    m_vCommonVars.assign(kCommonVarCount, 0);
    m_vStageBests.clear();
    m_vWorldStates.clear();
    m_vSavedCommonVars.clear();
    m_nSavedLives = m_nSavedTotalScore = 0;
    m_nOpenWorlds = 1;
    m_nLastSlot = -1;
    m_SaveTime = SlotTime();
    m_strRankingName = "aaa";
}

void cPlayState::ClampProgress()
{
    if (g_pPlayWorldMap) {
        if (m_nMapX < 0 || m_nMapX >= g_pPlayWorldMap->m_nWidth)
            m_nMapX = g_pPlayWorldMap->m_nStartX;
        if (m_nMapY < 0 || m_nMapY >= g_pPlayWorldMap->m_nHeight)
            m_nMapY = g_pPlayWorldMap->m_nStartY;
    }
    if (g_pPlaySystem) {
        // Bounded on both sides before it becomes a list size: a negative count would turn into a
        // huge size_t.
        const int32_t worlds = std::max(0, std::min(g_pPlaySystem->m_nWorldCount, kWorldCount));
        m_vWorldStates.resize(static_cast<size_t>(worlds));
        // At least one world is open, but never more than exist: 9 open of 5 becomes 5, and with
        // no worlds the result is 0.
        m_nOpenWorlds = std::min(std::max(m_nOpenWorlds, 1), worlds);
    }
    PutInRange(m_nRankingColumn, 0, kRankingColumnCount - 1, 0, "ranking column");
    // -1 is a legal value and means that no slot has been used.
    PutInRange(m_nLastSlot, -1, kStorySlotCount - 1, -1, "last save slot");
}

void cPlayState::ResetTotals()
{
    m_nTotalScore = m_nSumTimeLeft = m_nSumClearTime = m_nSumHp = m_nSumSp = 0;
}

void cPlayState::StartNextRound()
{
    ++m_nRound;
    // World 0 as well: a new round starts with no world cleared.
    std::fill(m_vWorldCleared.begin(), m_vWorldCleared.end(), 0);
    if (g_pPlayWorldMap) {
        m_nMapX = g_pPlayWorldMap->m_nStartX;
        m_nMapY = g_pPlayWorldMap->m_nStartY;
    }
}

void cPlayState::SetCurrentStageFile(const char* name)
{
    int numbered = 0;
    // A null name is taken as empty and leaves an empty key with the numbered mark off.
    m_strStageKey = KeyOf(name ? name : "", numbered, false);
    m_bNumbered = numbered;
}

void cPlayState::RecordStageBest(const std::string& key, int32_t value)
{
    for (cPlayCounter& best : m_vStageBests) {
        if (best.m_strName != key)
            continue;
        if (best.m_nValue < value) {
            // Only the gain is added, which keeps the total in step with the list: a best going
            // from 300 to 500 adds 200. An equal or lower value changes nothing.
            m_nBestTotal += value - best.m_nValue;
            best.m_nValue = value;
        }
        return;
    }
    cPlayCounter best;
    best.m_strName = key;
    best.m_nValue = value;
    m_vStageBests.push_back(best);
    m_nBestTotal += value;
}

int32_t cPlayState::GetStageBest(const std::string& key) const
{
    for (const cPlayCounter& best : m_vStageBests)
        if (best.m_strName == key)
            return best.m_nValue;
    return 0;
}

// Rebuilds the total from the keys that a world event of the map starts. With no map installed no
// key matches and the total is 0.
void cPlayState::SumStageBests()
{
    m_nBestTotal = 0;
    for (const cPlayCounter& best : m_vStageBests)
        if (MatchStageName(best.m_strName))
            m_nBestTotal += best.m_nValue;
}

void cPlayState::SetEventPage(int event, int page)
{
    // Packs both numbers into one, with 1 added so that 0 stays free for "no page": event 0, page
    // 0 is stored as 1, and GetEventPage takes the 1 off before dividing. An unknown page, or one
    // at kEventPageStride - 1 or above, is stored as 0.
    m_nEventPage = FindEventPage(event, page) && page < kEventPageStride - 1 ? event * kEventPageStride + page + 1 : 0;
}

bool cPlayState::GetEventPage(int& event, int& page) const
{
    if (m_nEventPage <= 0)
        return false;
    event = (m_nEventPage - 1) / kEventPageStride;
    page = (m_nEventPage - 1) % kEventPageStride;
    return FindEventPage(event, page) != nullptr;
}

void cPlayState::NextEnabledEntry(int rule, int step)
{
    if (g_pPlaySystem)
        ::NextEnabledEntry(*g_pPlaySystem, m_nRankingColumn, rule, step);
}

// Only the pointers are kept, so both objects have to outlive their use here, or be replaced by
// another call first.
void SetPlayContext(const cEdWorldMap* worldMap, cEdSystem* system)
{
    g_pPlayWorldMap = worldMap;
    g_pPlaySystem = system;
}

int MatchStageName(const std::string& key)
{
    if (!g_pPlayWorldMap)
        return 0;
    for (const cEdWorldEvent& event : g_pPlayWorldMap->m_vEvents)
        for (const cEdWorldEventPage& page : event.m_vPages) {
            if (page.m_nType != kWorldEventWorld)
                continue;
            int numbered = 0;
            // Builds the key in the form SetCurrentStageFile uses. A start stage "w1-1.x" loses
            // its extension, then its "-1", and gives "w1.", the same as the played file "w1-1.x".
            // The dot is added because the extension was cut first.
            if (KeyOf(WithoutExtension(page.m_strStartStage), numbered, true) == key)
                return 1;
        }
    return 0;
}

void CarryStatusOut(cPlayState& state, int player, const cEdChara& chara, int32_t hp, int32_t sp, int16_t effect,
                    uint8_t effectMode, uint8_t effectLoop, int32_t timeLeft, int32_t lives, int32_t bgm)
{
    state.m_bCarried = 1;
    cPlayCharaState& entry = state.m_vCarriedCharas.At(player);
    for (int kind = 0; kind < cPlayState::kCarryKindCount; ++kind) {
        // A kind that is off keeps both its flag and its stored data from an earlier stage.
        if (!StockOn(kind))
            continue;
        state.m_vCarryFlags.At(kind) = 1;
        if (kKindCopies[kind])
            kKindCopies[kind](entry.m_Chara, chara);
    }
    // Runs after the loop so that the effect passed in replaces the initial effect copied from the
    // character's record.
    if (StockOn(kStockCharaEffect)) {
        entry.m_Chara.m_sInitEffect = effect;
        entry.m_Chara.m_cInitEffectMode = effectMode;
        entry.m_Chara.m_bInitEffectLoop = effectLoop;
    }
    const std::pair<int, int32_t*> values[] = {{kStockHp, &entry.m_nCarriedHp},
                                               {kStockSp, &entry.m_nCarriedSp},
                                               {kStockTimeLeft, &entry.m_nCarriedTime},
                                               {kStockLives, &entry.m_nCarriedLives},
                                               {kStockBgm, &entry.m_nCarriedBgm}};
    // Parallel to the targets above: position i here is stored through position i there, so both
    // lists have to change together.
    const int32_t given[] = {hp, sp, timeLeft, lives, bgm};
    for (size_t i = 0; i < 5; ++i)
        if (StockOn(values[i].first))
            *values[i].second = given[i];
}

void CarryStatusIn(cPlayState& state, int player, cEdChara& chara, cEdStage& stage)
{
    if (!state.m_bCarried)
        return;
    cPlayCharaState& entry = state.m_vCarriedCharas.At(player);
    for (int kind = 0; kind < cPlayState::kCarryKindCount; ++kind)
        if (kKindCopies[kind] && Stored(state, kind))
            kKindCopies[kind](chara, entry.m_Chara);
    // Graphic 0 marks an entry that holds no object, so a carried 0 is raised to 1 to keep the
    // character present.
    if (Stored(state, kStockGraphic) && chara.m_sGraphic == 0)
        chara.m_sGraphic = 1;
    if (Stored(state, kStockTimeLeft))
        stage.m_nTimeLimit = entry.m_nCarriedTime;
    // Lives return to the play state, while time and music go to the stage. Carried HP and SP are
    // not applied here; GetCarriedHpSp hands them out.
    if (Stored(state, kStockLives))
        state.m_nLives = entry.m_nCarriedLives;
    if (Stored(state, kStockBgm))
        stage.m_nBgm = entry.m_nCarriedBgm;
}

// hp and sp are changed only when a carried value applies, so the caller has to fill them with the
// normal starting values first.
void GetCarriedHpSp(cPlayState& state, int player, int32_t& hp, int32_t& sp)
{
    if (!state.m_bCarried)
        return;
    const cPlayCharaState& entry = state.m_vCarriedCharas.At(player);
    if (Stored(state, kStockHp))
        hp = entry.m_nCarriedHp;
    if (Stored(state, kStockSp))
        sp = entry.m_nCarriedSp;
}

void DropResetStatuses(cPlayState& state)
{
    if (!g_pPlaySystem)
        return;
    for (int kind = 0; kind < cPlayState::kCarryKindCount; ++kind)
        if (g_pPlaySystem->m_bbStockResetOnDeath.At(kind))
            state.m_vCarryFlags.At(kind) = 0;
}

void SnapshotPlayState(cPlayState& state)
{
    state.m_vSavedCommonVars = state.m_vCommonVars;
    state.m_nSavedLives = state.m_nLives;
    state.m_nSavedTotalScore = state.m_nTotalScore;
}

// The total score goes back on every call, the common variables by the rule of the mode, and the
// lives only with `all`. Reset empties the saved variables, so restoring them before a snapshot
// would leave the common variables without elements.
void RestorePlayState(cPlayState& state, int all, int modeRule, int testPlay)
{
    if (all || ResetRuleOn(modeRule, testPlay))
        state.m_vCommonVars = state.m_vSavedCommonVars;
    state.m_nTotalScore = state.m_nSavedTotalScore;
    if (all)
        state.m_nLives = state.m_nSavedLives;
}

cSaveSlotInfo::cSaveSlotInfo() { RegisterFields(g_nDataVersion); }

void cSaveSlotInfo::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_bExists);
}

void cSaveSlotInfo::SetFrom(const cPlayState& state)
{
    m_bExists = 1;
    m_SaveTime = state.m_SaveTime;
}

std::string SlotDateText(const cSaveSlotInfo& info)
{
    if (!info.m_bExists)
        return std::string();
    const SlotTime& time = info.m_SaveTime;
    char text[64];
    // Numbers are padded with zeros, and the text ends with a line break: 5 March 2024, 7:04 gives
    // "2024/03/05 07:04" and the break.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d\n", time.m_sYear, time.m_sMonth, time.m_sDay,
                  time.m_sHour, time.m_sMinute);
    return text;
}

std::string SaveSlotFileName(int slot)
{
    char name[260];
    // Slots count from 0 in code and from 1 in file names: slot 0 ends in "01.dat".
    std::snprintf(name, sizeof name, "%s%02d.dat", ProjectPaths[kPathStorySlotStem], slot + 1);
    return name;
}

// Null brings back the system clock, so the pointer can be called without a test.
void SetSlotClock(SlotClock clock) { g_pfnSlotClock = clock ? clock : LocalClock; }

int SaveStorySlot(cPlayState& state, int slot, cCheckedVector<cSaveSlotInfo>& slots)
{
    if (slot < 0 || slot >= static_cast<int>(slots.size())) {
        ReportLogPrintf("story slot %d does not exist: not saved", slot + 1);
        return 0;
    }
    const SlotTime previous = state.m_SaveTime;
    // The time is part of the saved record and has to be set before writing. If the save fails the
    // earlier time is put back, and the slot's summary is updated only after success.
    state.m_SaveTime = g_pfnSlotClock();
    const std::string path = SaveSlotFileName(slot);
    if (!state.Save(path.c_str())) {
        state.m_SaveTime = previous;
        ReportLogPrintf("%s : story slot not saved", path.c_str());
        return 0;
    }
    slots.At(slot).SetFrom(state);
    return 1;
}

void ApplyInfiniteLivesRule(cPlayState& state, int mode)
{
    if (!g_pPlaySystem)
        return;
    if (g_pPlaySystem->m_vInfiniteLives.At(mode)) {
        state.m_nStartLives = state.m_nLives = cPlayState::kInfiniteLives;
        return;
    }
    // Covers a state that still holds the infinite mark although the mode no longer grants it: it
    // gets the mode's initial lives. Any other number of lives is kept.
    if (state.m_nLives == cPlayState::kInfiniteLives)
        state.m_nLives = g_pPlaySystem->m_vInitLives.At(mode);
}

int LoadStorySlot(cPlayState& state, int slot)
{
    // On failure the state is untouched and the lives rule is not applied, so play can go on with
    // what was there.
    if (!ReadWhole(state, SaveSlotFileName(slot).c_str()))
        return 0;
    ApplyInfiniteLivesRule(state, kModeStory);
    return 1;
}

int LoadChallengeFile(cPlayState& state)
{
    if (!ReadWhole(state, ProjectPaths[kPathChallengeSave]))
        return 0;
    ApplyInfiniteLivesRule(state, kModeChallenge);
    return 1;
}

int SaveChallengeFile(cPlayState& state)
{
    return state.Save(ProjectPaths[kPathChallengeSave]);
}

void ScanSaveSlots(cCheckedVector<cSaveSlotInfo>& slots)
{
    for (size_t i = 0; i < slots.size(); ++i) {
        // A fresh state for each slot, so that nothing read from one file shows up in the next.
        // The summary is also reset first, which leaves a missing or damaged slot marked as not
        // existing.
        cPlayState read;
        cSaveSlotInfo& info = slots[i];
        info = cSaveSlotInfo();
        if (ReadWhole(read, SaveSlotFileName(static_cast<int>(i)).c_str()))
            info.SetFrom(read);
    }
}
