// The play state of a run (cPlayState) with its element records, its file form (story save slots,
// the challenge file), stage keys and bests, the stage-start copy, and the summaries of the story
// save slots.
#pragma once

#include "records/EdChara.h"
#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

class cEdStage;
class cEdSystem;
class cEdWorldMap;

// A local time as the slot files store it: eight 16-bit words.
struct SlotTime {
    uint16_t m_sYear = 0;
    uint16_t m_sMonth = 0;
    uint16_t m_sDayOfWeek = 0;
    uint16_t m_sDay = 0;
    uint16_t m_sHour = 0;
    uint16_t m_sMinute = 0;
    uint16_t m_sSecond = 0;
    uint16_t m_sMilliseconds = 0;
};
bool operator==(const SlotTime& a, const SlotTime& b);

// One carried player character: the record whose status members are carried (written after the
// body as a whole character record) and the five carried values.
class cPlayCharaState : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    cPlayCharaState();
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    int Save(FILE* file) override;

    cEdChara m_Chara;
    int32_t m_nCarriedHp = 0;
    int32_t m_nCarriedSp = 0;
    int32_t m_nCarriedTime = 0;
    int32_t m_nCarriedLives = 0;
    int32_t m_nCarriedBgm = 0;
};

// The best result recorded for one stage key.
class cPlayCounter : public cSerialRecord {
public:
    cPlayCounter();
    void RegisterFields(uint32_t version) override;
    std::string m_strName;
    int32_t m_nValue = 0;
};

// One challenge world: cleared, and its best score.
class cPlayWorldState : public cSerialRecord {
public:
    cPlayWorldState();
    void RegisterFields(uint32_t version) override;
    int32_t m_bCleared = 0;
    int32_t m_nBestScore = 0;
};

// The progress of one game. File form (after the version word): the body of 28 value slots (fewer
// in older versions, see RegisterFields) and two strings; the save time (8 × u16); from version
// 501 the carry flags (count, ints); the carried characters, stage bests and challenge worlds
// (count, records); the cleared worlds and the common variables (count, ints). Every count is
// bounded by the bytes left, and after a load the fixed lists (carry flags, cleared worlds, common
// variables) have at least their fixed sizes: a longer stored list is kept whole.
class cPlayState : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr int kWorldCount = 1000;
    static constexpr int kCommonVarCount = 256;
    static constexpr int kCarryKindCount = 25;
    static constexpr int32_t kInfiniteLives = 999999;
    static constexpr int32_t kRankingColumnCount = 5;

    cPlayState();
    void RegisterFields(uint32_t version) override;
    // The file form, the upgrades of older versions, the check of the event page and ClampProgress.
    // 0 for a short or damaged file (the record is then partly read: load into a copy).
    int Load(FILE* file) override;
    // ClampProgress, then the file form; 0 when a write failed.
    int Save(FILE* file) override;

    // A new game: every member as a new record has it (world 0 cleared, one carried character,
    // 1 open world, no last slot, ranking name "aaa").
    void Reset();
    // The map cell within the installed world map (else its start cell), as many challenge worlds
    // as the System data has, at least one and no more of them open; a ranking column of 0..4 and
    // a last slot of -1..98 (else 0 and -1, with a report-log line).
    void ClampProgress();
    void ResetTotals();
    // One more round: every world not cleared (world 0 included, which then counts again only by
    // its entry), the map cell back to the start.
    void StartNextRound();

    // The stage key of a stage file name: the text before a "-1" searched from the end, with a
    // '.' appended (m_bNumbered 1); else up to and including the last '.'; else empty.
    void SetCurrentStageFile(const char* name);
    void RecordStageBest(const std::string& key, int32_t value);
    int32_t GetStageBest(const std::string& key) const;
    // m_nBestTotal: the bests of the stage keys that the installed world map still has.
    void SumStageBests();

    // The world-map event page of the stage being played: (event, page) positions in the installed
    // world map, never a pointer; a value read from a file that names no page becomes "none".
    void SetEventPage(int event, int page);
    bool GetEventPage(int& event, int& page) const;

    // The moves of the ranking column cursor (SystemMenus.h) on m_nRankingColumn.
    void NextEnabledEntry(int rule, int step);

    int32_t m_bCarried = 0;
    cCheckedVector<int32_t> m_vCarryFlags;
    cCheckedVector<cPlayCharaState> m_vCarriedCharas;
    int32_t m_nMapX = 0;
    int32_t m_nMapY = 0;
    int32_t m_nEventPage = 0;  // 0 none, else event × kEventPageStride + page + 1
    cCheckedVector<int32_t> m_vWorldCleared;
    int32_t m_nRound = 0;
    cCheckedVector<int32_t> m_vCommonVars;
    std::string m_strStageKey;
    int32_t m_nWorld = 0;
    int32_t m_nStage = 0;
    int32_t m_nStartLives = 0;
    int32_t m_nLives = 0;
    int32_t m_nScore = 0;
    int32_t m_nTotalScore = 0;
    int32_t m_nBestTotal = 0;
    int32_t m_nSumTimeLeft = 0;
    int32_t m_nSumClearTime = 0;
    int32_t m_nSumHp = 0;
    int32_t m_nSumSp = 0;
    int32_t m_bNumbered = 0;
    int32_t m_nStageBgm = 0;
    int32_t m_bStageBgmLoop = 0;
    int32_t m_nMapFacing = 0;
    int32_t m_bReturnToMapPos = 0;
    int32_t m_nReturnX = 0;
    int32_t m_nReturnY = 0;
    cCheckedVector<cPlayCounter> m_vStageBests;
    int32_t m_nOpenWorlds = 1;
    cCheckedVector<cPlayWorldState> m_vWorldStates;
    cCheckedVector<int32_t> m_vSavedCommonVars;
    int32_t m_nSavedLives = 0;
    int32_t m_nSavedTotalScore = 0;
    int32_t m_nLastSlot = -1;
    int32_t m_bAutoSave = 0;
    SlotTime m_SaveTime;
    std::string m_strRankingName;
    int32_t m_bRankingShown = 0;
    int32_t m_nRankingColumn = 0;

    static constexpr int32_t kEventPageStride = 65536;

