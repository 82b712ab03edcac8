// StageScene: the scene of type 4 that plays one stage, with the records every part of the play
// reads: scroll axes, object lists, the pause request, the flow context and the counters.
#pragma once

#include "base/CheckedVector.h"
#include "game/flow/DisplayObj.h"
#include "game/flow/EffectInst.h"
#include "game/flow/EffectObj.h"
#include "game/flow/ShotObject.h"
#include "game/stage/PauseSequence.h"
#include "game/stage/ScreenColour.h"
#include "game/stage/Scene.h"
#include "game/stage/ScrollState.h"
#include "game/stage/StageRandom.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class cCharaBase;
class cCharaObject;
class cCommandInst;
class cEdBlock;
class cEdChara;
class cEdShot;
class cEdItem;
class cFlowInst;
class cHero;
class cItemObject;
class cPlayState;

constexpr int kFactionCount = 8;

// With the stage's "Z座標" switch on, the hero, characters, items and shots are drawn in eight
// depth layers, each object only in the layer of its Z order (a damaged record's larger Z counts
// as the front layer); with it off all share one layer in list order.
constexpr int kDepthLayers = 8;
inline int DepthLayerOf(int z)
{
    return z < 0 ? 0 : z >= kDepthLayers ? kDepthLayers - 1 : z;
}

// The pictures a start of the stage scene loads: entered again from itself (again) the eight
// background entries; else every stage entry of the image table and the bitmaps of the
// Bmp_CharaExc, SwordType and Effect databases. 0 when an image-table entry could not be loaded
// (its box was shown).
int LoadStagePictures(int again);

// Releases a surface record that the scene owns, then deletes it.
struct cSurfaceRelease {
    void operator()(DDSURFACEDATA* surface) const;
};
using OwnedSurface = std::unique_ptr<DDSURFACEDATA, cSurfaceRelease>;

// Created by the scene manager and pointed to by g_pStageScene; every member belongs to the
// frame-loop thread (thGame), except that the pause and ranking threads read them to draw while
// thGame waits for them, and the flags that other threads poll (std::atomic<int>).
//
// Rules that every part of stage play keeps:
// - Each update pass runs, in this order, ApplyBlockItem, ProcessHits, then the item pick-up;
//   UpdateActiveRange and CanAct of the characters run every pass inside UpdatePresence. In a
//   frame the Space test of the pause menu comes before HandleReplayKeys.
// - Every random choice of a run comes from m_Random, seeded by the set-up with the attempt's
//   seed; the C library's rand is never used.
// - m_ToggledCells is emptied at the start of every firing of a toggling block summon and by the
//   set-up, so that a retry or a replay plays as the first attempt did.
// - The set-up loads the bitmaps of every Bmp_CharaExc entry, not only those the stage uses.
// - Names: an item is given by GiveItem; a solid overlap is tested by IsInSolid; the builders of
//   the set-up are CreatePlacedChara and CreatePlacedItem, those of the summon commands
//   SummonChara, SummonItem and SummonBlock are SummonCharaAt, SummonItemAt and SummonBlockAt;
//   the stage file read last is g_StageLoadBuffer's m_strPath (with m_bNumbered and m_bLoadDone).
class StageScene : public Scene {
public:
    StageScene();
    ~StageScene() override;

    int Run() override;
    int Init() override;
    int FadeIn() override;
    int Exit() override;

    // Appearance tests (AppearConditions.cpp), with the instance's once-true latch: a character
    // tests its own variables, an item the hero's; the basic conditions of a flow test the subject.
    int CheckCharaAppear(cCharaObject& chara);
    int CheckItemAppear(cItemObject& item);
    int CheckFlowConditions(cFlowInst& flow, cCharaBase& subject);
    // The presence pass at the start of every update pass (Presence.cpp): the hero is always
    // present; characters and items while their appearance holds; shots always. Every character's
    // activity range is recorded (setting the switches of the groups) before any decides whether
    // it acts, so a group acts together in the same pass.
    void UpdatePresence();

    // Backgrounds of the running stage (StageBackgrounds.cpp). ScrollBackgrounds moves the
    // auto-scrolling axes once per frame, each offset kept within its image. DrawBackgrounds tiles
    // the enabled backgrounds of a layer (0 behind the blocks, 1 in front) over the 640 × 480
    // target; layer 0 with nothing drawn is filled with colour 16.
    void ScrollBackgrounds();
    void DrawBackgrounds(DDSURFACEDATA* target, int layer);

