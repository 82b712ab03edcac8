// cEdCommand: file form, deep copies, the upgrade chain of old commands and the validations.
#include "records/EdCommand.h"

#include "records/CommandNames.h"
#include "records/EdFlow.h"
#include "records/RecordForm.h"
#include "records/ReferenceSizes.h"
#include "records/SaveValidation.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

// Item flow-change commands hold flows whose commands are character commands; no file the
// editor writes nests deeper, so a deeper nesting is a damaged file, not a stack to exhaust.
constexpr int kMaxFlowNesting = 8;

// Looks up the thread's depth once: thread-local storage is a call per access on some targets,
// and every command read opens a guard.
class NestingGuard {
public:
    NestingGuard() : m_pDepth(&cListReading::FlowNesting()) { ++*m_pDepth; }
    ~NestingGuard() { --*m_pDepth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool TooDeep() const { return *m_pDepth > kMaxFlowNesting; }

private:
    int* m_pDepth;
};

template <typename T>
boost::shared_ptr<T> DeepCopy(const boost::shared_ptr<T>& source)
{
    if (!source)
        return boost::shared_ptr<T>();
    boost::shared_ptr<T> copy(new T());
    *copy = *source;
    return copy;
}

// Sub-records read from a file are made side by side, kRecordsPerBlock to a heap block: a stage
// holds one per moving or shooting command, and a block each is what makes loading and freeing a
// large stage slow where the heap is slow with many small blocks. Each record owns a share of its
// block, which goes with the last of its records; a record replaced later (NewMove) or copied
// (DeepCopy) is a block of its own as before.
constexpr uint32_t kRecordsPerBlock = 32;

template <typename T>
class cRecordBlock {
public:
    cRecordBlock() = default;
    cRecordBlock(const cRecordBlock&) = delete;
    cRecordBlock& operator=(const cRecordBlock&) = delete;
    ~cRecordBlock() { std::destroy_n(Slots(), m_nUsed); }

    bool Full() const { return m_nUsed == kRecordsPerBlock; }
    // A new record made from `made` (a default one without) in the next free slot; the block
    // must not be full.
    template <typename... Made>
    T* New(Made... made)
    {
        T* record = ::new (static_cast<void*>(Slots() + m_nUsed)) T(made...);
        ++m_nUsed;
        return record;
    }

private:
    T* Slots() { return reinterpret_cast<T*>(m_aSlots); }

    alignas(T) unsigned char m_aSlots[kRecordsPerBlock * sizeof(T)];
    uint32_t m_nUsed = 0;
};

// A new T made from `made` (a default one without) in the block this thread fills, sharing the
// ownership of that block.
template <typename T, typename... Made>
boost::shared_ptr<T> NewReadRecord(Made... made)
{
    thread_local boost::shared_ptr<cRecordBlock<T>> ownFilling;
    static boost::shared_ptr<cRecordBlock<T>> soleFilling;
    boost::shared_ptr<cRecordBlock<T>>& filling = cListReading::SoleThread() ? soleFilling : ownFilling;
    if (!filling || filling->Full())
        filling = boost::make_shared<cRecordBlock<T>>();
    return boost::shared_ptr<T>(filling, filling->New(made...));
}

// A sub-record of a command as ReadSharedRecord reads it. A body of the current version that
// claims every member, of a type that reads every member, is read over the one the command holds,
// or into a record made unread, instead of a copy of the default one that the read then
// overwrites whole.
template <typename T>
int ReadSubRecord(boost::shared_ptr<T>& holder, FILE* file)
{
    if constexpr (ReadsEveryMember<T>::value) {
        cDataStream* stream = g_nFileVersion == g_nDataVersion ? ReadingStreamOf(file) : nullptr;
        uint32_t present = 0;
        if (stream && stream->Buffered() >= sizeof present)
            std::memcpy(&present, stream->Here(), sizeof present);
        if (present == 1) {
            cListReading reading;
            const cFieldRegistry* whole = nullptr;
            reading.DefaultRecord<T>(nullptr, &whole);
            stream->Skip(sizeof present);
            if (whole && ClaimsEveryField(*stream, *whole)) {
                // A command read over another reads over the sub-record it holds, which no other
                // record shares (copies are deep).
                if (!holder)
                    holder = NewReadRecord<T>(cUnreadRecord{whole});
                return LoadClaimedRecord(*holder, file, *stream, *whole);
            }
            holder = NewReadRecord<T>();
            return holder->Load(file);
        }
    }
    return ReadSharedRecord(holder, file, [] { return NewReadRecord<T>(); });
}

template <typename T>
bool SubRecordsEqual(const boost::shared_ptr<T>& a, const boost::shared_ptr<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return Equals(*a, *b);
}

// The size of the palette list a reference points into.
uint32_t ListSize(const PaletteSizes& palettes, const CommandPaletteRef& ref)
{
    const uint32_t* lists = ref.kind == 0 ? palettes.blocks : ref.kind == 1 ? palettes.charas : palettes.items;
    return lists[ref.scope];
}

// Adding to a stored value as the old editor did: wrapping, never undefined.
int32_t PlusOne(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u); }

