// cEdStage: grid sizing and resizing, the one-player rule, the hero of a packed stage, new-stage
// defaults and the copy of settings.
#include "records/EdStage.h"

#include "base/ReportLog.h"
#include "records/RecordForm.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Keeps a stage's block, character and item layers at one common size, together with the rule that
// it has a single player. SetSize builds new layers beside the old ones, copies the overlapping
// part, swaps them in and lets RescuePlayer bring back a player who was cut off. A player is a
// cell with a graphic and operation 0, and FindPlayer, HasPlayer, FindHero and RemoveExtraPlayers
// share this test. The layers use row << shift plus column as index, so pitch, shift and layers
// must change together.
bool IsPlayer(const cEdChara& chara) { return chara.m_sGraphic != 0 && chara.m_cOperation == 0; }

// The offsets of a size change along one axis: where the kept part starts in the old grid and
// where it lands in the new one.
void GrowOffsets(int oldSize, int newSize, int growBefore, int& source, int& destination)
{
    // Without growBefore both offsets stay 0, so cells are added or cut at the far end of the
    // axis. With it, going from 20 to 25 gives destination 5, and going from 20 to 15 gives source
    // 5.
    source = 0;
    destination = 0;
    if (!growBefore)
        return;
    if (newSize > oldSize)
        destination = newSize - oldSize;
    else
        source = oldSize - newSize;
}

template <typename T>
void MoveLayer(cCheckedVector<T>& to, const cCheckedVector<T>& from, int oldShift, int newShift, int rows, int columns,
               int srcRow, int dstRow, int srcCol, int dstCol)
{
    // Old and new grids can have different pitches, so each side of the copy needs its own shift.
    // The caller passes the smaller of the two sizes as rows and columns, which keeps both indices
    // inside their grids.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            to[static_cast<size_t>(((i + dstRow) << newShift) + j + dstCol)] =
                from[static_cast<size_t>(((i + srcRow) << oldShift) + j + srcCol)];
}

} // namespace

int cEdStage::SetSize(int32_t width, int32_t height, int growLeft, int growUp)
{
    ECLogPrintf("SetSize In");
    // A stage in game form is refused here, before anything is changed.
    if (IsGameForm())
        return 0;
    if (width < 1 || height < 1 || width > kMaxStageCells || height > kMaxStageCells) {
        ECLogPrintf("SetSize()で 0 を指定しました！");
        return 0;
    }
    // The player is copied now because the swap below takes away the layer that holds it. A
    // playerX of -1 means that there was none to rescue.
    int playerX = -1;
    int playerY = -1;
    cEdChara player;
    if (!m_vCharaLayer.empty() && FindPlayer(playerX, playerY))
        player = m_vCharaLayer[static_cast<size_t>(CellIndex(playerX, playerY))];

    // The new grids are built beside the old ones and take their place only when complete, so
    // that a failed allocation leaves the stage as it was.
    const bool keep = !m_vBlockLayer.empty();
    // A row takes pitch cells, not width cells, so the layers are sized by pitch times height.
    int32_t pitch = 0, shift = 0;
    CalcPitch(width, pitch, shift);
    const size_t cells = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    cCheckedVector<cEdBlock> blocks;
    cCheckedVector<cEdChara> charas;
    cCheckedVector<cEdItem> items;
    int srcRow = 0, dstRow = 0, srcCol = 0, dstCol = 0;
    // The members still hold the old size here, and the offsets depend on that.
    GrowOffsets(m_nHeight, height, growUp, srcRow, dstRow);
    GrowOffsets(m_nWidth, width, growLeft, srcCol, dstCol);
    try {
        ResizeLayer(blocks, cells);
        ResizeLayer(charas, cells);
        ResizeLayer(items, cells);
        if (keep) {
            // Just the overlap is copied. The other cells of the new grids keep what ResizeLayer
            // gave them.
            const int rows = std::min(m_nHeight, height);
            const int columns = std::min(m_nWidth, width);
            MoveLayer(blocks, m_vBlockLayer, m_nPitchShift, shift, rows, columns, srcRow, dstRow, srcCol, dstCol);
            MoveLayer(charas, m_vCharaLayer, m_nPitchShift, shift, rows, columns, srcRow, dstRow, srcCol, dstCol);
            MoveLayer(items, m_vItemLayer, m_nPitchShift, shift, rows, columns, srcRow, dstRow, srcCol, dstCol);
        }
    } catch (const std::bad_alloc&) {
        ReportLogPrintf("SetSize : メモリ不足");
        return 0;
    }
    // After the swap the locals own the old layers and free them on return. Size and pitch are
    // updated only now, since MoveLayer needed the old shift and RescuePlayer needs the new one.
    m_vBlockLayer.swap(blocks);
    m_vCharaLayer.swap(charas);
    m_vItemLayer.swap(items);
    m_nWidth = width;
    m_nHeight = height;
    m_nWidthDots = width * kStageCellDots;
    m_nHeightDots = height * kStageCellDots;
    m_nPitch = pitch;
    m_nPitchShift = shift;
    // The old position is carried into the new grid by the same offsets as the cells. If a width
    // of 20 is cut to 15 on the left, srcCol is 5, and a player at column 3 comes out at -2, which
    // is outside.
    if (keep && playerX >= 0)
        RescuePlayer(player, playerX - srcCol + dstCol, playerY - srcRow + dstRow);

    ClampScrollLimits();
    return 1;
}

