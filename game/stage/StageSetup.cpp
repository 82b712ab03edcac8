// StageScene::SetStage and the builders of the placed characters: the running stage built from
// the stage load buffer.
#include "game/stage/StageSetup.h"

#include "base/ReportLog.h"
#include "common/FrameClock.h"
#include "common/MessageBoxes.h"
#include "common/StateStack.h"
#include "game/flow/CharaList.h"
#include "game/flow/FlowEngine.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayPalette.h"
#include "game/records/GameGlobals.h"
#include "game/records/ReplayFile.h"
#include "game/stage/Hero.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageItems.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/EdStage.h"
#include "records/PlayState.h"

#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

// Builds the running stage out of g_StageLoadBuffer, for a first start as well as a retry or
// replay. SetStage drives it: old objects go first, then settings and seed are fixed, then axes,
// grid, hero and placed objects are built, and last the counters are reset and the start flows
// run. The order matters, since the grid uses the horizontal axis's pitch, the view is set from
// the hero, and the other characters' screen rectangles need that view. Two free functions decide
// which update passes are marked and whether the stage music is requested.
cCheckedVector<int> BuildPassMarks(int passes, int precision)
{
    cCheckedVector<int> marks;
    if (passes <= 0)
        return marks;
    // A precision outside 0..passes marks each pass, and so does 0, which fills the list with 1
    // below.
    if (precision < 0 || precision > passes)
        precision = passes;
    marks.assign(static_cast<std::size_t>(passes), precision == 0 ? 1 : 0);
    if (precision == 0)
        return marks;
    // Spreads the marks evenly from pass 0: 10 passes at precision 4 give a step of 2.5, so t is
    // 0, 2.5, 5 and 7.5 and indexes 0, 2, 5 and 7 are marked.
    const double step = static_cast<double>(passes) / precision;
    int made = 0;
    for (double t = 0.0; static_cast<int>(t) < passes; t += step, ++made)
        marks.At(static_cast<int>(t)) = 1;
    // Should the steps end with fewer marks than asked for, the last pass is marked as well.
    if (made < precision)
        marks.At(passes - 1) = 1;
    return marks;
}

// With the same index as last time, a retry leaves the music playing, while a fresh start requests
// it again unless keepUnchanged is set. Index 0 is requested on a fresh start even when nothing
// changed.
int IsStageBgmRequested(int fresh, int keepUnchanged, int index, int lastIndex)
{
    if (!fresh)
        return index != lastIndex;
    return !(keepUnchanged && index == lastIndex && index != 0);
}

namespace {

// Fills the whole padded grid before the placements are copied in: no graphic, so DrawBlocks skips
// the cell, and block summons are not refused.
cEdBlock EmptyGridBlock()
{
    cEdBlock block;
    block.m_sGraphic = 0;
    block.m_cBlockType = 0;
    block.m_bNoBlockSummon = 0;
    return block;
}

// A grid too large for the memory ends the set-up with its message and closes the game. 0.
int ReportGridOutOfMemory()
{
    g_StageBlocks.clear();
    ErrorBox("メモリ不足により、ステージの初期設定に失敗しました！");
    PostMainWindowClose();
    return 0;
}

bool HasOpenEdge(const cEdVanishRule& rule)
{
    return rule.m_bLeft || rule.m_bRight || rule.m_bTop || rule.m_bBottom;
}

} // namespace

