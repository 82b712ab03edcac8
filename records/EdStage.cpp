// cEdStage: the stage file, upgrades of older stages, validation, hit levels and the
// inheritance passes.
#include "records/EdStage.h"

#include "base/ListStorage.h"
#include "base/ReportLog.h"
#include "common/Paths.h"
#include "records/CellPrefetch.h"
#include "records/EdPrjOption.h"
#include "records/ProjectPaths.h"
#include "records/RecordForm.h"
#include "records/SafeSave.h"
#include "records/SaveValidation.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace {

constexpr int32_t kMinHitLevel = 1;
constexpr int32_t kMaxHitLevel = 19;

template <typename T>
void ResetEntryZero(cCheckedVector<T>& list)
{
    if (!list.empty())
        list[0] = T();
}

// The palette references of an occupied cell just read, against the sizes the palettes will
// have when the stage is validated: checked while the cell is still in the processor's cache,
// instead of in a second walk over every list of the layer.
void ValidateReadRefs(cEdBlock& block, const PaletteSizes& palettes) { block.ValidateItemRef(palettes); }
void ValidateReadRefs(cEdChara& chara, const PaletteSizes& palettes) { chara.ValidateFlowCommands(palettes); }
void ValidateReadRefs(cEdItem& item, const PaletteSizes& palettes) { item.ValidateCommands(palettes); }

template <typename T>
void ValidateReadCell(T& cell, const PaletteSizes* refs)
{
    if (refs && cell.m_sGraphic != 0)
        ValidateReadRefs(cell, *refs);
}

// The cells [from, to) of a layer back to the default record.
template <typename T>
void ResetCells(cCheckedVector<T>& layer, std::size_t from, std::size_t to, const T& prototype)
{
    for (std::size_t i = from; i < to; ++i)
        layer[i] = prototype;
}

// The layer a stage file is read into still holds the cells of the stage it replaces (so that
// their lists' storage serves again). A cell is read over as it stands when its body is of the
// current version and claims every member, which then leaves nothing of what it held; any other
// is reset to the default record first.
template <typename T>
class cLayerReader {
public:
    cLayerReader(cCheckedVector<T>& layer, FILE* file, cListReading& reading)
        : m_Layer(layer),
          m_pFile(file),
          m_pStream(g_nFileVersion == g_nDataVersion ? ReadingStreamOf(file) : nullptr),
          m_Reading(reading),
          m_Prototype(reading.DefaultRecord<T>())
    {
    }
    cLayerReader(const cLayerReader&) = delete;
    cLayerReader& operator=(const cLayerReader&) = delete;
    // The cells the file did not reach back to the default record.
    ~cLayerReader() { ResetCells(m_Layer, m_nSettled, m_Layer.size(), m_Prototype); }

    // The cell `index` of the layer read from the file; cells before it that the file skipped
    // are reset. A cell read before (an index given twice, or out of order) is read over again,
    // as a cell of a new layer would be.
    int ReadCell(std::size_t index)
    {
        T& cell = m_Layer[index];
        if (index < m_nSettled)
            return cell.Load(m_pFile);
        ResetCells(m_Layer, m_nSettled, index, m_Prototype);
        m_nSettled = index + 1;
        if (const cFieldRegistry* whole = WholeFields())
            if (ClaimsEveryField(*m_pStream, *whole))
                return LoadClaimedRecord(cell, m_pFile, *m_pStream, *whole);
        cell = m_Prototype;
        return cell.Load(m_pFile);
    }

private:
    // The type's registry for the current version, once a record has learnt it.
    const cFieldRegistry* WholeFields()
    {
        if (!m_pWhole && m_pStream)
            m_Reading.DefaultRecord<T>(nullptr, &m_pWhole);
        return m_pWhole;
    }

    cCheckedVector<T>& m_Layer;
    FILE* m_pFile;
    cDataStream* m_pStream;
    cListReading& m_Reading;
    const T& m_Prototype;
    const cFieldRegistry* m_pWhole = nullptr;
    std::size_t m_nSettled = 0;  // the cells before it are read or reset
};

template <typename T>
void ResetLayer(cCheckedVector<T>& layer, cListReading& reading)
{
    ResetCells(layer, 0, layer.size(), reading.DefaultRecord<T>());
}