// A player whose cell fell outside the new grid is placed in the free cell nearest to where it
// would have been, so that nothing standing inside is destroyed.
void cEdStage::RescuePlayer(const cEdChara& player, int x, int y)
{
    // A player still inside was already copied with the layer.
    if (x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight)
        return;
    // The search starts from the grid cell closest to the lost position, so column -2 becomes
    // column 0.
    const int cx = std::max(0, std::min(x, m_nWidth - 1));
    const int cy = std::max(0, std::min(y, m_nHeight - 1));
    // No cell is farther from the start than the longer side less one, so these rings cover the
    // whole grid.
    const int reach = std::max(m_nWidth, m_nHeight);
    for (int r = 0; r < reach; ++r)
        for (int ty = cy - r; ty <= cy + r; ++ty)
            for (int tx = cx - r; tx <= cx + r; ++tx) {
                // Only the border of the square with radius r is looked at, as the inner cells
                // were tried in earlier rounds. Within a ring the topmost free cell wins, then the
                // leftmost.
                if (std::max(std::abs(tx - cx), std::abs(ty - cy)) != r)
                    continue;
                if (tx < 0 || ty < 0 || tx >= m_nWidth || ty >= m_nHeight)
                    continue;
                cEdChara& cell = m_vCharaLayer[static_cast<size_t>(CellIndex(tx, ty))];
                if (cell.m_sGraphic == 0) {
                    cell = player;
                    return;
                }
            }
    // Reached only when every cell has a graphic. The player then replaces the occupant of the
    // nearest cell.
    m_vCharaLayer[static_cast<size_t>(CellIndex(cx, cy))] = player;
}

// Walks the layer by raw index, without using width, height or pitch, and returns that index
// rather than coordinates, or -1 when there is no player.
int cEdStage::FindHero() const
{
    for (size_t i = 0; i < m_vCharaLayer.size(); ++i)
        if (IsPlayer(m_vCharaLayer[i]))
            return static_cast<int>(i);
    return -1;
}

// Searches row by row from the top and stops at the first player. On failure both coordinates are
// set to -1, which SetSize relies on.
bool cEdStage::FindPlayer(int& x, int& y)
{
    for (int row = 0; row < m_nHeight; ++row)
        for (int column = 0; column < m_nWidth; ++column)
            if (IsPlayer(m_vCharaLayer.At(CellIndex(column, row)))) {
                x = column;
                y = row;
                return true;
            }
    x = -1;
    y = -1;
    return false;
}