    // Stage drawing (StageDraw.cpp, StatusBar.cpp, ScreenColour.cpp, ScreenEffects.cpp). Every
    // target is a 640 × 480 surface, normally the back buffer; drawing goes through the draw
    // sink where it can, and the screen effects and the colour change work on the surface
    // library's pixels. Advancing state (pictures counting down, the colour change, the screen
    // effect) never happens in frozen or draw-only calls, so a headless run ends every one of
    // them in the same frame as a drawn one.
    // The set-up: the picture list and its surfaces; the message surfaces and the display
    // objects.
    void ClearPictures();
    void ClearMessageSurfaces();
    // The sight mask for the hero's sight range r: (1280 + 2r) × (960 + 2r) of colour 16 with a
    // window of colour 0 at its centre, a circle for the circular shapes, else a square; no
    // window for r = 0. A surface that cannot be created shows the out-of-memory message and
    // closes the game. Again whenever the hero's sight changes.
    void PrepareSightMask();
    // The 16 × 16 cells of the shot sheet and its mirror (images 20 and 21) centred in the 32 ×
    // 32 cells of images 63 and 64. At the scene's start and after either was restored.
    void PrepareSmallImageSheets();
    // The 16 × 21 cells of the block grid under the view, in one batch: layer 0 the blocks
    // behind the characters, layer 1 those drawn in front ("キャラより手前に表示"); a cell is
    // drawn when it has a graphic and its appearance conditions hold (its mark by DrawCell's
    // rule).
    void DrawBlocks(int layer);
    // The pictures of a layer (0 behind the characters, 1 in front) in list order; a finished
    // one is removed with its surface and image entry.
    void DrawPictures(DDSURFACEDATA* target, int layer, int frozen);
    // The effect objects in list order as one draw batch (they draw only from their entries'
    // pictures, so a device draws the cells of one entry together); a finished one is removed.
    void DrawEffectObjects(int frozen);
    // The status bar when the stage shows it (StatusBar.h).
    void DrawStatusBar(DDSURFACEDATA* target);
    // The time left in three 32-dot digits at (272, 24) while the stage has a time limit; with
    // beep, system sound 13 once a second while 1 ≤ time left ≤ the stage's warning time.
    void DrawTimeLimit(DDSURFACEDATA* target, int beep);
    // The command "画面の色を変更" (ScreenColour.h); a return with nothing to return from is
    // ignored.
    void StartScreenColour(const ScreenColourRequest& request);
    // Lays the colour over the frame (8-bit DirectDraw: through the palette) and, unless
    // drawOnly, counts the change on to its end.
    void UpdateScreenColour(int drawOnly);
    // The running screen effect's handler (ScreenEffects.h); at its end the entry becomes 0 and
    // the virtual back buffer is switched off.
    void RunScreenEffect(int drawOnly);
    OwnedSurface m_pSightMask, m_pSightHole;

    // Block collision (BlockCollision.cpp). Cell indexes of the block grid; a sample's block
    // state is IsBlockActive for the object's faction, and a stronger state wins.
    // The strongest cell along a vertical or horizontal edge, sampled once per base size of the
    // object's giant size (a horizontal tie goes to the sample nearest the middle); 0 for a
    // slanted edge.
    int FindBlockOnEdge(cCharaBase& object, int x0, int y0, int x1, int y1);
    // The strongest cell under the feet: left edge, middle and right edge for a normal size.
    int FindFootBlock(cCharaBase& object);
    int FindCornerBlock(int leftCol, int topRow, int rightCol, int bottomRow, int faction);
    // One side (end) of the body against the grid: pushes the object out and starts its block
    // flows; 2 on a deadly contact.
    int TestLeftBlock(cCharaBase& object);
    int TestRightBlock(cCharaBase& object);
    int TestHeadBlock(cCharaBase& object);
    int TestFootBlock(cCharaBase& object);
    // 1 when the object, unless it passes through blocks, has a block in a corner cell or
    // overlaps a block character (placement and warps).
    int IsInSolid(cCharaBase& object);

    // Block characters (BlockCharas.cpp), over the stage's characters; an object that passes
    // through blocks is never tested.
    // One object against every block character after its block tests: pushed out, landed on a
    // carrier, kept riding; 2 when it is squeezed or, dying on blocks, touched one.
    int CollideBlockCharas(cCharaBase& object);
    // Re-resolves the object along one axis (0 horizontal, 1 vertical).
    void PushOutOfBlockCharas(cCharaBase& object, int axis);
    // 1 when the body overlaps a block character that counts (IsLiveBlockChara).
    int OverlapsBlockChara(cCharaBase& object);
    int OverlapsOtherBlockChara(cCharaBase& object, int excludedId);
    // The strip of 5 dots under the feet: the carrier there, or the first block character.
    int IsCarrierUnderFeet(cCharaBase& object);
    cCharaBase* FindBlockCharaUnderFeet(cCharaBase& object);
    // 1 when each corner of the body, or of the rectangle {x, y, right, bottom}, lies in some
    // block character.
    int IsEmbeddedInBlockCharas(cCharaBase& object, const double rect[4]);

