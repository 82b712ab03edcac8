// cEdStage: one stage: settings, stage palette, three layer grids, backgrounds, variable names,
// and its stage file.
#pragma once

#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"
#include "records/PaletteEntry.h"
#include "records/SerialRecord.h"
#include "records/StageRecords.h"

#include <cstdint>
#include <string>

// The value at the end of every stage file.
constexpr uint32_t kStageEndMarker = 123456789;
// The largest width and height a stage file may give, in cells.
constexpr int32_t kMaxStageCells = 512;
// The side of a cell in dots.
constexpr int32_t kStageCellDots = 32;
constexpr int kVanishRuleCount = 5;
constexpr int kRankingColumnCount = 5;
// The values a running stage holds for its variables S1..S255, by number; number 0 is unused,
// as with the common variables.
constexpr int kStageVarCount = 256;

// Empties a layer or palette list and releases its storage.
template <typename T>
void ClearLayer(cCheckedVector<T>& list)
{
    cCheckedVector<T>().swap(list);
}

// Empties the list, then fills it with count records in their defaults.
template <typename T>
void ResizeLayer(cCheckedVector<T>& list, size_t count)
{
    ClearLayer(list);
    list.resize(count);
}

// The file a stage load reads: path itself, or with numbered the newest
// "<path with extension stg4>_NNN" (FindLastNumberedFile). False when numbered finds none.
bool ChooseStageFile(const char* path, int numbered, std::string& file);

// Row pitch of a grid: the smallest power of two not below width, and its log2.
void CalcPitch(int32_t width, int32_t& pitch, int32_t& shift);