int cEdStage::HasPlayer()
{
    int x = 0;
    int y = 0;
    return FindPlayer(x, y) ? 1 : 0;
}

void cEdStage::RemoveExtraPlayers()
{
    // Positions are gathered first, in row order, because which player is the last is known only
    // after the full scan.
    std::vector<int> players;
    for (int row = 0; row < m_nHeight; ++row)
        for (int column = 0; column < m_nWidth; ++column)
            if (IsPlayer(m_vCharaLayer.At(CellIndex(column, row))))
                players.push_back(CellIndex(column, row));
    // The last player found stays: of three, the first two are cleared. Writing i + 1 on the left
    // avoids an unsigned wrap when the list is empty.
    for (size_t i = 0; i + 1 < players.size(); ++i)
        m_vCharaLayer.At(players[i]).ClearCell();
}

void cEdStage::PlaceChara(int x, int y, const cEdChara& record) { PlaceCharaAt(CellIndex(x, y), record); }

void cEdStage::PlaceCharaAt(int index, const cEdChara& record)
{
    // Working on a copy allows record to refer to a cell of this same layer, which may be
    // overwritten before the final store.
    cEdChara placed = record;
    if (placed.m_bbInherit.size() > 1)
        placed.m_bbInherit.Edit()[1] = 0;
    cEdChara& cell = m_vCharaLayer.At(index);
    // When both have operation 0 the new one simply takes the place of the old, so the count does
    // not change. This method tests the operation alone, without the graphic.
    if (!(cell.m_cOperation == 0 && placed.m_cOperation == 0)) {
        // A character with operation 0 is about to be overwritten by one of another kind, so it
        // moves to the first cell without a graphic. If there is no such cell, it goes to cell 0.
        if (cell.m_cOperation == 0) {
            cEdChara* refuge = &m_vCharaLayer.At(0);
            for (int row = 0, found = 0; row < m_nHeight && !found; ++row)
                for (int column = 0; column < m_nWidth && !found; ++column) {
                    const int other = CellIndex(column, row);
                    if (other != index && m_vCharaLayer.At(other).m_sGraphic == 0) {
                        refuge = &m_vCharaLayer.At(other);
                        found = 1;
                    }
                }
            // The refuge is the target itself when the target is cell 0 and no other cell is free.
            if (refuge != &cell)
                *refuge = cell;
        }
        // The target's operation is not 0 on this path, so the cell found below is always a
        // different one. The first cell with operation 0 is replaced by palette entry 0.
        if (placed.m_cOperation == 0) {
            const cEdChara empty = m_vCharaPalette.empty() ? cEdChara() : m_vCharaPalette[0];
            for (int row = 0, found = 0; row < m_nHeight && !found; ++row)
                for (int column = 0; column < m_nWidth && !found; ++column) {
                    cEdChara& other = m_vCharaLayer.At(CellIndex(column, row));
                    if (other.m_cOperation == 0) {
                        other = empty;
                        found = 1;
                    }
                }
        }
    }
    cell = placed;
}