// The serial advances in AdmitChara alone, so a copy that is turned away leaves no gap in the
// numbering.
int StageScene::CreatePlacedChara(int column, int row, cEdChara& record, const cItemObject* item)
{
    // Setup gets a private copy of the record, so changes made through that pointer do not reach
    // the stage's placement.
    cEdChara working = record;
    // Cell indexes count from the stage's corner, while dots count from the padded grid's; the
    // margin bridges the two, and + 16 gives the middle of the 32-dot cell.
    const double cx = (column + ScrollState::kMarginCells) * 32 + 16;
    const double cy = (row + ScrollState::kMarginCells) * 32 + 16;
    int built = 0;
    // Copy 0 is the character itself, so m_cCopies = 2 builds up to three.
    for (int copy = 0; copy <= working.m_cCopies; ++copy) {
        cCharaObject chara;
        chara.Setup(m_nCharaSerial, &working, item, cx, cy, static_cast<int16_t>(copy));
        chara.PlaceAtCell(column, row);
        const double dx = working.GetCopyOffsetX(copy, working.m_bFacingRight);
        const double dy = working.GetCopyOffsetY(copy, working.m_bFacingRight);
        // Both edges move by the same offset, which keeps the body's size.
        chara.m_dX += dx;
        chara.m_dRight += dx;
        chara.m_dY += dy;
        chara.m_dBottom += dy;
        if (AdmitChara(chara, 0))
            ++built;
    }
    return built;
}

// The list stores a copy of chara. Callers must go on with the returned pointer, as later changes
// to the argument do not reach the stage.
cCharaObject* StageScene::AdmitChara(cCharaObject& chara, int padded)
{
    if (!chara.IsInsideStage(padded))
        return nullptr;
    chara.OnMoveX();
    chara.OnMoveY();
    g_Charas.push_back(chara);
    g_Charas.back().UpdateScreenRect();
    ++m_nCharaSerial;
    return &g_Charas.back();
}

void StageScene::ClearObjects()
{
    // The per-force lists hold plain pointers, so they are emptied before the objects they point
    // to are destroyed.
    m_FactionShots.assign(kFactionCount, {});
    // Shots first: a shot with a target takes itself out of the target's list when it goes.
    m_Shots.clear();
    m_FactionCharas.assign(kFactionCount, {});
    g_Charas.clear();
    g_Items.clear();
}

// Must run before BuildGrid, which reads m_nPitchBits of the horizontal axis, and before
// BuildHero, which clamps both positions.
void StageScene::SetUpAxes()
{
    cEdStage& stage = g_StageLoadBuffer;
    m_ScrollX.SetExtent(0, stage.m_nWidth);
    m_ScrollY.SetExtent(1, stage.m_nHeight);
    m_ScrollX.SetSpeed(stage.m_nScrollTypeX != 0, stage.m_nAutoScrollX);
    m_ScrollY.SetSpeed(stage.m_nScrollTypeY != 0, stage.m_nAutoScrollY);
    m_ScrollX.SetRange(stage.m_nScrollMinX, stage.m_nScrollMaxX, stage.m_bScrollMinX, stage.m_bScrollMaxX);
    m_ScrollY.SetRange(stage.m_nScrollMinY, stage.m_nScrollMaxY, stage.m_bScrollMinY, stage.m_bScrollMaxY);
}

int StageScene::BuildGrid()
{
    cEdStage& stage = g_StageLoadBuffer;
    const int bits = m_ScrollX.m_nPitchBits;
    const int columns = stage.m_nWidth + 2 * ScrollState::kMarginCells;
    const int rows = stage.m_nHeight + 2 * ScrollState::kMarginCells;
    try {
        // A grid row takes 1 << bits cells, so a cell is found by a shift: with 7 bits, row 2 and
        // column 5 lie at 2 × 128 + 5 = 261.
        g_StageBlocks.assign(static_cast<std::size_t>(rows) << bits, EmptyGridBlock());
    } catch (const std::bad_alloc&) {
        // Both exceptions mean the same here: bad_alloc when the allocation fails, length_error
        // when the count is beyond what the container can hold.
        return ReportGridOutOfMemory();
    } catch (const std::length_error&) {
        return ReportGridOutOfMemory();
    }
    for (cEdBlock& block : stage.m_vBlockLayer) {
        const int column = block.m_sPosX + ScrollState::kMarginCells;
        const int row = block.m_sPosY + ScrollState::kMarginCells;
        // A placement outside the grid is not built (damaged files never write past the grid).
        if (column < 0 || column >= columns || row < 0 || row >= rows)
            continue;
        // When two placements name the same cell, the later one in the layer wins.
        g_StageBlocks.At((row << bits) + column) = block;
    }
    return 1;
}