// A layer: the count of occupied cells inside the area, then index and record of each. With
// `refs`, the palette references of each occupied cell are checked as it is read.
template <typename T>
int ReadLayer(cCheckedVector<T>& layer, const cEdStage& stage, FILE* file, const PaletteSizes* refs,
              cListReading& reading)
{
    cLayerReader<T> reader(layer, file, reading);
    uint32_t count = 0;
    const uint32_t cells = static_cast<uint32_t>(stage.m_nWidth) * static_cast<uint32_t>(stage.m_nHeight);
    if (!ReadCount(file, count, 8, cells + 1))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        if (!ReadU32(file, index))
            return 0;
        if (index < layer.size()) {
            if (!reader.ReadCell(index))
                return 0;
            ValidateReadCell(layer[index], refs);
            continue;
        }
        // A cell outside the grid is read and dropped; nothing of the grid is overwritten.
        ReportLogPrintf("stage cell %u outside the grid ( %d )", index, static_cast<int>(layer.size()));
        T dropped;
        if (!dropped.Load(file))
            return 0;
    }
    return 1;
}

// Sizes a layer for `cells` cells, keeping the cells it holds for ReadLayer to read over or reset.
// Its storage stays when it holds `cells` and not twice as many: a grid read over one of about
// its size takes no new pages (a large layer is a block of its own, which the system takes back
// when it is freed).
template <typename T>
void SizeLayer(cCheckedVector<T>& layer, std::size_t cells)
{
    if (layer.capacity() < cells || layer.capacity() / 2 > cells) {
        ResizeLayer(layer, cells);
        return;
    }
    layer.resize(cells);
}

// The palette references of a layer record: those among its own members, and those of its lists.
void ValidateFieldRefs(cEdBlock& block) { block.ValidateItemRef(); }
void ValidateFieldRefs(cEdChara&) {}
void ValidateFieldRefs(cEdItem&) {}
void ValidateListRefs(cEdBlock&) {}
void ValidateListRefs(cEdChara& chara) { chara.ValidateFlowCommands(); }
void ValidateListRefs(cEdItem& item) { item.ValidateCommands(); }

template <typename T>
void ValidateRefs(T& entry)
{
    ValidateFieldRefs(entry);
    ValidateListRefs(entry);
}

// The position of the item in the cell among the occupied item cells of the file, or −1;
// `itemsBefore` counts the occupied item cells written before this cell.
int32_t HeldItemPosition(const cEdChara& chara, const cEdItem& item, int32_t itemsBefore)
{
    if (chara.m_cOperation != 1 || !chara.m_bHoldItem || item.m_sGraphic == 0)
        return -1;
    return itemsBefore;
}

// Whether element `index` of a layer is a cell of the grid (the columns from the width on are not).
bool InGrid(const cEdStage& stage, size_t index)
{
    const size_t x = index & (static_cast<size_t>(stage.m_nPitch) - 1);
    const size_t y = index >> stage.m_nPitchShift;
    return x < static_cast<size_t>(stage.m_nWidth) && y < static_cast<size_t>(stage.m_nHeight);
}

// What the first pass of a layer's save found: the cells it validated whole, and the count of
// occupied cells of the grid.
struct ValidatedCells {
    cCheckedVector<uint8_t> whole;
    uint32_t occupied = 0;
};

// Saving validates every cell (Validate and the palette references), then lets each occupied
// cell inherit, and validates again each occupied cell of the grid as it writes it. The cells do
// not depend on each other, so this runs as two passes over the layer that give the same cells:
// the cells' own members first, with the inheritance, since they decide which cells are occupied
// and the count of those comes first in the file (a cell's graphic is final once its first pass
// is done, so they are counted there); then, cell by cell, the lists and the record, so that the
// lists are gone through once. A cell that inherits goes through all of it in the first pass,
// since what it inherits replaces lists that were validated before; a cell that does not is not
// changed by the second Validate.
template <typename T>
ValidatedCells ValidateCellsBeforeWrite(cCheckedVector<T>& layer, const cEdStage& stage)
{
    ValidatedCells cells;
    cells.whole.assign(layer.size(), 0);
    for (size_t i = 0; i < layer.size(); ++i) {
        T& cell = layer[i];
        cell.ValidateFields();
        ValidateFieldRefs(cell);
        const bool inGrid = InGrid(stage, i);
        if (cell.m_sGraphic != 0 && InheritsAnyGroup(cell)) {
            cell.ValidateLists();
            ValidateListRefs(cell);
            cell.ApplyInherit();
            if (cell.m_sGraphic != 0 && inGrid)
                cell.Validate();
            cells.whole[i] = 1;
        }
        if (cell.m_sGraphic != 0 && inGrid)
            ++cells.occupied;
    }
    return cells;
}