void cEdStage::SetDefaults()
{
    // Clearing comes first, as it would wipe the defaults set below.
    Clear();
    ClearLayer(m_vBlockLayer);
    ClearLayer(m_vCharaLayer);
    ClearLayer(m_vItemLayer);
    // Each palette keeps one entry, and PlaceCharaAt uses character entry 0 to blank a cell.
    ResizeLayer(m_vBlockPalette, 1);
    ResizeLayer(m_vCharaPalette, 1);
    ResizeLayer(m_vItemPalette, 1);

    m_nFrameRate = 60;
    m_nTimeLimit = 200;
    m_nWarnTime = 20;
    m_dGravity = 0.4;
    m_nHitLevel = 10;
    m_bZEnabled = 1;
    m_bStatusWindow = 1;
    m_bShowReady = 1;
    m_bShowClear = 1;
    m_bShowGameOver = 1;
    m_bNoDamageOffscreen = 1;
    m_nHeroSameCharaGuard = 30;
    m_nEnemySameCharaGuard = 30;
    m_nUndoCount = 1;
    m_nHeroWalkBlockW = 16, m_nHeroWalkBlockH = 24, m_nHeroFlyBlockW = 16, m_nHeroFlyBlockH = 16;
    m_nHeroWalkCharaW = 16, m_nHeroWalkCharaH = 24, m_nHeroFlyCharaW = 16, m_nHeroFlyCharaH = 16;
    m_nHeroVsShotW = 12, m_nHeroVsShotH = 8, m_nHeroItemW = 16, m_nHeroItemH = 16;
    m_nHeroWalkBlockPos = 1, m_nHeroWalkCharaPos = 1;
    m_nEnemyWalkBlockW = 16, m_nEnemyWalkBlockH = 24, m_nEnemyFlyBlockW = 16, m_nEnemyFlyBlockH = 16;
    m_nEnemyWalkCharaW = 12, m_nEnemyWalkCharaH = 24, m_nEnemyFlyCharaW = 12, m_nEnemyFlyCharaH = 16;
    m_nEnemyVsShotW = 30, m_nEnemyVsShotH = 30;
    m_nEnemyWalkBlockPos = 1, m_nEnemyWalkCharaPos = 1;
    m_nItemCharaW = 28, m_nItemCharaH = 28;
    for (int32_t* range : {&m_nHeroShotCharaW, &m_nHeroShotCharaH, &m_nHeroShotShotW, &m_nHeroShotShotH,
                           &m_nEnemyShotCharaW, &m_nEnemyShotCharaH, &m_nEnemyShotShotW, &m_nEnemyShotShotH})
        *range = 16;

    m_vBacks.assign(1, cEdStageBack());
    m_vBacks[0].m_bUseColor = 1;
    m_vRankingColumns.assign(kRankingColumnCount, 1);
    for (cEdVanishRule& rule : m_VanishRules)
        rule = cEdVanishRule();
    // Rules below index 3 stay as constructed. From 3 on all four sides are switched on, with a
    // margin of 10 for index 4 and 0 for the others.
    for (int shots = 3; shots < kVanishRuleCount; ++shots) {
        cEdVanishRule& rule = m_VanishRules[shots];
        rule.m_bLeft = rule.m_bRight = rule.m_bTop = rule.m_bBottom = 1;
        const int32_t margin = shots == 4 ? 10 : 0;
        rule.m_nLeft = rule.m_nRight = rule.m_nTop = rule.m_nBottom = margin;
    }
    // SetSize refuses the game form, so such a stage is left without a grid.
    if (IsGameForm()) {
        ClearLayer(m_vValInfos);
        return;
    }
    // The layers were emptied above, so SetSize has nothing to keep and makes a new grid of 20 by
    // 15 cells.
    SetSize(20, 15, 0, 0);
    m_vValInfos.assign(kStageVarCount, cEdValInfo());
}

void cEdStage::CopySettings(cEdStage& source, int clear)
{
    Assign(source);
    // The lists and the rule array are copied one by one, in addition to what Assign transfers.
    m_vBacks.Assign(source.m_vBacks);
    m_vValInfos.Assign(source.m_vValInfos);
    for (int i = 0; i < kVanishRuleCount; ++i)
        m_VanishRules[i] = source.m_VanishRules[i];
    m_vRankingColumns.Assign(source.m_vRankingColumns);
    if (!clear)
        return;
    // With clear set, the target takes over the settings but ends with empty layers and palettes.
    ClearLayer(m_vBlockLayer);
    ClearLayer(m_vCharaLayer);
    ClearLayer(m_vItemLayer);
    ClearLayer(m_vBlockPalette);
    ClearLayer(m_vCharaPalette);
    ClearLayer(m_vItemPalette);
}