int StageScene::BuildHero()
{
    cEdStage& stage = g_StageLoadBuffer;
    Player.clear();
    Player.resize(1);
    const int heroIndex = stage.FindHero();
    if (heroIndex < 0)
        return 0;
    cEdChara& entry = stage.m_vCharaLayer.At(heroIndex);
    cHero& hero = Player[0];
    const int column = entry.m_sPosX, row = entry.m_sPosY;
    hero.SetupFromPlacement(kHeroId, entry, (column + ScrollState::kMarginCells) * 32 + 16,
                            (row + ScrollState::kMarginCells) * 32 + 16);
    hero.PlaceAtCell(column, row);
    const double dx = entry.GetCopyOffsetX(0, entry.m_bFacingRight);
    const double dy = entry.GetCopyOffsetY(0, entry.m_bFacingRight);
    hero.m_dX += dx;
    hero.m_dRight += dx;
    hero.m_dY += dy;
    hero.m_dBottom += dy;
    if (stage.m_bStockLoad) {
        // The locals start from the hero's own HP and SP, so a value that GetCarriedHpSp does not
        // change stays as the record set it.
        int32_t hp = hero.m_nHp, sp = hero.m_nSp;
        GetCarriedHpSp(g_PlayState, 0, hp, sp);
        hero.m_nHp = hp;
        hero.m_nSp = sp;
    }
    hero.OnMoveX();
    hero.OnMoveY();
    hero.m_BasicAnime.SetPattern(hero.m_bFly ? 2 : 0, 1);
    // Puts the hero's middle at the centre of the 640 × 480 view: x 1000 with width 32 gives 696,
    // and 696 + 320 = 1016 is the body's middle. Near a stage edge Clamp moves the view, and the
    // hero is then off centre.
    m_ScrollX.m_dPos = hero.m_dX - 320 + hero.m_nWidth / 2.0;
    m_ScrollY.m_dPos = hero.m_dY - 240 + hero.m_nHeight / 2.0;
    m_ScrollX.Clamp();
    m_ScrollY.Clamp();
    // Comes after the scroll positions are final, because the screen rectangle depends on the
    // view.
    hero.UpdateScreenRect();
    return 1;
}

void StageScene::BuildPlacedObjects()
{
    cEdStage& stage = g_StageLoadBuffer;
    // One mark per placed item: an item handed to a character is not laid out on the stage as
    // well.
    std::vector<char> taken(stage.m_vItemLayer.size(), 0);
    for (cEdChara& record : stage.m_vCharaLayer) {
        if (record.m_sGraphic == 0 || record.m_cOperation != 1)
            continue;
        const int itemIndex = record.m_bHoldItem ? record.m_nHeldItem : -1;
        // An item index outside the layer counts as holding nothing; the character is still built.
        if (itemIndex < 0 || itemIndex >= static_cast<int>(taken.size())) {
            CreatePlacedChara(record.m_sPosX, record.m_sPosY, record, nullptr);
            continue;
        }
        cItemObject item;
        item.Setup(m_nItemSerial++, &stage.m_vItemLayer.At(itemIndex), 1);
        // The copies of one record are all built with this same item and its serial.
        CreatePlacedChara(record.m_sPosX, record.m_sPosY, record, &item);
        taken[static_cast<std::size_t>(itemIndex)] = 1;
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        cEdItem& record = stage.m_vItemLayer.At(static_cast<int>(i));
        if (!taken[i] && record.m_sGraphic != 0)
            CreatePlacedItem(g_Items, record.m_sPosX, record.m_sPosY, m_nItemSerial, record);
    }
    // The mask keeps the index within the eight lists, so a force of 9 files under 1. The lists
    // point straight at Player[0] and the entries of g_Charas, which must therefore stay in place
    // while filed.
    if (!Player.empty())
        m_FactionCharas[static_cast<std::size_t>(Player[0].m_nForce & 7)].push_back(&Player[0]);
    for (cCharaObject& chara : g_Charas)
        m_FactionCharas[static_cast<std::size_t>(chara.m_nForce & 7)].push_back(&chara);
}