template <typename T>
int WriteLayer(cCheckedVector<T>& layer, cEdStage& stage, FILE* file, cCheckedVector<cEdItem>* items)
{
    const ValidatedCells validatedCells = ValidateCellsBeforeWrite(layer, stage);
    const cCheckedVector<uint8_t>& whole = validatedCells.whole;
    if (!WriteU32(file, validatedCells.occupied))
        return 0;
    cValidatedByHolder validated;
    // Cells go in increasing index, the order of the item layer in the file.
    int32_t itemsBefore = 0;
    for (size_t index = 0; index < layer.size(); ++index) {
        PrefetchCellsAhead(layer, index);
        T& cell = layer[index];
        if (!whole[index]) {
            cell.ValidateLists();
            ValidateListRefs(cell);
        }
        if (!InGrid(stage, index))
            continue;
        const int x = static_cast<int>(index & (static_cast<size_t>(stage.m_nPitch) - 1));
        const int y = static_cast<int>(index >> stage.m_nPitchShift);
        if (cell.m_sGraphic != 0) {
            cell.m_sPosX = static_cast<int16_t>(x);
            cell.m_sPosY = static_cast<int16_t>(y);
            if constexpr (std::is_same<T, cEdChara>::value)
                cell.m_nHeldItem = HeldItemPosition(cell, (*items)[index], itemsBefore);
            if (!WriteU32(file, static_cast<uint32_t>(index)) || !cell.Save(file))
                return 0;
        }
        if (items && (*items)[index].m_sGraphic != 0)
            ++itemsBefore;
    }
    return 1;
}

// A packed layer of the game: the count of placed cells, then per cell an index (ignored) and
// the record. Elements are appended as they are read, so a damaged count ends at the end of the
// file instead of allocating what it claims.
template <typename T>
int ReadPackedLayer(cCheckedVector<T>& layer, FILE* file, const PaletteSizes* refs)
{
    ClearLayer(layer);
    uint32_t count = 0;
    if (!ReadCount(file, count, 12, kMaxRecordCount))
        return 0;
    const T prototype;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        if (!ReadU32(file, index))
            return 0;
        layer.push_back(prototype);
        if (!layer.back().Load(file))
            return 0;
        ValidateReadCell(layer.back(), refs);
    }
    return 1;
}

// Each cell is validated (Validate and the palette references) as it is written.
template <typename T>
int WritePackedLayer(cCheckedVector<T>& layer, FILE* file)
{
    if (!WriteU32(file, static_cast<uint32_t>(layer.size())))
        return 0;
    cValidatedByHolder validated;
    for (T& cell : layer) {
        cell.Validate();
        ValidateFieldRefs(cell);
        ValidateListRefs(cell);
        if (!WriteU32(file, 0) || !cell.Save(file))
            return 0;
    }
    return 1;
}

// Each list with fewer than two entries gets the project's default entry as entry 1, with the
// scope-0 inheritance of its kind.
template <typename T>
void GrowStagePaletteList(cCheckedVector<T>& list, const T& defaultEntry, int kind)
{
    if (list.size() >= 2)
        return;
    list.resize(2);
    list[1] = defaultEntry;
    const cEdPrjOption& options = ProjectOptions();
    list[1].SetInheritSource(options.m_nDefInheritSource[SCOPE_STAGE_PALETTE][kind], 1,
                             options.DefInheritCheck(SCOPE_STAGE_PALETTE, kind));
}

// The game's form: a list with fewer than two entries grows to two with new entries, nothing
// copied into them and no inheritance source set.
template <typename T>
void GrowWithNewEntries(cCheckedVector<T>& list)
{
    if (list.size() < 2)
        list.resize(2);
}

template <typename T>
void ApplyInheritFrom(cCheckedVector<T>& list, int source)
{
    for (T& entry : list)
        if (entry.m_sGraphic != 0 && entry.m_cInheritSource == source)
            entry.ApplyInherit();
}

template <typename T>
void FullPass(cCheckedVector<T>& palette, cCheckedVector<T>& layer)
{
    ApplyInheritFrom(palette, INHERIT_COMMON);
    ApplyInheritFrom(layer, INHERIT_COMMON);
    ApplyInheritFrom(layer, INHERIT_STAGE);
}