    // Hit processing (HitProcessing.cpp), at the end of every update pass. Results: 0 go on, 1
    // the stage ended (with FinishRun run and state 4 when HandleObjectDeath or CheckHpDeaths
    // ended it), 2 the hero died. With the stage's "画面外ではダメージを受けない" an object out of
    // view takes no part in the shot and body hits.
    // Shots against characters of other factions (on the marked passes only), characters against
    // characters of other factions, shots against shots of other factions, in this order; stops
    // at the first kill that ends the stage or counts as the hero's death.
    int ProcessHits();
    // 2 for a player-operated character (the caller takes it as the hero's death); else 0 when it
    // is already dead, or KillChara's result.
    int KillHitObject(cCharaBase& object);
    // KillHitObject, then: 1 ends the run; 2 kills the hero (system sound 8), which may end it.
    int HandleObjectDeath(cCharaBase& object);
    // After a status change brought some HP to 0: the hero's death (system sound 8; always 1),
    // else each character marked for removal is erased and each living one at 0 HP dies, kept
    // for its death effect when the System option asks for it, else erased. 1 when a character
    // died with a non-zero result. May erase characters of g_Charas.
    int CheckHpDeaths();
    // The hero's item box against the standing items: "何回でも取れる" once per touch, "1回だけ
    // 取れる" erased once taken. The first non-zero GiveItem result.
    int PickUpItems(cHero& hero);
    // 0 when the item is missing, has no graphic, is "取れない" or is not present; else shows it
    // over the taker when asked, plays its sound and gives TakeItem's result.
    int GiveItem(cItemObject* item, cHero& taker);
    // GiveItem of a temporary, present item built from the entry (a block's or a shot's item).
    int GiveItemFromEntry(cEdItem& entry, cHero& taker);
    // The end of a run (EndOfRun.cpp). FinishRun, when the stage ends: the clear sound, the
    // stage's results added to the run (CheckExtraLife) and the ranking check into m_RankPos and
    // m_RankValue, made only for the last stage of a series (or in test play) with rankings on,
    // never in a game started by the editor.
    void FinishRun();
    // Adds the stage's score, time left, clear time, HP and SP to the run's sums, then grants one
    // life per score step passed, never past 99 lives (none with infinite lives, the switch off or
    // a step of 0), each with its 30-frame announcement on the pause thread; a close request
    // during an announcement stops the granting and closes the game.
    void CheckExtraLife();
    // The newest version of stage `number` of the running series ("<series>-<number>.stg4_NNN"):
    // 1 with out holding it; 0, out empty, outside a series, without a next stage number, when no
    // version exists or the name would not fit a path (noted in the report log).
    int MakeNextStageFileName(std::string& out, int number);
    int IsLastStageOfSeries(int number);
    // Once, when the result screen is left: carries the heroes' status out when the stage says so,
    // then by game mode the next scene type (0 title, 1 world map, 3 stage select, 4 this scene
    // again): the next stage of a series when it loads, else the world's, challenge's or free
    // run's end; a replay starts again.
    int ChooseNextScene();
    // Registers the finished run in the tables it reached, with the name typed in the name entry
    // (registration modes 0 and 2) or the option's fixed name (1 and 3); saves the rankings and
    // shows them. At most once per result screen; nothing with rankings off or no place reached.
    void EnterRanking();

    // The set-up of the running stage from the stage load buffer (StageSetup.cpp): reload takes
    // the settings of g_Stage again, fresh is a new start on which the stage music may restart.
    // Every object list is rebuilt, the hero centred in view, the placed characters and items
    // built, the pass marks and counters reset, and the flows of "ステージ開始前" run. 0 when the
    // stage has no hero (nothing is built around a missing hero).
    int SetStage(int reload, int fresh);
    // The characters of one placed record (its copies) at stage cell (column, row), carrying the
    // item when one is given; copies outside the stage are skipped without a serial. The count
    // built.
    int CreatePlacedChara(int column, int row, cEdChara& record, const cItemObject* item);
    // The summons of characters and items (ObjectSummon.cpp), at grid dot (x, y), the top-left of
    // the new object, which takes the next serial. A character is a computer character of the
    // entry with the given force and facing, built with its copies ("分身数", each moved by its
    // copy offset) and filed in its force's list; (x, y) is the top-left of the character's 32 ×
    // 32 cell, its body inside at the body's offset. "獲得スコアを0にする" zeroes its score. The
    // summon's "存在時間" (its distance fields) limits the object's life, else it lives on. An
    // object that would not lie wholly inside the padded grid is not built, a character copy
    // that lands inside a wall is removed again at once. 1 when at least one was built.
    int SummonCharaAt(double x, double y, int force, int facing, const cEdShot& summon, const cEdChara& entry);
    int SummonItemAt(double x, double y, const cEdShot& summon, const cEdItem& entry);