void StageScene::ResetRunCounters()
{
    cEdStage& stage = g_StageLoadBuffer;
    m_StageVars.assign(kStageVarCount, 0);
    // A vanish switch is on when at least one of its rule's four edges is set.
    m_bVanishCharas = HasOpenEdge(stage.m_VanishRules[0]);
    m_bVanishBlockCharas = HasOpenEdge(stage.m_VanishRules[1]);
    m_bVanishItems = HasOpenEdge(stage.m_VanishRules[2]);
    m_DisplayObjs.clear();
    m_EffectObjs.clear();
    m_ScrEffect.Reset();
    m_ScreenColour = cScreenColour();
    // Relies on SetStage having called SetHitLevel, which keeps the number of passes above 0.
    m_PassMarks = BuildPassMarks(stage.m_nHitDivision, stage.m_nShotHitPrecision);
    m_nClearRequest = m_nBannerFrame = m_nReadyFrame = 0;
    m_bNoTimeLimit = stage.m_bTimeLimit ? 0 : 1;
    m_nTimeLeft = stage.m_bTimeLimit ? stage.m_nTimeLimit : 999;
    m_nPlayFrames = m_nPlayTime = 0;
    TickEvery(0, 60);
    m_GroupSwitches.assign(60, 0);
    m_nPass = m_nPassCount = 0;
    g_PlayState.m_nScore = 0;
    m_ToggledCells.clear();
}

// The hero's flows run first. A character that its flow marked as removed is erased without death
// handling; one left at 0 HP or below goes through HandleObjectDeath before it is erased.
// EraseChara supplies the next position, so the loop advances by itself only past survivors.
void StageScene::RunStageStartFlows()
{
    if (!Player.empty())
        Player[0].StartFlowsByTrigger(TRIGGER_STAGE_START);
    for (auto it = g_Charas.begin(); it != g_Charas.end();) {
        it->StartFlowsByTrigger(TRIGGER_STAGE_START);
        if (it->m_bRemoved) {
            it = EraseChara(it);
            continue;
        }
        if (it->m_nHp > 0) {
            ++it;
            continue;
        }
        HandleObjectDeath(*it);
        it = EraseChara(it);
    }
}

// Outside replay playback, while replays are recorded: the attempt that ends becomes the previous
// one (play state at its start and its input) and a new recording starts with a new seed.
void StageScene::ShiftReplayRecords()
{
    // Each record moves back before its place is overwritten; clearing g_Replay first would lose
    // the input of the attempt that ended.
    g_PrevStageStartPlayState = g_StageStartPlayState;
    g_StageStartPlayState = g_PlayState;
    g_PrevReplay.AssignInput(g_Replay);
    g_Replay.Clear();
    m_nRandomSeed = static_cast<int>(ReadSystemMilliseconds());
    // The seed is stored with the recording because a playback takes it from there and so repeats
    // the same random choices.
    g_Replay.m_nSeed = m_nRandomSeed;
}

// What every start leaves behind it: the input rings and key histories, the menu states, the
// time limit's call counter, the background offsets and (8-bit display) the palette.
void StageScene::ResetFrameState()
{
    for (cInput& input : g_Input) {
        input.ClearRing();
        input.ResetHistory();
    }
    g_StateStack.Reset();
    TickEvery(0, 60);
    for (cEdStageBack& back : g_StageLoadBuffer.m_vBacks)
        back.m_dPosX = back.m_dPosY = 0;
    // A palette-based colour change alters the display palette itself, so all 256 entries are put
    // back from the source.
    if (g_DD.bInitialised && g_DD.nBpp == 8) {
        std::memcpy(g_DD.palDisplay, g_DD.palSource, sizeof g_DD.palDisplay);
        DDSetDisplayPaletteEntries(0, 256, g_DD.palDisplay);
    }
}