template <typename T>
void ValidateList(cCheckedVector<T>& list)
{
    for (T& entry : list) {
        entry.Validate();
        ValidateRefs(entry);
    }
}

// A layer just read: an occupied cell came from the file and validated itself as it was read, in
// the same palettes and databases (the stage palette only grows since), so only its references
// are left to check, unless the read checked them. An empty cell may be a default one that no
// file filled.
template <typename T>
void ValidateReadLayer(cCheckedVector<T>& layer, bool refsChecked)
{
    for (T& cell : layer) {
        if (cell.m_sGraphic == 0) {
            cell.Validate();
            ValidateRefs(cell);
        } else if (!refsChecked) {
            ValidateRefs(cell);
        }
    }
}

// The sizes the palettes have once the stage is validated (its own palettes grown to two
// entries); false while any palette is not known, when references are left as they are.
bool ValidatedPaletteSizes(PaletteSizes& sizes)
{
    if (!GetPaletteSizes(sizes))
        return false;
    for (uint32_t* stageList : {&sizes.blocks[1], &sizes.charas[1], &sizes.items[1]})
        *stageList = std::max<uint32_t>(*stageList, 2);
    return true;
}

} // namespace

bool ChooseStageFile(const char* path, int numbered, std::string& file)
{
    if (!numbered) {
        file = path;
        return true;
    }
    char found[kMaxPath];
    if (!FindLastNumberedFile(found, path, ExtensionNames[kExtStage]))
        return false;
    file = found;
    return true;
}

void CalcPitch(int32_t width, int32_t& pitch, int32_t& shift)
{
    shift = 0;
    for (int32_t rest = width - 1; rest > 0; rest /= 2)
        ++shift;
    pitch = 1 << shift;
}

cEdStage::cEdStage()
{
    SetDefaults();
}

PaletteLists cEdStage::PaletteListsOf() { return {&m_vBlockPalette, &m_vCharaPalette, &m_vItemPalette}; }