// Parameter 0 of these kinds indexes a database; a failing index becomes the replacement.
struct DatabaseParamRef {
    int kind;
    DatabaseList list;
    int32_t replacement;
};

const DatabaseParamRef kDatabaseParamRefs[] = {
    {CMD_ANIMESET, DATABASE_ANIMESET, 0},
    {CMD_ANIME, DATABASE_ANIME, 1},
    {CMD_EFFECT, DATABASE_EFFECT, 1},
    {CMD_CHARA_EFFECT, DATABASE_CHARAEFFECT, 1},
    {CMD_SCR_EFFECT, DATABASE_SCREFFECT, 1},
    {CMD_PICTURE, DATABASE_PICTURE, 1},
    {CMD_SOUND, DATABASE_SOUND, 1},
    {CMD_BGM, DATABASE_BGM, 1},
};

} // namespace

cEdCommand::cEdCommand()
{
    SetDefaults();
}

cEdCommand::cEdCommand(const cEdCommand& source)
    : cSerialRecord(source),
      m_vParams(source.m_vParams),
      m_strText(source.m_strText),
      m_spMove(DeepCopy(source.m_spMove)),
      m_spShot(DeepCopy(source.m_spShot)),
      m_cFamily(source.m_cFamily),
      m_cKind(source.m_cKind),
      m_sTime(source.m_sTime),
      m_sTimePerClone(source.m_sTimePerClone),
      m_bParallel(source.m_bParallel),
      m_sSound(source.m_sSound),
      m_bSkipOffscreen(source.m_bSkipOffscreen),
      m_sAnime(source.m_sAnime),
      m_vFlows(source.m_vFlows)
{
}

cEdCommand::cEdCommand(cEdCommand&& source) noexcept = default;

cEdCommand& cEdCommand::operator=(const cEdCommand& source)
{
    if (this == &source)
        return *this;
    cEdCommand copy(source);
    return *this = std::move(copy);
}

cEdCommand& cEdCommand::operator=(cEdCommand&& source) noexcept
{
    if (this == &source)
        return *this;
    // The source may live inside one of this command's own flows: take it whole first.
    cEdCommand moved(std::move(source));
    cSerialRecord::operator=(std::move(moved));
    m_cFamily = moved.m_cFamily;
    m_cKind = moved.m_cKind;
    m_vParams = std::move(moved.m_vParams);
    m_strText = std::move(moved.m_strText);
    m_spMove = std::move(moved.m_spMove);
    m_spShot = std::move(moved.m_spShot);
    m_sTime = moved.m_sTime;
    m_sTimePerClone = moved.m_sTimePerClone;
    m_bParallel = moved.m_bParallel;
    m_sSound = moved.m_sSound;
    m_bSkipOffscreen = moved.m_bSkipOffscreen;
    m_sAnime = moved.m_sAnime;
    m_vFlows = std::move(moved.m_vFlows);
    return *this;
}

cEdCommand::~cEdCommand() = default;

void cEdCommand::SetDefaults()
{
    Clear();
    m_spMove.reset();
    m_spShot.reset();
    m_bSkipOffscreen = 1;
}

void cEdCommand::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt8(&m_cFamily);
    RegisterInt8(&m_cKind);
    RegisterInt16(&m_sTime);
    RegisterInt16(&m_sTimePerClone);
    RegisterInt8(&m_bParallel);
    RegisterInt16(&m_sSound);
    RegisterInt8(&m_bSkipOffscreen);
    RegisterInt16(&m_sAnime);
    RegisterString(&m_strText);
}