// Returns 0 when the replay cannot be read again, the grid does not fit in memory or the stage has
// no hero. The old objects are already gone by then, so play cannot resume on the former stage.
int StageScene::SetStage(int reload, int fresh)
{
    ECLogWrite("In SetStage");
    m_nFrameCount = 0;
    ClearObjects();
    cEdStage& stage = g_StageLoadBuffer;
    if (reload) {
        // A replay restarts from its file; a file that can no longer be read ends the play
        // instead of building a stage from a half-read buffer.
        if (g_nGameMode == kGameReplay &&
            !LoadReplayFile(g_Replay, stage.m_strPath.c_str(), stage, g_Stage, g_PlayState)) {
            ReportLogPrintf("SetStage : replay %s cannot be read again", stage.m_strPath.c_str());
            PostMainWindowClose();
            return 0;
        }
        // Takes the settings from g_Stage again, so that those changed during the last attempt do
        // not carry over.
        stage.CopySettings(g_Stage, 0);
    }
    // Outside a replay and with replay recording off, m_nRandomSeed keeps its value, and the
    // generator restarts from the same seed.
    if (g_nGameMode == kGameReplay) {
        m_nRandomSeed = g_Replay.m_nSeed;
        g_Replay.RewindPlayback();
    } else if (g_System.m_bReplayKeys) {
        ShiftReplayRecords();
    }
    m_Random.Seed(static_cast<uint32_t>(m_nRandomSeed));
    const int heroIndex = stage.FindHero();
    // Works on the hero's record, so it has to come before BuildHero reads it. The index is tested
    // here because a missing hero is refused only later.
    if (stage.m_bStockLoad && heroIndex >= 0)
        CarryStatusIn(g_PlayState, 0, stage.m_vCharaLayer.At(heroIndex), stage);
    if (IsStageBgmRequested(fresh, stage.m_bBgmKeep, stage.m_nBgm, g_PlayState.m_nStageBgm))
        RequestStageBgm(stage.m_nBgm, stage.m_bBgmLoop);
    m_nCharaSerial = m_nItemSerial = m_nShotSerial = 0;
    // SetHitLevel keeps the level inside 1..19, so the pass count is never 0 or below.
    stage.SetHitLevel(stage.m_nHitLevel);
    SetUpAxes();
    if (!BuildGrid())
        return 0;
    // A stage without a hero is refused: nothing may stand in for the hero.
    ECLogWrite("A");
    if (!BuildHero())
        return 0;
    ECLogWrite("B");
    // The mask's size follows the hero's sight range, so the hero must exist.
    PrepareSightMask();
    BuildPlacedObjects();
    for (const char* mark : {"11", "12", "C", "D"})
        ECLogWrite(mark);
    // Reset before the start flows run; afterwards it would wipe the stage variables, pictures of
    // effects and clear request those flows may have set.
    ResetRunCounters();
    if (g_nGameMode == kGameReplay || (g_bStartedByEditor && g_bTestPlay))
        g_PlayState.ResetTotals();
    // Taken after the score and, where they apply, the totals are reset, so the snapshot holds the
    // values the attempt starts with.
    SnapshotPlayState(g_PlayState);
    ResetFrameState();
    g_nFrameRate = stage.m_nFrameRate > 0 ? stage.m_nFrameRate : 60;
    RunStageStartFlows();
    // Runs after the start flows, so the first presence decisions already see the variables those
    // flows changed.
    UpdatePresence();
    // A screen effect of the attempt before may have left drawing in the virtual back buffer.
    DDUseVirtualBackBuffer(0);
    ECLogWrite("Out SetStage");
    return 1;
}