void cEdStage::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterString(&m_strName);
    for (int32_t* member : {&m_nWidth, &m_nPitch, &m_nPitchShift, &m_nHeight, &m_bScrollMinX, &m_bScrollMaxX,
                            &m_bScrollMinY, &m_bScrollMaxY, &m_nScrollMinX, &m_nScrollMaxX, &m_nScrollMinY,
                            &m_nScrollMaxY, &m_nFrameRate, &m_bTimeLimit, &m_nTimeLimit, &m_nWarnTime,
                            &m_nScrollTypeX, &m_nScrollTypeY, &m_nAutoScrollX, &m_nAutoScrollY})
        RegisterInt32(member);
    RegisterDouble(&m_dGravity);
    RegisterInt32(&m_nHitLevel);
    RegisterInt32(&m_nShotHitPrecision);
    RegisterInt32(&m_nBgm);
    if (version >= 166)
        RegisterInt32(&m_bBgmLoop);
    if (version >= 199)
        RegisterInt32(&m_bBgmKeep);
    RegisterInt32(&m_bZEnabled);
    RegisterInt32(&m_bStockLoad);
    RegisterInt32(&m_bStockStore);
    if (version >= 183)
        RegisterInt32(&m_bStatusWindow);
    if (version >= 184)
        RegisterInt32(&m_bSkipClearWait);
    RegisterInt32(&m_bShowStageX);
    if (version >= 225)
        RegisterInt32(&m_bShowReady);
    RegisterInt32(&m_bShowClear);
    RegisterInt32(&m_bShowGameOver);

    const bool v155 = version >= 155;
    const bool v200 = version >= 200;
    struct Gated {
        int32_t* member;
        bool present;
    };
    const Gated hitRanges[] = {
        {&m_nHeroWalkBlockW, v200},    {&m_nHeroWalkBlockH, v200},    {&m_nHeroFlyBlockW, v200},
        {&m_nHeroFlyBlockH, v200},     {&m_nHeroWalkCharaW, true},    {&m_nHeroWalkCharaH, true},
        {&m_nHeroFlyCharaW, v155},     {&m_nHeroFlyCharaH, v155},     {&m_nHeroVsShotW, true},
        {&m_nHeroVsShotH, true},       {&m_nHeroItemW, true},         {&m_nHeroItemH, true},
        {&m_nHeroWalkBlockPos, v200},  {&m_nHeroFlyBlockPos, v200},   {&m_nHeroWalkCharaPos, v155},
        {&m_nHeroFlyCharaPos, v155},   {&m_nHeroBlockShow, v200},     {&m_nHeroCharaShow, true},
        {&m_nHeroVsShotShow, true},    {&m_nHeroItemShow, true},      {&m_nHeroBlockColor, v200},
        {&m_nHeroCharaColor, true},    {&m_nHeroVsShotColor, true},   {&m_nHeroItemColor, true},
        {&m_nEnemyWalkBlockW, v200},   {&m_nEnemyWalkBlockH, v200},   {&m_nEnemyFlyBlockW, v200},
        {&m_nEnemyFlyBlockH, v200},    {&m_nEnemyWalkCharaW, true},   {&m_nEnemyWalkCharaH, true},
        {&m_nEnemyFlyCharaW, v155},    {&m_nEnemyFlyCharaH, v155},    {&m_nEnemyVsShotW, true},
        {&m_nEnemyVsShotH, true},      {&m_nEnemyWalkBlockPos, v200}, {&m_nEnemyFlyBlockPos, v200},
        {&m_nEnemyWalkCharaPos, v155}, {&m_nEnemyFlyCharaPos, v155},  {&m_nItemCharaW, true},
        {&m_nItemCharaH, true},        {&m_nHeroShotCharaW, true},    {&m_nHeroShotCharaH, true},
        {&m_nHeroShotShotW, true},     {&m_nHeroShotShotH, true},     {&m_nEnemyShotCharaW, true},
        {&m_nEnemyShotCharaH, true},   {&m_nEnemyShotShotW, true},    {&m_nEnemyShotShotH, true},
    };
    for (const Gated& range : hitRanges)
        if (range.present)
            RegisterInt32(range.member);
    RegisterInt32(&m_nUndoCount);
    RegisterInt32(&m_nWidthDots);
    RegisterInt32(&m_nHeightDots);
    RegisterInt32(&m_nHitDivision);
    RegisterDouble(&m_dHitDivision);
    RegisterDouble(&m_dHitDivision2);
    RegisterDouble(&m_dSpeedLimit);
    RegisterDouble(&m_dGravityStep);
    RegisterDouble(&m_dSpeedStep);
    RegisterInt32(&m_nHitDivision8);
    RegisterInt32(&m_bNoDamageOffscreen);
    RegisterInt32(&m_nHeroSameCharaGuard);
    RegisterInt32(&m_nHeroDamageGuard);
    RegisterInt32(&m_nEnemySameCharaGuard);
    RegisterInt32(&m_nEnemyDamageGuard);
}

bool cEdStage::SizeIsSound() const
{
    if (m_nWidth < 1 || m_nWidth > kMaxStageCells || m_nHeight < 1 || m_nHeight > kMaxStageCells)
        return false;
    int32_t pitch = 0;
    int32_t shift = 0;
    CalcPitch(m_nWidth, pitch, shift);
    return m_nPitch == pitch && m_nPitchShift == shift;
}

int cEdStage::Load(FILE* file)
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    // Until the layers are sized for the file, a failed load must leave the size members
    // describing the layers that are still there.
    const int32_t geometry[] = {m_nWidth, m_nHeight, m_nPitch, m_nPitchShift, m_nWidthDots, m_nHeightDots};
    auto refuse = [this, &geometry]() {
        m_nWidth = geometry[0];
        m_nHeight = geometry[1];
        m_nPitch = geometry[2];
        m_nPitchShift = geometry[3];
        m_nWidthDots = geometry[4];
        m_nHeightDots = geometry[5];
        return 0;
    };
    if (!cSerialRecord::Load(file))
        return refuse();
    const uint32_t fileVersion = g_nFileVersion;
    if (!ReadValueVector(m_vRankingColumns, file))
        return refuse();
    for (cEdVanishRule& rule : m_VanishRules)
        if (!rule.Load(file))
            return refuse();
    if (!ReadRecordVector(m_vBlockPalette, file) || !ReadRecordVector(m_vCharaPalette, file) ||
        !ReadRecordVector(m_vItemPalette, file))
        return refuse();
    ResetEntryZero(m_vBlockPalette);
    ResetEntryZero(m_vCharaPalette);
    ResetEntryZero(m_vItemPalette);
    if (!SizeIsSound()) {
        ReportLogPrintf("stage size %d x %d ( pitch %d ) refused", m_nWidth, m_nHeight, m_nPitch);
        return refuse();
    }
    PaletteSizes refs{};
    const bool refsChecked = ValidatedPaletteSizes(refs);
    if (!LoadLayers(file, refsChecked ? &refs : nullptr) || !ReadRecordVector(m_vBacks, file) ||
        !ReadRecordVector(m_vValInfos, file))
        return 0;
    uint32_t marker = 0;
    if (fileVersion >= 173 && !ReadU32(file, marker))
        return 0;
    Upgrade(fileVersion);
    // Stages written before every variable number had its entry hold fewer names.
    if (!IsGameForm())
        PadVarNames(m_vValInfos, kStageVarCount);
    ValidateStage(refsChecked ? LayerCells::JustReadWithRefs : LayerCells::JustRead);
    return 1;
}