int cEdCommand::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

// Item commands hold flows of commands: a damaged file nesting them deeper than any the editor
// writes is refused here, before it reads them.
int cEdCommand::LoadAfterFields(FILE* file)
{
    NestingGuard nesting;
    if (nesting.TooDeep())
        return 0;
    uint32_t fileVersion = g_nFileVersion;
    if (!ReadSubRecord(m_spMove, file) || !ReadSubRecord(m_spShot, file) ||
        !ReadRecordVector(m_vFlows, file) || !ReadValueVector(m_vParams, file))
        return 0;
    Upgrade(fileVersion);
    if (DropsTestPlayFlows())
        RemoveTestPlayOnlyFlows(m_vFlows);
    // The flows just read validated themselves as they were read.
    ValidateFields(GetDatabaseSizes());
    return 1;
}

int cEdCommand::Save(FILE* file)
{
    cValidatedByHolder validated;
    if (!validated.Nested())
        Validate();
    return cSerialRecord::Save(file) && WriteSharedRecord(m_spMove, file) && WriteSharedRecord(m_spShot, file) &&
           WriteRecordVector(m_vFlows, file) && WriteValueVector(m_vParams, file);
}

cEdMove& cEdCommand::NewMove()
{
    m_spMove.reset(new cEdMove());
    return *m_spMove;
}

cEdShot& cEdCommand::NewShot()
{
    m_spShot.reset(new cEdShot());
    return *m_spShot;
}

int cEdCommand::CharaKind() const
{
    if (m_cFamily == 0)
        return m_cKind;
    return m_cKind > ITEMCMD_FLOW_CHANGE ? m_cKind + kItemKindOffset : 0;
}

int cEdCommand::ParamCount() const { return CommandKindAt(m_cFamily, m_cKind).paramCount; }

int32_t cEdCommand::ParamOrZero(unsigned index) const
{
    return index < m_vParams.size() ? m_vParams[index] : 0;
}

void cEdCommand::SetParam(unsigned index, int32_t value)
{
    if (index >= m_vParams.size())
        m_vParams.Resize(index + 1, 0);
    m_vParams[index] = value;
}

void cEdCommand::ResizeParams(unsigned count) { m_vParams.Resize(count, 0); }

// Moves parameters index..n−2 one place up, dropping the last, and sets parameter index.
void cEdCommand::InsertParam(unsigned index, int32_t value)
{
    if (index < m_vParams.size())
        std::rotate(m_vParams.begin() + index, m_vParams.end() - 1, m_vParams.end());
    SetParam(index, value);
}

// Files of this version or later hold commands in today's form: every step below is for older
// ones (a newer step raises it).
constexpr uint32_t kNewestCommandUpgrade = 556;