private:
    int LoadLists(FILE* file);
    int SaveLists(FILE* file);
    void Upgrade(uint32_t fileVersion);
};

// The world map and System data the play state checks against (not owned; null: nothing of them
// is checked). Installed by the program before any play state is loaded.
void SetPlayContext(const cEdWorldMap* worldMap, cEdSystem* system);

// 1 when some stage page of the installed world map names a stage file whose key (the rule of
// SetCurrentStageFile on the name without its extension) equals key.
int MatchStageName(const std::string& key);

// Carried status (the System's m_bbStock chooses the kinds, StockTarget): out at the end of a
// cleared stage, in at the set-up of the next. Player `player` is an entry of m_vCarriedCharas
// (checked access). The members of each kind: 0 graphic kind, graphic and frame shift; 1 anime set;
// 2 Z; 3 transparency; 4 the character effect as (effect, mode, loop); 5 fixed facing; 6 flying;
// 7 invincibility; 8 enlargement; 9 auto-scroll sync; 10 view shape and range; 13 HP; 14 SP;
// 15 body-attack range; 16 power; 17 impact; 18 defence; 19 impact resistance; 20 stopping ease;
// 21 the action (range and mode); 11, 12, 22, 23, 24 the carried HP, SP, time, lives and music.
void CarryStatusOut(cPlayState& state, int player, const cEdChara& chara, int32_t hp, int32_t sp, int16_t effect,
                    uint8_t effectMode, uint8_t effectLoop, int32_t timeLeft, int32_t lives, int32_t bgm);
// Nothing unless something was carried; else every kind switched on and stored goes back: into
// chara (a graphic of 0 becomes 1), the time limit and music of stage, and m_nLives.
void CarryStatusIn(cPlayState& state, int player, cEdChara& chara, cEdStage& stage);
// The carried HP and SP, each only when its kind is switched on and stored.
void GetCarriedHpSp(cPlayState& state, int player, int32_t& hp, int32_t& sp);
// After a death: the kinds whose "死亡後にリセット" switch is on count as not stored.
void DropResetStatuses(cPlayState& state);

// The stage-start copy: common variables, lives and total score.
void SnapshotPlayState(cPlayState& state);
// all non-zero (a retry): all three back. all 0 (after a death): the total score, and the common
// variables when the reset rule of the running mode is on (testPlay: the test rule; else mode
// rule 0..2; any other rule counts as on); the lives stay.
void RestorePlayState(cPlayState& state, int all, int modeRule, int testPlay);

// The summary of one story save slot; never written to a file.
class cSaveSlotInfo : public cSerialRecord {
public:
    cSaveSlotInfo();
    void RegisterFields(uint32_t version) override;
    void SetFrom(const cPlayState& state);
    int32_t m_bExists = 0;
    SlotTime m_SaveTime;
};

constexpr int kStorySlotCount = 99;

// The date line of a slot summary, "YYYY/MM/DD hh:mm\n"; empty for a slot that does not exist.
std::string SlotDateText(const cSaveSlotInfo& info);

// "user_data\story\StoryNN.dat" of slot 0..98 (slot 8: Story09.dat).
std::string SaveSlotFileName(int slot);

// The local time a save stamps; a test may install its own (null restores the clock).
using SlotClock = SlotTime (*)();
void SetSlotClock(SlotClock clock);

// Stamps the save time and writes the slot through a temporary file that replaces the old one only
// when complete. On success the slot's summary takes the state and 1 is given; on failure 0, the
// old file and the summary stay (the failure is in the report log). A slot outside the list
// writes nothing and gives 0, with a report-log line.
int SaveStorySlot(cPlayState& state, int slot, cCheckedVector<cSaveSlotInfo>& slots);
// Reads the slot into a copy; only a whole read replaces the state, then the infinite-lives rule
// of the story (mode 0) applies. 0 when the file is missing, short or damaged: the state stays.
// A damaged file is noted in the report log and never closes the game (PlayerFile.h).
int LoadStorySlot(cPlayState& state, int slot);
// The same for the challenge file with the rule of mode 1.
int LoadChallengeFile(cPlayState& state);
// Writes the challenge file through a temporary file; 0 (the old file kept) when it failed.
int SaveChallengeFile(cPlayState& state);
// Infinite lives of mode `mode` on: start lives and lives 999999; else lives of 999999 (saved with
// infinite lives) become the mode's start lives.
void ApplyInfiniteLivesRule(cPlayState& state, int mode);
// Every slot's summary: exists and its save time when its file reads whole, else not existing
// (a damaged file noted in the report log; the other slots are listed all the same).
void ScanSaveSlots(cCheckedVector<cSaveSlotInfo>& slots);