int cEdStage::LoadLayers(FILE* file, const PaletteSizes* refs)
{
    // The lists of every cell start from default records made once for the whole layer read, and
    // take their blocks from chunks sized from what the file holds, not one allocation each.
    cListReading reading;
    cListArena arena(static_cast<std::size_t>(std::min<uint64_t>(BytesLeft(file), cListArena::kMaxChunkBytes)));
    // The cells of the stage held before are read over; what the read drops of them goes while
    // the arena serves, so that the chunks it empties are cut again for the cells read.
    if (!IsGameForm())
        SizeLayersForRead();
    if (IsGameForm())
        return ReadPackedLayer(m_vBlockLayer, file, refs) && ReadPackedLayer(m_vCharaLayer, file, refs) &&
               ReadPackedLayer(m_vItemLayer, file, refs);
    // A layer a failed read does not reach holds only default records.
    if (!ReadLayer(m_vBlockLayer, *this, file, refs, reading)) {
        ResetLayer(m_vCharaLayer, reading);
        ResetLayer(m_vItemLayer, reading);
        return 0;
    }
    if (!ReadLayer(m_vCharaLayer, *this, file, refs, reading)) {
        ResetLayer(m_vItemLayer, reading);
        return 0;
    }
    return ReadLayer(m_vItemLayer, *this, file, refs, reading);
}

void cEdStage::SizeLayersForRead()
{
    try {
        SizeLayer(m_vBlockLayer, GridCells());
        SizeLayer(m_vCharaLayer, GridCells());
        SizeLayer(m_vItemLayer, GridCells());
    } catch (const std::bad_alloc&) {
        ReportLogPrintf("SetSize : メモリ不足");
        ClearLayer(m_vBlockLayer);
        ClearLayer(m_vCharaLayer);
        ClearLayer(m_vItemLayer);
        return;
    }
    m_nWidthDots = m_nWidth * kStageCellDots;
    m_nHeightDots = m_nHeight * kStageCellDots;
    ClampScrollLimits();
}

int cEdStage::Save(FILE* file) { return SaveWithSettingsOf(file, *this); }

int cEdStage::SaveWithSettingsOf(FILE* file, cEdStage& settings)
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    ValidateStage(LayerCells::AtWrite);
    if (!settings.cSerialRecord::Save(file) || !WriteValueVector(settings.m_vRankingColumns, file))
        return 0;
    for (cEdVanishRule& rule : settings.m_VanishRules)
        if (!rule.Save(file))
            return 0;
    return WriteRecordVector(m_vBlockPalette, file) && WriteRecordVector(m_vCharaPalette, file) &&
           WriteRecordVector(m_vItemPalette, file) && SaveLayers(file) &&
           WriteRecordVector(settings.m_vBacks, file) && WriteRecordVector(settings.m_vValInfos, file) &&
           WriteU32(file, kStageEndMarker);
}

int cEdStage::SaveLayers(FILE* file)
{
    if (IsGameForm())
        return WritePackedLayer(m_vBlockLayer, file) && WritePackedLayer(m_vCharaLayer, file) &&
               WritePackedLayer(m_vItemLayer, file);
    return WriteLayer(m_vBlockLayer, *this, file, nullptr) && WriteLayer(m_vCharaLayer, *this, file, &m_vItemLayer) &&
           WriteLayer(m_vItemLayer, *this, file, nullptr);
}