void cEdCommand::Upgrade(uint32_t v)
{
    if (v >= kNewestCommandUpgrade)
        return;
    const int kind = CharaKind();
    // A status was inserted before status `threshold` (system statuses did not move).
    auto shiftStatuses = [this](int32_t threshold) {
        if (ParamOrZero(0) == 0 && ParamOrZero(3) != 2 && ParamOrZero(4) >= threshold)
            SetParam(4, PlusOne(ParamOrZero(4)));
        if (ParamOrZero(6) == 2 && ParamOrZero(12) != 2 && ParamOrZero(13) >= threshold)
            SetParam(13, PlusOne(ParamOrZero(13)));
    };

    if (v <= 144 && kind == CMD_STAGE_CLEAR)
        ResizeParams(5);
    if (v < 166 && kind == CMD_BGM) {
        ResizeParams(2);
        SetParam(1, 1);
    }
    if (v < 168 && kind == CMD_STATUS)
        shiftStatuses(10);
    if (v < 189 && kind == CMD_TARGET) {
        ResizeParams(10);
        InsertParam(2, 0);
    }
    if (v < 194 && kind == CMD_PICTURE) {
        ResizeParams(14);
        InsertParam(6, 1);
    }
    if (v < 195 && (kind == CMD_CHARA_EFFECT || kind == CMD_SCR_EFFECT)) {
        ResizeParams(3);
        InsertParam(1, 0);
    }
    if (v < 203) {
        if (kind == CMD_SUMMON_CHARA || kind == CMD_SUMMON_ITEM)
            ResizeParams(0);
        if (kind == CMD_FLOW_OP)
            ResizeParams(3);
        if (kind == CMD_STATUS)
            shiftStatuses(5);
    }
    if (v < 210 && kind == CMD_STATUS2 && ParamOrZero(0) != 2 && ParamOrZero(1) >= 6)
        SetParam(1, PlusOne(ParamOrZero(1)));
    if (v < 219 && kind == CMD_GRAPHIC && ParamOrZero(0) == 3)
        SetParam(1, ParamOrZero(1) >= 119 ? 119 : ParamOrZero(1) + 1);
    if (v < 220 && kind == CMD_SHOT && m_spShot)
        m_spShot->m_sGraphic = static_cast<int16_t>(std::min(m_spShot->m_sGraphic + 1, 119));
    if (v < 514 && kind == CMD_MOVE_CHARGE && m_spMove) {
        m_spMove->m_sAngle = 0;
        m_spMove->m_sAnglePerClone = 0;
        m_spMove->m_bMirrorRotation = 1;
    }
    if (v < 545 && kind == CMD_MESSAGE) {
        ResizeParams(17);
        SetParam(10, 1);
    }
    if (v < 545 && kind == CMD_PICTURE) {
        ResizeParams(14);
        SetParam(11, 0);
    }
    if (v < 546 && kind == CMD_MESSAGE)
        SetParam(10, (ParamOrZero(0) == 0 || ParamOrZero(0) == 7) ? 1 : 0);
    if (v < 547 && kind == CMD_MESSAGE) {
        ResizeParams(17);
        SetParam(11, 0);
        SetParam(12, 0);
        SetParam(13, 0);
        SetParam(14, 1);
        SetParam(15, 0);
    }
    if (v < 547 && kind == CMD_PICTURE) {
        ResizeParams(14);
        SetParam(12, 0);
        SetParam(13, 0);
    }
    if (v < 556 && kind == CMD_MESSAGE) {
        ResizeParams(17);
        SetParam(16, 1);
    }
}

void cEdCommand::Validate() { Validate(GetDatabaseSizes()); }

void cEdCommand::Validate(const cDatabaseSizes* sizes)
{
    ValidateFields(sizes);
    for (cEdFlow& flow : m_vFlows)
        flow.Validate(sizes);
}

void cEdCommand::ValidateFields(const cDatabaseSizes* sizes)
{
    if (sizes) {
        if (IsOutside(m_sAnime, sizes->EntryCount(DATABASE_ANIME)))
            m_sAnime = 0;
        if (IsOutside(m_sSound, sizes->EntryCount(DATABASE_SOUND)))
            m_sSound = 0;
    }
    ResizeParams(static_cast<unsigned>(ParamCount()));
    if (sizes)
        ValidateDatabaseRefs(*sizes);
}

bool cEdCommand::IsValid(const cDatabaseSizes* sizes) const
{
    if (sizes && (IsOutside(m_sAnime, sizes->EntryCount(DATABASE_ANIME)) ||
                  IsOutside(m_sSound, sizes->EntryCount(DATABASE_SOUND))))
        return false;
    if (m_vParams.size() != static_cast<unsigned>(ParamCount()))
        return false;
    if (sizes && !DatabaseRefsValid(*sizes))
        return false;
    return std::all_of(m_vFlows.begin(), m_vFlows.end(), [sizes](const cEdFlow& flow) { return flow.IsValid(sizes); });
}

bool cEdCommand::DatabaseRefsValid(const cDatabaseSizes& sizes) const
{
    const int kind = CharaKind();
    for (const DatabaseParamRef& ref : kDatabaseParamRefs)
        if (ref.kind == kind && !m_vParams.empty() && IsOutside(m_vParams[0], sizes.EntryCount(ref.list)))
            return false;
    if (m_cFamily != 0 || m_cKind != CMD_SWORD || !m_spShot)
        return true;
    if (IsOutside(m_spShot->m_cTrajectory, sizes.EntryCount(DATABASE_SWORDTYPE)))
        return false;
    return m_sTime == SwordDuration(sizes, m_spShot->m_cTrajectory);
}