    // The states around play (StageStates.cpp). The start banners: REPLAY in a replay, else
    // STAGE and READY as the stage shows them, 79 frames each.
    int StateReady();
    // In test play and with infinite lives 1; with no life left 0; else one life is taken.
    int TakeStartLife(cPlayState& playState);
    // Space is down (not a new press): sound 4, and the state to return to is kept.
    int IsPauseKeyPressed();
    // The start of a run: lives, scores and sums, scroll, banners, latches and the replay records.
    void ResetRun();
    // After the hero's death effect: a replay restarts, no life left is game over (6), the story
    // rule may offer the after-death menu (5), else the stage restarts (1).
    void EndHeroDeath();
    // The states that stop play (StageMenus.cpp): the pause menu (3) with つづける, しゅうりょう
    // and, where the rule allows it, リトライ; the result after a clear (4); the after-death menu
    // of story mode (5); game over (6). The state frame 0 marks a state's first frame.
    int StatePause();
    int StateResult();
    int StateMenu();
    int StateWaitKey();
    // The image-table entries the scene loads when it is entered from another scene and
    // releases when it goes: 2..47, 49, 50, 51 and 55..70.
    static const std::vector<int>& StageImageEntries();

    // A block summon at grid dot (x, y) (BlockSummon.cpp): the cell under the point is placed
    // (0), erased (1) or toggled once while the toggled list holds it (2), unless it refuses
    // summons; a failure option puts the old cell back when a hero (enemy) stands in it. A cell
    // outside the padded grid is ignored.
    void SummonBlockAt(double x, double y, const cEdShot& summon, const cEdBlock& block);
    // Every living hero and present character in the cell that the block is solid for gets a
    // crush grace of 2; 1 at once when the summon fails on what it found.
    int MarkObjectsInCell(cEdBlock& cell, int column, int row, const cEdShot& summon);

    // One frame of play (StagePlay.cpp): the play time and time limit, then P update passes and
    // the drawing. A frame that ends the run or kills the hero returns before drawing.
    int StatePlay();
    void TickPlayTime();
    // −1 counts the time limit down once every 60 calls; 1 when the time ran out.
    int TickTimeLimit(int step);
    // The trace line (when given) to the error-capture log, sound 8 and the hero's death; a death
    // that ends the stage finishes the run (state 4). Always 1 (the frame ends).
    int KillHero(const char* trace);
    int KillCrushedHero(cHero& hero, const char* trace);
    // The frame's drawing (StageFrame.cpp), in layer order; freeze draws without advancing.
    void Draw(int showWhilePaused, int freeze, int timeWarning, int caption);
    // The screen rectangle of every object the frame draws (the hero, characters, items, shots and
    // swords) from its place and the view, all at one moment before anything is drawn: what the
    // frame draws and what the next frame's logic reads as an object's drawn place. Effect
    // objects, pictures, display objects and blocks take their screen place from the view as they
    // are drawn.
    void PlaceObjectsOnScreen();
    // 1 when the hero's death effect ended (the caller restarts or ends the run).
    int DrawHero(int freeze);
    // 1 when a dying character's effect ended and it is to be removed.
    int DrawChara(cCharaObject& chara, int freeze);