void cEdStage::Upgrade(uint32_t v)
{
    if (v >= kDataVersion)
        return;
    if (v < 155) {
        m_nHeroFlyCharaW = m_nHeroWalkCharaW;
        m_nHeroFlyCharaH = m_nHeroWalkCharaH;
        m_nEnemyFlyCharaW = m_nEnemyWalkCharaW;
        m_nEnemyFlyCharaH = m_nEnemyWalkCharaH;
        m_nHeroWalkCharaPos = m_nHeroFlyCharaPos = m_nEnemyWalkCharaPos = m_nEnemyFlyCharaPos = 0;
    }
    if (v < 166)
        m_bBgmLoop = 1;
    if (v < 181) {
        m_vRankingColumns.resize(kRankingColumnCount, 0);
        m_vRankingColumns[3] = m_vRankingColumns[4] = 0;
    }
    if (v < 183)
        m_bStatusWindow = 1;
    if (v < 184)
        m_bSkipClearWait = 0;
    if (v < 199)
        m_bBgmKeep = 0;
    if (v < 200) {
        m_nHeroWalkBlockW = 16;
        m_nHeroWalkBlockH = 24;
        m_nHeroFlyBlockW = 16;
        m_nHeroFlyBlockH = 16;
        m_nHeroWalkBlockPos = 1;
        m_nHeroFlyBlockPos = 0;
        m_nHeroBlockShow = 0;
        m_nHeroBlockColor = 5;
        m_nEnemyWalkBlockW = 16;
        m_nEnemyWalkBlockH = 30;
        m_nEnemyFlyBlockW = 16;
        m_nEnemyFlyBlockH = 30;
        m_nEnemyWalkBlockPos = 1;
        m_nEnemyFlyBlockPos = 1;
    }
    if (v < 208)
        m_nWheelDirection = 0;
    if (v < 225)
        m_bShowReady = 0;
}

void cEdStage::ClampScrollLimits()
{
    m_nScrollMinX = std::min(m_nScrollMinX, m_nWidth - 20);
    m_nScrollMaxX = std::min(m_nScrollMaxX, m_nWidth - 1);
    m_nScrollMinY = std::min(m_nScrollMinY, m_nHeight - 15);
    m_nScrollMaxY = std::min(m_nScrollMaxY, m_nHeight - 1);
}

void cEdStage::Validate() { ValidateStage(LayerCells::All); }

void cEdStage::ValidateStage(LayerCells cells)
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    if (IsGameForm())
        ClampStageSize();
    ClampScrollLimits();
    SetHitLevel(m_nHitLevel);
    if (IsGameForm())
        m_nShotHitPrecision = std::max(0, std::min(m_nShotHitPrecision, m_nHitDivision));
    const cDatabaseSizes* sizes = GetDatabaseSizes();
    if (sizes && IsOutside(m_nBgm, sizes->EntryCount(DATABASE_BGM)))
        m_nBgm = 0;
    if (IsGameForm()) {
        GrowWithNewEntries(m_vBlockPalette);
        GrowWithNewEntries(m_vCharaPalette);
        GrowWithNewEntries(m_vItemPalette);
    } else {
        const cEdPrjOption& options = ProjectOptions();
        GrowStagePaletteList(m_vBlockPalette, options.m_DefBlock, KIND_BLOCK);
        GrowStagePaletteList(m_vCharaPalette, options.m_DefChara, KIND_CHARA);
        GrowStagePaletteList(m_vItemPalette, options.m_DefItem, KIND_ITEM);
    }
    ValidateList(m_vBlockPalette);
    ValidateList(m_vCharaPalette);
    ValidateList(m_vItemPalette);
    if (cells == LayerCells::AtWrite)
        return;
    if (cells == LayerCells::JustRead || cells == LayerCells::JustReadWithRefs) {
        const bool refsChecked = cells == LayerCells::JustReadWithRefs;
        ValidateReadLayer(m_vBlockLayer, refsChecked);
        ValidateReadLayer(m_vCharaLayer, refsChecked);
        ValidateReadLayer(m_vItemLayer, refsChecked);
        return;
    }
    ValidateList(m_vBlockLayer);
    ValidateList(m_vCharaLayer);
    ValidateList(m_vItemLayer);
}

// The running stage is built from the size: a damaged or hand-made size is brought into range
// before anything is sized from it. The pitch follows a changed width.
void cEdStage::ClampStageSize()
{
    const int32_t width = std::max(0, std::min(m_nWidth, kMaxStageCells));
    const int32_t height = std::max(0, std::min(m_nHeight, kMaxStageCells));
    if (width != m_nWidth || height != m_nHeight) {
        ReportLogPrintf("stage size %d x %d clamped to %d x %d", m_nWidth, m_nHeight, width, height);
        m_nWidth = width;
        m_nHeight = height;
        CalcPitch(m_nWidth, m_nPitch, m_nPitchShift);
    }
    m_nWidthDots = m_nWidth * kStageCellDots;
    m_nHeightDots = m_nHeight * kStageCellDots;
}