void cEdCommand::ValidateDatabaseRefs(const cDatabaseSizes& sizes)
{
    const int kind = CharaKind();
    for (const DatabaseParamRef& ref : kDatabaseParamRefs)
        if (ref.kind == kind && !m_vParams.empty() && IsOutside(m_vParams[0], sizes.EntryCount(ref.list)))
            m_vParams[0] = ref.replacement;

    if (m_cFamily != 0 || m_cKind != CMD_SWORD || !m_spShot)
        return;
    if (IsOutside(m_spShot->m_cTrajectory, sizes.EntryCount(DATABASE_SWORDTYPE)))
        m_spShot->m_cTrajectory = 0;
    if (!IsOutside(m_spShot->m_cTrajectory, sizes.EntryCount(DATABASE_SWORDTYPE)))
        m_sTime = SwordDuration(sizes, m_spShot->m_cTrajectory);
}

bool cEdCommand::OwnPaletteRef(CommandPaletteRef& ref) const
{
    const int kind = CharaKind();
    if (m_cFamily == 0 && m_spShot) {
        const cEdShot& shot = *m_spShot;
        // Item given on a hit: palette code 1 common, 2 stage.
        if ((kind == CMD_SHOT || kind == CMD_SWORD) && (shot.m_cItemPalette == 1 || shot.m_cItemPalette == 2)) {
            ref = {PALETTE_REF_SHOT_ITEM, 2, shot.m_cItemPalette - 1, shot.m_sItemIndex};
            return true;
        }
        // Summoned entry: palette code 0 common, 1 stage.
        const int summoned = kind == CMD_SUMMON_BLOCK  ? 0
                             : kind == CMD_SUMMON_CHARA ? 1
                             : kind == CMD_SUMMON_ITEM  ? 2
                                                        : -1;
        if (summoned >= 0 && shot.m_cSummonPalette <= 1) {
            ref = {PALETTE_REF_SUMMON, summoned, shot.m_cSummonPalette, shot.m_sSummonIndex};
            return true;
        }
    }
    if (kind == CMD_GET_ITEM && m_vParams.size() >= 2 && (m_vParams[0] == 0 || m_vParams[0] == 1)) {
        ref = {PALETTE_REF_GET_ITEM, 2, m_vParams[0], m_vParams[1]};
        return true;
    }
    return false;
}

void cEdCommand::ReplacePaletteRef(int role)
{
    switch (role) {
    case PALETTE_REF_SHOT_ITEM:
        m_spShot->m_cItemPalette = 0;
        m_spShot->m_sItemIndex = 0;
        break;
    case PALETTE_REF_SUMMON: m_spShot->m_sSummonIndex = 1; break;
    case PALETTE_REF_GET_ITEM: m_vParams[1] = 1; break;
    default: break;
    }
}

void cEdCommand::ValidatePaletteRefs(const PaletteSizes& palettes)
{
    CommandPaletteRef ref{};
    if (OwnPaletteRef(ref) && IsOutside(ref.index, ListSize(palettes, ref)))
        ReplacePaletteRef(ref.role);
    for (cEdFlow& flow : m_vFlows)
        flow.ValidateCommands(palettes);
}

bool cEdCommand::PaletteRefsValid(const PaletteSizes& palettes) const
{
    CommandPaletteRef ref{};
    if (OwnPaletteRef(ref) && IsOutside(ref.index, ListSize(palettes, ref)))
        return false;
    return std::all_of(m_vFlows.begin(), m_vFlows.end(),
                       [&palettes](const cEdFlow& flow) { return flow.PaletteRefsValid(palettes); });
}

void cEdCommand::VisitPaletteRefs(const std::function<void(const CommandPaletteRef&)>& visit) const
{
    CommandPaletteRef ref{};
    if (OwnPaletteRef(ref))
        visit(ref);
    for (const cEdFlow& flow : m_vFlows)
        for (const cEdCommand& command : flow.m_vCommands)
            command.VisitPaletteRefs(visit);
}

bool Equals(cEdCommand& a, cEdCommand& b)
{
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) &&
           SubRecordsEqual(a.m_spMove, b.m_spMove) && SubRecordsEqual(a.m_spShot, b.m_spShot) &&
           a.m_vParams == b.m_vParams && VectorsEqual(a.m_vFlows, b.m_vFlows);
}