// In the editor's form (RecordForm.h) the layers are flat vectors of whole records, m_nPitch ×
// m_nHeight each; the cell (x, y) is element (y << m_nPitchShift) + x; columns from m_nWidth on
// stay empty. In the game's form each layer holds only the placed cells, in file order (row by
// row), each record with its own column and row (m_sPosX, m_sPosY); no grid is ever built (the
// grid operations below belong to the editor's form). A stage installs its own palette as the
// stage palette (INHERIT_STAGE) while it loads, saves or validates itself.
class cEdStage : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cEdStage();

    void RegisterFields(uint32_t version) override;
    // Body, ranking columns, removal rules, palettes, layers, backgrounds, variable names, end
    // marker (files from 173); upgrades; Validate. Gives 0 for a damaged file. The game's form
    // reads each layer as its count and that many (ignored cell index, record) pairs; the
    // editor's pads fewer variable names than kStageVarCount with unnamed ones (a longer list
    // stays whole).
    int Load(FILE* file) override;
    // Validate, then the stage file body with the occupied cells and the end marker. The game's
    // form writes each layer as its count and, per placed cell in list order, 0 and the record.
    int Save(FILE* file) override;
    // The same stage section with the settings of another record: Validate this record, then the
    // body, ranking columns and removal rules of `settings`, this record's palettes and layers,
    // the backgrounds and variable names of `settings`, and the end marker. Gives 0 when a write
    // failed. Save is this with the record's own settings.
    int SaveWithSettingsOf(FILE* file, cEdStage& settings);

    // Scroll limits, hit level, music, the stage palettes' second entries and every entry. The
    // game's form keeps the size within 0..kMaxStageCells cells (the dot sizes follow it), the
    // shot precision within 0..passes, and fills short stage palettes with new entries.
    void Validate();
    // The level (kept within 1..19) and the derived hit divisions and speeds.
    void SetHitLevel(int32_t level);

    // The lists of the stage palette, as the inheritance of entries sees them.
    PaletteLists PaletteListsOf();

    // Inheritance passes: the full ones refresh stage-palette entries and cells from the common
    // palette first, then cells from the stage palette; the stage ones only the latter.
    void ApplyInheritBlocks();
    void ApplyInheritCharas();
    void ApplyInheritItems();
    void ApplyStageInheritBlocks();
    void ApplyStageInheritCharas();
    void ApplyStageInheritItems();
    void ValidateEntries(int deep);

    // Stage palette files (*.plt4): 1 done, 0 the file could not be opened or was damaged.
    int LoadPalette(const char* path, int strip);
    int SavePalette(const char* path);

    // The list position of the first placed character controlled by the player (the hero), in
    // list order (for a grid: row by row); −1 when there is none.
    int FindHero() const;
    bool HasHero() const { return FindHero() != -1; }

    // Grid operations of the editor's form (SetSize gives 0 in the game's).
    int SetSize(int32_t width, int32_t height, int growLeft, int growUp);
    int CellIndex(int x, int y) const { return (y << m_nPitchShift) + x; }
    bool FindPlayer(int& x, int& y);
    int HasPlayer();
    void RemoveExtraPlayers();
    void PlaceChara(int x, int y, const cEdChara& record);
    void PlaceCharaAt(int index, const cEdChara& record);
    // A new stage: the new-stage settings, one background, one entry per stage palette; in the
    // editor's form also 20 × 15 cells and kStageVarCount variable names, one per number (the
    // game's has size 0, no cells, no names).
    void SetDefaults();
    // Takes the settings of source; with clear, the layers and palettes are emptied.
    void CopySettings(cEdStage& source, int clear);

    std::string m_strName;
    int32_t m_nWidth = 0;          // cells
    int32_t m_nPitch = 0;
    int32_t m_nPitchShift = 0;
    int32_t m_nHeight = 0;         // cells
    int32_t m_bScrollMinX = 0;
    int32_t m_bScrollMaxX = 0;
    int32_t m_bScrollMinY = 0;
    int32_t m_bScrollMaxY = 0;
    int32_t m_nScrollMinX = 0;     // cells
    int32_t m_nScrollMaxX = 0;
    int32_t m_nScrollMinY = 0;
    int32_t m_nScrollMaxY = 0;
    int32_t m_nFrameRate = 0;
    int32_t m_bTimeLimit = 0;
    int32_t m_nTimeLimit = 0;
    int32_t m_nWarnTime = 0;
    int32_t m_nScrollTypeX = 0;    // ScrollType
    int32_t m_nScrollTypeY = 0;
    int32_t m_nAutoScrollX = 0;
    int32_t m_nAutoScrollY = 0;
    double m_dGravity = 0;
    int32_t m_nHitLevel = 0;       // HitLevel value 1..19
    int32_t m_nShotHitPrecision = 0;
    int32_t m_nBgm = 0;            // Bgm database
    int32_t m_bBgmLoop = 0;
    int32_t m_bBgmKeep = 0;
    int32_t m_bZEnabled = 0;
    int32_t m_bStockLoad = 0;
    int32_t m_bStockStore = 0;
    int32_t m_bStatusWindow = 0;
    int32_t m_bSkipClearWait = 0;
    int32_t m_bShowStageX = 0;
    int32_t m_bShowReady = 0;
    int32_t m_bShowClear = 0;
    int32_t m_bShowGameOver = 0;
    // Hit ranges in dots and their positions (HitPosition), displays (HitDisplay), colours (HitColor).
    int32_t m_nHeroWalkBlockW = 0, m_nHeroWalkBlockH = 0, m_nHeroFlyBlockW = 0, m_nHeroFlyBlockH = 0;
    int32_t m_nHeroWalkCharaW = 0, m_nHeroWalkCharaH = 0, m_nHeroFlyCharaW = 0, m_nHeroFlyCharaH = 0;
    int32_t m_nHeroVsShotW = 0, m_nHeroVsShotH = 0, m_nHeroItemW = 0, m_nHeroItemH = 0;
    int32_t m_nHeroWalkBlockPos = 0, m_nHeroFlyBlockPos = 0, m_nHeroWalkCharaPos = 0, m_nHeroFlyCharaPos = 0;
    int32_t m_nHeroBlockShow = 0, m_nHeroCharaShow = 0, m_nHeroVsShotShow = 0, m_nHeroItemShow = 0;
    int32_t m_nHeroBlockColor = 0, m_nHeroCharaColor = 0, m_nHeroVsShotColor = 0, m_nHeroItemColor = 0;
    int32_t m_nEnemyWalkBlockW = 0, m_nEnemyWalkBlockH = 0, m_nEnemyFlyBlockW = 0, m_nEnemyFlyBlockH = 0;
    int32_t m_nEnemyWalkCharaW = 0, m_nEnemyWalkCharaH = 0, m_nEnemyFlyCharaW = 0, m_nEnemyFlyCharaH = 0;
    int32_t m_nEnemyVsShotW = 0, m_nEnemyVsShotH = 0;
    int32_t m_nEnemyWalkBlockPos = 0, m_nEnemyFlyBlockPos = 0, m_nEnemyWalkCharaPos = 0, m_nEnemyFlyCharaPos = 0;
    int32_t m_nItemCharaW = 0, m_nItemCharaH = 0;
    int32_t m_nHeroShotCharaW = 0, m_nHeroShotCharaH = 0, m_nHeroShotShotW = 0, m_nHeroShotShotH = 0;
    int32_t m_nEnemyShotCharaW = 0, m_nEnemyShotCharaH = 0, m_nEnemyShotShotW = 0, m_nEnemyShotShotH = 0;
    int32_t m_nUndoCount = 0;
    int32_t m_nWidthDots = 0;      // m_nWidth × 32
    int32_t m_nHeightDots = 0;
    // Derived from the hit level L by SetHitLevel.
    int32_t m_nHitDivision = 0;
    double m_dHitDivision = 0;
    double m_dHitDivision2 = 0;
    double m_dSpeedLimit = 0;
    double m_dGravityStep = 0;
    double m_dSpeedStep = 0;
    int32_t m_nHitDivision8 = 0;
    int32_t m_bNoDamageOffscreen = 0;
    int32_t m_nHeroSameCharaGuard = 0;   // frames (1/60 s)
    int32_t m_nHeroDamageGuard = 0;
    int32_t m_nEnemySameCharaGuard = 0;
    int32_t m_nEnemyDamageGuard = 0;

    cCheckedVector<cEdBlock> m_vBlockLayer;
    cCheckedVector<cEdChara> m_vCharaLayer;
    cCheckedVector<cEdItem> m_vItemLayer;
    cCheckedVector<cEdBlock> m_vBlockPalette;
    cCheckedVector<cEdChara> m_vCharaPalette;
    cCheckedVector<cEdItem> m_vItemPalette;
    cCheckedVector<cEdStageBack> m_vBacks;
    cCheckedVector<cEdValInfo> m_vValInfos;
    cCheckedVector<int32_t> m_vRankingColumns;  // score, time left, clear time, HP, SP
    cEdVanishRule m_VanishRules[kVanishRuleCount];
    int32_t m_nWheelDirection = 0;   // editor only, never written
    int32_t m_nHitDivision6 = 0;     // derived, never written
    // State of the threaded load, never written: the stage file last loaded (as given or as
    // found), whether it was found as the newest numbered file, and whether the load succeeded.
    std::string m_strPath;
    int32_t m_bNumbered = 0;
    int32_t m_bLoadDone = 0;

private:
    // With `refs`, the palette references of each occupied cell are checked against them as it
    // is read (the sizes the palettes have once validated).
    int LoadLayers(FILE* file, const PaletteSizes* refs);
    // The editor's layers sized for the grid just read, keeping their storage when it fits and
    // the cells they hold, which the layer reads then read over or reset.
    void SizeLayersForRead();
    std::size_t GridCells() const { return static_cast<std::size_t>(m_nPitch) * static_cast<std::size_t>(m_nHeight); }
    int SaveLayers(FILE* file);
    // Width, height and pitch of a file, checked against each other before anything is sized.
    bool SizeIsSound() const;
    void Upgrade(uint32_t fileVersion);
    void ClampScrollLimits();
    // How Validate goes through the layer cells: all of them; right after Load read them, when
    // the occupied ones validated themselves (and, with refs, their palette references too); or
    // not at all, when the save validates each cell as it writes the layers.
    enum class LayerCells { All, JustRead, JustReadWithRefs, AtWrite };
    void ValidateStage(LayerCells cells);
    void ClampStageSize();
    // Gives the player a cell of the current grid when a resize dropped it.
    void RescuePlayer(const cEdChara& player, int x, int y);
};