    int m_nSavedState = 0, m_nSavedFrame = 0;
    int m_nClearRequest = 0;        // 0 none, 1 cleared, 2 counts as the hero's death
    int m_nNextStage = 0;           // the series stage chosen by ステージクリア; 0 none (the world is cleared)
    ScrollState m_ScrollX, m_ScrollY;
    std::list<cShotObject> m_Shots;
    std::vector<std::list<cCharaBase*>> m_FactionCharas;
    std::vector<std::list<cShotObject*>> m_FactionShots;
    std::list<cDisplayObj> m_DisplayObjs;
    std::list<cEffectObj> m_EffectObjs;
    std::list<cPictureObj> m_Pictures;
    cScrEffectInst m_ScrEffect;
    cScreenColour m_ScreenColour;
    PauseSequence m_PauseSeq;
    std::atomic<int> m_bQuit{0};    // set by the main window while the pause thread runs
    cCharaBase* m_pCurChara = nullptr;
    cFlowInst* m_pCurFlow = nullptr;
    cCommandInst* m_pCurCommand = nullptr;
    // After a character's flow step: no character, flow or command is the current one any more.
    void ClearCurrentFlow()
    {
        m_pCurChara = nullptr;
        m_pCurFlow = nullptr;
        m_pCurCommand = nullptr;
    }
    int m_bItemMsgChain = 0;
    int m_nPass = 0;                // 1.. within the frame
    int m_nPassCount = 0;
    cCheckedVector<int> m_PassMarks;
    int m_nTimeLeft = 0;            // seconds; 999 without a limit
    int m_bNoTimeLimit = 0;
    int m_nPlayFrames = 0, m_nPlayTime = 0;
    int m_nBannerFrame = 0, m_nReadyFrame = 0;
    int m_nRandomSeed = 0;
    int m_bButtonLatch = 0;
    int m_bHpCheck = 0;
    cCheckedVector<int> m_StageVars;  // S1..S255 by number, kStageVarCount entries
    cCheckedVector<uint8_t> m_GroupSwitches;
    int m_nCharaSerial = 0, m_nItemSerial = 0, m_nShotSerial = 0;
    int m_bVanishCharas = 0, m_bVanishBlockCharas = 0, m_bVanishItems = 0;
    std::vector<int> m_ToggledCells;  // grid cells changed by the current toggling summon
    int m_nFrameCount = 0;
    int m_bRankingQualified = 0;
    cCheckedVector<int> m_RankPos, m_RankValue;
    int m_bRankingEntered = 0;
    std::atomic<int> m_bKeyEnded{0};  // set by the pause loop when a key ended the sequence
    std::string m_strRankingName;
    cStageRandom m_Random;          // every random choice of the run
    int m_bHeroDeathOver = 0;       // the hero's death effect ended in the last drawn frame
    int m_bBroken = 0;              // the start failed and the main window was asked to close
    // Reads a single stage file again when the scene is left in free mode (the application's
    // stage reader, installed with the scene; none: nothing is read). 0 when it failed.
    int (*m_pfnReloadStage)(const char* path, int newest) = nullptr;
    // Loads the pictures of the scene's start (LoadStagePictures; tests put a double in place).
    int (*m_pfnLoadPictures)(int again) = LoadStagePictures;
    // The colour animation of the scenes (invincibility tints, palette cycling), stepped once per
    // drawn frame before anything is drawn; the application installs it with the scene (none:
    // the colours stay as they are).
    void (*m_pfnAnimateColours)() = nullptr;
    static constexpr int kMaxPlayTime = 599999;

private:
    void ClearObjects();
    void SetUpAxes();
    // 0 when the grid does not fit in memory (its message shown, the game asked to close).
    int BuildGrid();
    int BuildHero();
    void BuildPlacedObjects();
    void ResetRunCounters();
    void RunStageStartFlows();
    void TickLifetimes();
    void StartPass();
    int RunPass(int pass);
    int RunHeroPass();
    int RunCharaPass(bool blockPass);
    int MoveChara(int id, bool blockPass);
    int EndCharaAfterFlows(int id);
    void ApplyVanishRules();
    int EndOfPassResult(int result);
    // Player 1's input of the play frame: live keys (recorded) or the replay's; 1 when a replay
    // that has ended started the stage again (the frame ends there).
    int ReadFrameInput();
    void PlaceSummonedBlock(int index, int column, int row, const cEdShot& summon, const cEdBlock& block);
    // Files a built character in g_Charas with its screen rectangle and the next serial when it
    // lies inside the stage (padded: the padded grid); null when it does not.
    cCharaObject* AdmitChara(cCharaObject& chara, int padded);
    int AdmitSummonedChara(cCharaObject& chara);
    void DrawObjects(int freeze);
    void ChoosePauseEntry(int row);
    void RebuildLostSurfaces();
    void DrawResult(int noWait, int rankingMode);
    void ShiftReplayRecords();
    void ResetFrameState();
};

// The entries of the pause menu: 3 (with リトライ) in free mode, and in story or challenge mode
// when the System allows retries there and the current world is cleared; else 2.
int PauseMenuEntries();

// The running stage scene (null outside a stage).
extern StageScene* g_pStageScene;

// After a status operation or code changed a player character's "視界範囲": its sight follows the
// record (16 dots a unit), and the running stage's sight mask is built again when the hero's
// sight changed.
void UpdateSight(cCharaBase& chara);