void cEdStage::ValidateEntries(int deep)
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    auto validate = [](auto& list) {
        for (auto& entry : list)
            entry.Validate();
    };
    auto references = [](auto& list) {
        for (auto& entry : list)
            ValidateRefs(entry);
    };
    validate(m_vBlockPalette);
    validate(m_vCharaPalette);
    validate(m_vItemPalette);
    validate(m_vBlockLayer);
    validate(m_vCharaLayer);
    validate(m_vItemLayer);
    if (!deep)
        return;
    references(m_vBlockPalette);
    references(m_vCharaPalette);
    references(m_vItemPalette);
    references(m_vBlockLayer);
    references(m_vCharaLayer);
    references(m_vItemLayer);
}

void cEdStage::SetHitLevel(int32_t level)
{
    // A level of 0 or below would divide by zero below; files and callers are held to 1..19.
    m_nHitLevel = std::max(kMinHitLevel, std::min(level, kMaxHitLevel));
    const bool capped = m_nHitLevel >= 11;
    const int32_t l = capped ? m_nHitLevel - 10 : m_nHitLevel;
    m_nHitDivision = l;
    m_dHitDivision = l;
    m_dHitDivision2 = static_cast<double>(l) * l;
    m_nHitDivision6 = l * 6;
    m_dSpeedLimit = capped ? 60.0 : l * 6.0;
    m_dSpeedStep = m_dSpeedLimit / m_dHitDivision;
    m_dGravityStep = m_dGravity / m_dHitDivision2;
    m_nHitDivision8 = l * 8;
}

void cEdStage::ApplyInheritBlocks()
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    FullPass(m_vBlockPalette, m_vBlockLayer);
}

void cEdStage::ApplyInheritCharas()
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    FullPass(m_vCharaPalette, m_vCharaLayer);
}

void cEdStage::ApplyInheritItems()
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    FullPass(m_vItemPalette, m_vItemLayer);
}

void cEdStage::ApplyStageInheritBlocks()
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    ApplyInheritFrom(m_vBlockLayer, INHERIT_STAGE);
}

void cEdStage::ApplyStageInheritCharas()
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    ApplyInheritFrom(m_vCharaLayer, INHERIT_STAGE);
}

void cEdStage::ApplyStageInheritItems()
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    ApplyInheritFrom(m_vItemLayer, INHERIT_STAGE);
}

int cEdStage::LoadPalette(const char* path, int strip)
{
    FILE* file = OpenDataFileRead(path);
    if (!file)
        return 0;
    // The entries inherit and validate against the palette being read; a damaged file leaves the
    // stage's palette as it was.
    cCheckedVector<cEdBlock> blocks;
    cCheckedVector<cEdChara> charas;
    cCheckedVector<cEdItem> items;
    int read = 0;
    {
        cScopedPaletteLists loading(INHERIT_STAGE, {&blocks, &charas, &items});
        read = ReadRecordVector(blocks, file) && ReadRecordVector(charas, file) && ReadRecordVector(items, file);
    }
    CloseDataFile(file);
    if (!read)
        return 0;
    m_vBlockPalette.swap(blocks);
    m_vCharaPalette.swap(charas);
    m_vItemPalette.swap(items);
    if (strip) {
        for (cEdBlock& entry : m_vBlockPalette)
            entry.StripStringCR();
        for (cEdChara& entry : m_vCharaPalette)
            entry.StripStringCR();
        for (cEdItem& entry : m_vItemPalette)
            entry.StripStringCR();
    }
    ApplyStageInheritBlocks();
    ApplyStageInheritCharas();
    ApplyStageInheritItems();
    return 1;
}

int cEdStage::SavePalette(const char* path)
{
    cScopedPaletteLists stagePalette(INHERIT_STAGE, PaletteListsOf());
    return SaveDataFileSafely(path, [this](FILE* file) {
        return WriteRecordVector(m_vBlockPalette, file) && WriteRecordVector(m_vCharaPalette, file) &&
               WriteRecordVector(m_vItemPalette, file);
    });
}
