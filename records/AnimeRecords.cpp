// Animation records: the steps of an animation, the animation and the basic animation set.
#include "records/AnimeRecords.h"

#include "records/RecordListEquals.h"

namespace {

// First data versions that store a member or that no longer need an upgrade step.
constexpr uint32_t kSampleFromVersion = 55;
constexpr uint32_t kFlyShiftFromVersion = 119;
constexpr uint32_t kFlyingSlotsNamedVersion = 128;

// Indexed by AnimeSetSlot, so the order must match that enum. New sets use all four names, the
// upgrade of old files only the two flying ones.
const char* const kSlotNames[ANIMESET_SLOTS] = {"立ち", "立ち移動", "飛行", "飛行移動"};

} // namespace

cEdAnimePattern::cEdAnimePattern()
{
    SetDefaults();
}

void cEdAnimePattern::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nFrame);
    RegisterInt32(&m_nTime);
    RegisterInt32(&m_bRunCommand);
}

// The time is set after Clear, which would otherwise wipe it. A new step thus lasts 1/10 s.
void cEdAnimePattern::SetDefaults()
{
    Clear();
    m_nTime = 1;
}

cEdAnime::cEdAnime()
{
    SetDefaults();
}

void cEdAnime::RegisterFields(uint32_t version)
{
    ClearFields();
    // Files before version 55 do not hold the sample members, so registering them would make the
    // load take the bytes that follow for sample data.
    if (version >= kSampleFromVersion) {
        RegisterInt16(&m_sSampleNo);
        RegisterInt8(&m_cSampleKind);
        RegisterInt16(&m_sSampleFrame);
    }
    RegisterString(&m_strName);
}

// The steps follow the registered members in the file, so they are read only once those have
// loaded.
int cEdAnime::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdAnime::LoadAfterFields(FILE* file)
{
    return ReadRecordVector(m_vPatterns, file);
}

// Must write in the order Load reads: members first, then steps.
int cEdAnime::Save(FILE* file)
{
    return cSerialRecord::Save(file) && WriteRecordVector(m_vPatterns, file);
}

void cEdAnime::SetDefaults()
{
    Clear();
    m_cSampleKind = 1;
    m_vPatterns.assign(1, cEdAnimePattern());
}

cEdAnimeSet::cEdAnimeSet()
{
    SetDefaults();
}

void cEdAnimeSet::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterInt32(&m_nInvincibleShift);
    RegisterInt32(&m_nBlockShift);
    // A file older than version 119 has no fly shift, and its name comes right after the block
    // shift.
    if (version >= kFlyShiftFromVersion)
        RegisterInt32(&m_nFlyShift);
    RegisterString(&m_strName);
}

int cEdAnimeSet::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdAnimeSet::LoadAfterFields(FILE* file)
{
    // A failed read returns before the upgrades, which would otherwise work on an incomplete list.
    if (!ReadRecordVector(m_vAnimes, file))
        return 0;
    // The upgrades go by the global version of the file being loaded. Resize cuts surplus
    // animations and fills missing slots with default ones: a version 100 file with two animations
    // gains slots 2 and 3, which the next step names.
    if (g_nFileVersion < kFlyShiftFromVersion)
        m_vAnimes.Resize(ANIMESET_SLOTS, cEdAnime());
    // Also covers versions 119 to 127. Only the names of the flying slots are replaced; the steps
    // stored in them stay.
    if (g_nFileVersion < kFlyingSlotsNamedVersion) {
        m_vAnimes.Resize(ANIMESET_SLOTS, cEdAnime());
        m_vAnimes.At(ANIMESET_FLY).m_strName = kSlotNames[ANIMESET_FLY];
        m_vAnimes.At(ANIMESET_FLY_MOVE).m_strName = kSlotNames[ANIMESET_FLY_MOVE];
    }
    return 1;
}

int cEdAnimeSet::Save(FILE* file)
{
    return cSerialRecord::Save(file) && WriteRecordVector(m_vAnimes, file);
}

void cEdAnimeSet::SetDefaultSlots()
{
    Clear();
    m_nInvincibleShift = 4;
    m_nBlockShift = 8;
    m_nFlyShift = 0;
    m_vAnimes.Resize(ANIMESET_SLOTS, cEdAnime());
    for (int slot = 0; slot < ANIMESET_SLOTS; ++slot)
        m_vAnimes.At(slot).m_strName = kSlotNames[slot];
}

// The casts pick the base class overload, which compares the registered members; without them the
// function would call itself. The steps are not registered and need their own comparison.
int Equals(cEdAnime& a, cEdAnime& b)
{
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) &&
           RecordListEquals(a.m_vPatterns, b.m_vPatterns);
}

// The animation lists are compared only when the registered members already match.
int Equals(cEdAnimeSet& a, cEdAnimeSet& b)
{
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) &&
           RecordListEquals(a.m_vAnimes, b.m_vAnimes);
}
