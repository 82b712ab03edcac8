// The run-time tables of the databases: step lists, reverse effect copies and divisor checks.
#include "game/records/RunTimeTables.h"

#include "base/ReportLog.h"
#include "base/StringUtil.h"

#include <climits>
#include <cstdint>

namespace {

// Character-effect kinds 2 and 3 and screen-effect kinds 4 and 5 cut the picture into p3 strips.
constexpr int kCharaSplitKinds[] = {2, 3};
constexpr int kScrSplitKinds[] = {4, 5};
constexpr int kStripParam = 3;
constexpr int kMaxGiantFactor = 16;

// Gives 1 for a change and 0 for none, so callers can add the results up.
int ClampWithReport(int32_t& value, int low, int high, const char* list, int entry, const char* what)
{
    const int32_t clamped = value < low ? low : value > high ? high : value;
    if (clamped == value)
        return 0;
    // Logged before the assignment, while value still holds the old number.
    ReportLogPrintf("%s[%d] の%s %d を %d にしました", list, entry, what, value, clamped);
    value = clamped;
    return 1;
}

template <typename T, std::size_t N>
int ClampKindEffects(cCheckedVector<T>& list, const char* name, const int (&splitKinds)[N])
{
    int changed = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        T& entry = list[i];
        // Entries of kind 0 are left alone, so a run time of 0 remains allowed there.
        if (entry.m_nKind == 0)
            continue;
        const int index = static_cast<int>(i);
        // With INT32_MAX as the upper bound only the lower one can act: 0 and negative values
        // become 1.
        changed += ClampWithReport(entry.m_nParams[0], 1, INT32_MAX, name, index, "実行時間");
        for (int kind : splitKinds)
            if (entry.m_nKind == kind)
                changed += ClampWithReport(entry.m_nParams[kStripParam], 1, INT32_MAX, name, index, "分割数");
    }
    return changed;
}

// Fills one step list; step(j) gives {value, tenths, flag} of step j of the entry.
template <typename StepOf>
void FillPattern(AnimePatternSet& set, int entry, int count, int lockFromFlag, StepOf step)
{
    // One pattern per set, with one element more than the entry has steps for the closing step. An
    // entry without steps therefore still gets a list of one element.
    set.assign(1, AnimePattern());
    AnimePattern& pattern = set[0];
    pattern.assign(static_cast<std::size_t>(count) + 1, AnimeStep());
    int32_t lock = 0;
    for (int j = 0; j < count; ++j) {
        int32_t value, tenths, flag;
        step(j, value, tenths, flag);
        // The lock is set before the step is stored and never taken back, so the marked step
        // itself is locked too: flags 0, 1, 0 give locks 0, 1, 1.
        if (lockFromFlag && flag)
            lock = 1;
        // Entry 0 keeps its values but ignores their times and flags.
        pattern[j] = entry == 0 ? AnimeStep{value, 0, 1} : AnimeStep{value, TenthsToFrames(tenths), lock};
    }
    pattern[count] = entry == 0 ? AnimeStep{kAnimeLoop, 0, 1} : AnimeStep{kAnimeEnd, 0, 0};
}

} // namespace

int32_t TenthsToFrames(int32_t tenths)
{
    // Multiplied in 64 bits so that the range can be tested afterwards: 25 tenths give 150 frames,
    // while 400000000 would give 2400000000 and is held at INT32_MAX.
    const int64_t frames = static_cast<int64_t>(tenths) * 6;
    if (frames > INT32_MAX)
        return INT32_MAX;
    if (frames < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(frames);
}

std::string DatabaseLoadFailedMessage(const char* path)
{
    std::string message;
    // A null path is shown as empty text, since %s needs a valid string.
    FormatString(message, "%s のロードに失敗！", path ? path : "");
    return message;
}

int ClampDatabaseDivisors(cEdDatabase& db)
{
    int changed = 0;
    for (std::size_t i = 0; i < db.m_vBmpCharaExcs.size(); ++i) {
        cEdBmpCharaExc& entry = db.m_vBmpCharaExcs[i];
        // The scale of an entry that is not giant is left as it is, even outside 1 to 16.
        if (entry.m_bGiant)
            changed += ClampWithReport(entry.m_nGiantScale, 1, kMaxGiantFactor, "Bmp_CharaExc", static_cast<int>(i),
                                       "巨大化の倍率");
    }
    changed += ClampKindEffects(db.m_vCharaEffects, "CharaEffect", kCharaSplitKinds);
    changed += ClampKindEffects(db.m_vScrEffects, "ScrEffect", kScrSplitKinds);
    return changed;
}

// The copies take the lists as they stand, so ClampDatabaseDivisors has to run first; a later
// clamp would change the originals only.
void FillReverseEffectLists(cEdDatabase& db)
{
    db.m_CharaEffectRev.Assign(db.m_vCharaEffects);
    db.m_ScrEffectRev.Assign(db.m_vScrEffects);
}

void BuildAnimePatterns(cCheckedVector<AnimePatternSet>& table, const cCheckedVector<cEdAnime>& animes)
{
    // Cleared before the resize so that no list of an earlier build survives; the table then has
    // the same indices as the database.
    table.clear();
    table.resize(animes.size());
    for (std::size_t i = 0; i < animes.size(); ++i) {
        const auto& steps = animes[i].m_vPatterns;
        // The 1 lets the run-command flag of a step lock the list from there on.
        FillPattern(table[i], static_cast<int>(i), static_cast<int>(steps.size()), 1,
                    [&steps](int j, int32_t& value, int32_t& tenths, int32_t& flag) {
                        value = steps[j].m_nFrame;
                        tenths = steps[j].m_nTime;
                        flag = steps[j].m_bRunCommand;
                    });
    }
}

void BuildEffectPatterns(cCheckedVector<AnimePatternSet>& table, const cCheckedVector<cEdEffect>& effects)
{
    table.clear();
    table.resize(effects.size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const auto& frames = effects[i].m_vFrames;
        // The 0 switches locking off; the lambda still sets the flag so that none of its outputs
        // is left without a value.
        FillPattern(table[i], static_cast<int>(i), static_cast<int>(frames.size()), 0,
                    [&frames](int j, int32_t& value, int32_t& tenths, int32_t& flag) {
                        value = frames[j].m_nFrame;
                        tenths = frames[j].m_nTime;
                        flag = 0;
                    });
    }
}
