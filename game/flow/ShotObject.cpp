// cShotObject: set-up from the shooter, the per-pass update, motion steps, stage edges, the block
// test, drawing and the stage's shot pass.
#include "game/flow/ShotObject.h"

#include "base/CheckedAccess.h"
#include "game/flow/CharaBase.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/GraphicCells.h"
#include "game/flow/SpawnInfo.h"
#include "game/flow/Sword.h"
#include "game/flow/Trajectories.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/DrawSink.h"
#include "game/stage/ListErase.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets up, moves, draws and ends the shots and swords of a stage. A shot is prepared from its
// shooter and copied into the stage's list, and a pointer to that copy is filed under its faction.
// On each pass the object first works out its velocity, then gravity and the two motion steps move
// it, and then the vanish range and the blocks may end it. The faction lists hold bare pointers
// into the stage's list, so a shot has to leave its faction list whenever it is erased. Speeds are
// stored per pass, not per frame.
constexpr int kShotObjectStageMode = 2;   // clamps into the whole grid
constexpr int kShotCell = 16;   // shot sheet cells and the shot's drawn size
constexpr int kShotObjectShotRows = 30;
constexpr int kShotObjectCellDots = 32;
enum { VANISH_HERO_SHOTS = 3, VANISH_ENEMY_SHOTS = 4 };

// Pattern 0 (swords) holds frame 0; pattern 1 (shots) shows frames 0 and 1 for 8 ticks each.
const AnimePatternSet& ShotAnime()
{
    // Built on the first call and kept for the rest of the program, since objects are set up with
    // its address.
    static const AnimePatternSet patterns = [] {
        AnimePattern still;
        still.push_back({0, 1, 0});
        still.push_back({kAnimeHold, 0, 0});
        AnimePattern flying;
        flying.push_back({0, 8, 0});
        flying.push_back({1, 8, 0});
        flying.push_back({kAnimeLoop, 0, 0});
        AnimePatternSet set;
        set.push_back(still);
        set.push_back(flying);
        return set;
    }();
    return patterns;
}

double ScrollingSpeed(const ScrollState& axis)
{
    return axis.IsScrolling() ? axis.m_dSpeed : 0.0;
}

void SetBox(HitBox& box, int offX, int offY, int width, int height)
{
    // Current and base values start equal, so the box begins unscaled.
    box.nOffX = box.nBaseOffX = offX;
    box.nOffY = box.nBaseOffY = offY;
    box.nWidth = box.nBaseWidth = width;
    box.nHeight = box.nBaseHeight = height;
}

// Offsets 0, 32, 64, … along a size, the last one held at the far edge (size − 1).
std::vector<int> SampleOffsets(int size)
{
    std::vector<int> offsets;
    for (int d = 0;; d += kShotObjectCellDots) {
        // Size 64 gives 0, 32, 63 and size 33 gives 0, 32. Neighbouring samples are never more
        // than 32 dots apart, so no block fits between them. Sizes 0 and 1 give the single offset
        // 0.
        if (d >= size - 1) {
            offsets.push_back(std::max(size - 1, 0));
            return offsets;
        }
        offsets.push_back(d);
    }
}

// The shots of a faction; a faction outside 0..7 takes the list of faction 0 (reported when
// the shot is filed).
std::list<cShotObject*>& FactionShots(StageScene& scene, int force, int report)
{
    // Filing and removal go through this same choice, so a shot with a faction outside the range
    // is found again in list 0.
    if (force >= 0 && force < kFactionCount)
        return scene.m_FactionShots[force];
    if (report)
        ReportBadIndex('V', force, kFactionCount, static_cast<int>(sizeof(std::list<cShotObject*>)));
    return scene.m_FactionShots[0];
}

}  // namespace

cShotObject::~cShotObject()
{
    // The target's m_Summons may hold this object's address, which must not outlive the object.
    // m_pTarget therefore has to be null or still alive here.
    if (m_pTarget)
        VectorEraseValue(m_pTarget->m_Summons, static_cast<const cGameObject*>(this));
}

void cShotObject::SetupFromShooter(int objectId, const cCharaBase& shooter, int kind, cEdShot& shot,
                                   const cSpawnInfo& spawn)
{
    // Written to the caller's record, before the copy, so that both hold a size factor of at least
    // 1.
    if (shot.m_cGiant == 0)
        shot.m_cGiant = 1;
    m_Shot = shot;
    // The facing follows the horizontal speed; a shot without one takes the shooter's facing.
    const int right = spawn.m_dVX > 0 ? 1 : spawn.m_dVX == 0 ? shooter.m_bRight : 0;
    m_bSword = kind == COMMAND_SWORD ? 1 : 0;
    int width = kShotCell, height = kShotCell;
    if (m_bSword) {
        // A sword has no fixed size: it starts with that of position 0 of its trajectory. This
        // reads m_Shot, so the record must be copied first.
        const cEdSwordPos& first = SwordPosition(m_Shot.m_cTrajectory, 0);
        width = first.m_nWidth;
        height = first.m_nHeight;
    }
    m_nShooterId = shooter.m_nId;
    cGameObject::Setup(objectId, shooter.m_nControl, shooter.m_nPlayerNo, m_Shot.m_cFaction, m_Shot.m_sGraphic,
                       &ShotAnime(), m_bSword ? 0 : 1, 0, 0, width, height, kShotCell, kShotCell, right, 1,
                       spawn.m_sClone);
    // Overrides the faction from the record that Setup was just given, so it has to come after
    // that call.
    if (m_Shot.m_bSameFaction)
        m_nForce = shooter.m_nForce;
    if (m_bSword) {
        SetBox(m_Hit, 0, 0, width, height);
    } else {
        const cEdStage& stage = g_StageLoadBuffer;
        const int w = m_nControl == 0 ? stage.m_nHeroShotCharaW : stage.m_nEnemyShotCharaW;
        const int h = m_nControl == 0 ? stage.m_nHeroShotCharaH : stage.m_nEnemyShotCharaH;
        // Centres the box in the 16-dot cell: a width of 10 gives offset 8 − 5 = 3 and covers dots
        // 3 to 12.
        SetBox(m_Hit, 8 - (w >> 1), 8 - (h >> 1), w, h);
    }
    // Done before the position is set, because the edge checks and the range below use the
    // object's size.
    SetSizeScale(m_Shot.m_cGiant, 1);
    m_dX = spawn.m_nX;
    CheckStageEdgeX();
    m_dY = spawn.m_nY;
    ClampY(kShotObjectStageMode);
    const double d0 = PassFactor();
    // Spawn speeds are per frame: with a PassFactor of 2, a speed of 6 becomes 3 per pass.
    m_dOwnVX = spawn.m_dVX / d0;
    m_dOwnVY = spawn.m_dVY / d0;
    m_dAccel = m_dAX = m_dAY = 0;
    m_bAccel = 0;
    if (m_Shot.m_bAccel) {
        // The record counts in tenths and each copy adds its share: 5 with 2 per clone gives copy
        // 3 a value of 11, so 1.1, and 0.55 with a PassFactor of 2. SplitAcceleration reads
        // m_dAccel, so this comes first.
        m_dAccel = (m_Shot.m_sAccel + m_nCopyNo * m_Shot.m_sAccelPerClone) * 0.1 / d0;
        m_bAccel = 1;
        SplitAcceleration(m_dAX, m_dAY, spawn.m_dVX, spawn.m_dVY);
    }
    m_dVX = m_dVY = 0;
    m_bScrollSync = m_Shot.m_bScrollSync;
    if (m_Shot.m_bLifetime)
        m_nLifetimeLeft = spawn.m_nLifetime * PassCount() * 6;
    if (m_Shot.m_bRange) {
        // The range is in units of 16 dots, less the shot's own width and never below 0: distance
        // 10 and width 16 leave 144 dots.
        const double range = std::max(spawn.m_nDistance * 16.0 - m_nWidth, 0.0);
        const double speed = std::fabs(spawn.m_dSpeed / d0);
        if (range > 0 && speed > 0) {
            // m_nDistanceLeft holds passes, not dots: 144 dots at 3 per pass are 48 passes.
            m_nDistanceLeft = static_cast<int>(range / speed);
        } else {
            // Without a range or a speed the shot lasts one frame, or less if it would travel
            // further than its width: with 4 passes, speed 8 and width 16, 32 > 16 cuts it to 2
            // passes.
            m_nDistanceLeft = static_cast<int>(d0);
            if (speed > 0 && static_cast<int>(d0 * speed) > m_nWidth)
                m_nDistanceLeft = static_cast<int>(m_nWidth / speed);
        }
        if (m_nDistanceLeft < d0) {
            // The range is covered in one frame, split between the axes; a spawn without a
            // direction does not move.
            const double sum = std::fabs(spawn.m_dVX) + std::fabs(spawn.m_dVY);
            // Range 32, 4 passes and a spawn speed of (30, −10) give 8 * 30 / 40 = 6 and −2 per
            // pass, which add up to 24 + 8 = 32 dots after the frame.
            m_dOwnVX = sum == 0 ? 0 : range / d0 * spawn.m_dVX / sum;
            m_dOwnVY = sum == 0 ? 0 : range / d0 * spawn.m_dVY / sum;
            m_nDistanceLeft = static_cast<int>(d0);
        }
    }
    m_nPassCounter = m_nPosIndex = 0;
    m_nChangePass = m_nHomingEndPass = m_bTrajDone = 0;
    m_dWavePhase = m_dWaveSpare = m_dWaveSin = m_dWaveCos = 0;
    m_pTarget = shooter.m_pTarget;
}

void cShotObject::SplitAcceleration(double& ax, double& ay, double vx, double vy) const
{
    ax = ay = 0;
    // Without a direction there is nothing to accelerate along, and the division by the length
    // below would be by zero.
    if (vx == 0 && vy == 0)
        return;
    if (vx == 0) {
        ay = std::copysign(ToPerFrame(m_dAccel), vy);
    } else if (vy == 0) {
        ax = std::copysign(ToPerFrame(m_dAccel), vx);
    } else {
        const double length = std::sqrt(vx * vx + vy * vy);
        ax = ToPerFrame(vx / length * m_dAccel);
        ay = ToPerFrame(vy / length * m_dAccel);
    }
}

// Returns 1 when the object is finished and 0 while it lives on. It only sets velocities; the
// position changes later in StepY and StepX.
int cShotObject::Update()
{
    if (m_bSword)
        return UpdateSword(*this);
    const StageScene& scene = *g_pStageScene;
    // The velocity is rebuilt on every pass: first the scroll speed or 0, then the shot's own
    // speed on top. For a shot that does not fly, m_dVY is left alone, so its falling speed
    // carries over from pass to pass.
    if (!g_System.m_bOldAutoScrollMove && m_bScrollSync) {
        m_dVX = ScrollingSpeed(scene.m_ScrollX);
        if (m_bFly)
            m_dVY = ScrollingSpeed(scene.m_ScrollY);
    } else {
        m_dVX = 0;
        if (m_bFly)
            m_dVY = 0;
    }
    RunTrajectory(*this);
    if (m_bAccel) {
        m_dOwnVX += m_dAX;
        (m_bFly ? m_dOwnVY : m_dVY) += m_dAY;
    }
    m_dVX += m_dOwnVX;
    if (m_bFly)
        m_dVY += m_dOwnVY;
    if (m_Shot.m_bLifetime) {
        // Tested before counting down, so a count of 2 survives two updates and ends the shot on
        // the third.
        if (m_nLifetimeLeft <= 0)
            return 1;
        --m_nLifetimeLeft;
    }
    // At zero speed the last facing is kept.
    if (m_dVX != 0)
        m_bRight = m_dVX > 0 ? 1 : 0;
    if (!m_Shot.m_bRange)
        return 0;
    if (m_nDistanceLeft > 0) {
        --m_nDistanceLeft;
        return 0;
    }
    if (!m_Shot.m_bKeepAtEnd)
        return 1;
    // Stopped for good: only the lifetime, the vanish rule, a block or a hit end it now.
    m_dOwnVX = m_dOwnVY = 0;
    // Changes only this shot's copy of the record.
    m_Shot.m_cTrajectory = 0;
    const bool synced = m_bScrollSync != 0;
    m_dVX = synced ? ScrollingSpeed(scene.m_ScrollX) : 0;
    // A shot that neither follows the scroll nor flies keeps its m_dVY, so it goes on falling
    // after its range is used up.
    if (!synced || m_bFly)
        m_dVY = synced ? ScrollingSpeed(scene.m_ScrollY) : 0;
    return 0;
}

int cShotObject::StepX()
{
    if (m_dAX != 0)
        m_dVX += m_dAX;
    if (m_dVX != 0) {
        // The cap applies to the whole speed, scrolling included, just before the position
        // changes.
        const double limit = PassSpeedCap();
        m_dVX = std::clamp(m_dVX, -limit, limit);
        m_dX += m_dVX;
        CheckStageEdgeX();
    }
    return 0;
}

int cShotObject::StepY()
{
    if (m_dAY != 0)
        m_dVY += m_dAY;
    if (m_dVY != 0)
        MoveY(kShotObjectStageMode);
    return 0;
}

// Returns 3 when the shot had to be pushed back inside the grid, else 0. It also refreshes the
// right edge, the hit box and the cells, so it must follow every change of m_dX.
int cShotObject::CheckStageEdgeX()
{
    const int size = g_pStageScene->m_ScrollX.m_nPaddedSize;
    int result = 0;
    if (m_dX < 0) {
        m_dX = 0;
        result = 3;
    } else if (m_dX + m_nWidth - 1 >= size) {
        // Positions are inclusive: in a grid of 640 dots a shot 16 wide at 625 would end at 640,
        // so it is set to 624 and ends at 639, in cell 19.
        m_dX = size - m_nWidth;
        result = 3;
    }
    m_dRight = m_dX + m_nWidth - 1;
    UpdateHitBoxX();
    m_nCellLeft = static_cast<int>(m_dX) >> 5;
    m_nCellRight = static_cast<int>(m_dRight) >> 5;
    return result;
}

int cShotObject::HitsBlock()
{
    if (m_Shot.m_bPierceBlocks)
        return 0;
    if (m_nWidth <= kShotObjectCellDots)
        return TouchesSolidBlock();
    const int x = static_cast<int>(m_dX), y = static_cast<int>(m_dY);
    // A larger shot could have a block between its corners, so a mesh of points is tested; 64 by
    // 64 dots take 3 × 3 points.
    for (int dy : SampleOffsets(m_nHeight))
        for (int dx : SampleOffsets(m_nWidth))
            if (IsBlockActive(GridBlock((x + dx) >> 5, (y + dy) >> 5), m_nForce))
                return 1;
    return 0;
}

void cShotObject::Draw(DDSURFACEDATA* dst, int advance)
{
    if (m_Shot.m_bTransparent)
        return;
    if (m_bSword) {
        DrawSword(*this, dst);
        return;
    }
    // Without `advance` the current frame is drawn again and the animation stands still.
    const int frame = advance ? m_Anime.Step() : m_Anime.GetValue();
    const int graphic = m_Shot.m_sGraphic;
    // Each graphic has its two frames side by side, and after 30 rows the next pair of columns
    // begins: graphic 35, frame 1 lies at x = (1 + 2) * 16 = 48, y = 5 * 16 = 80.
    const int srcX = (frame + 2 * (graphic / kShotObjectShotRows)) * kShotCell, srcY = graphic % kShotObjectShotRows * kShotCell;
    const int sheet = IMG_SHOT + (m_bRight ? 1 : 0);
    if (m_Shot.m_cGiant <= 1) {
        DDSURFACEDATA* source = &g_Surfaces[EffectSurfaceIndex(sheet, 1)];
        DrawSink().Blt(dst, m_nScrLeft, m_nScrTop, m_nGraphW, m_nGraphH, source, srcX, srcY, 1);
        return;
    }
    DDSURFACEDATA* source = &g_Surfaces[EffectSurfaceIndex(sheet, UseVideoCopies() ? 0 : 1)];
    DrawSink().BltEx(dst, m_nScrLeft, m_nScrTop, m_nGraphW, m_nGraphH, source, srcX, srcY, m_nBaseGraphW,
                     m_nBaseGraphH, 1);
}

void cShotObject::ScaleHitBoxes(int factor)
{
    ScaleHitBox(m_Hit, factor);
}

void cShotObject::KeepFootOnScale(int newScale, int oldScale)
{
    if (newScale == oldScale)
        return;
    // Moves the top up by half a base height for each step of scale: height 16 going from 1 to 3
    // rises by 2 * 8 = 16 dots.
    m_dY -= (newScale - oldScale) * (m_nBaseHeight >> 1);
    ClampY(kShotObjectStageMode);
}

void cShotObject::UpdateHitBoxX()
{
    PlaceHitBoxX(m_Hit, static_cast<int>(m_dX));
}

void cShotObject::UpdateHitBoxY()
{
    PlaceHitBoxY(m_Hit, static_cast<int>(m_dY));
}

// The stage keeps its own copy, so later changes must go through the returned reference, not the
// argument. List nodes do not move, which keeps the filed pointer valid.
cShotObject& AddShotToStage(const cShotObject& shot)
{
    StageScene& scene = *g_pStageScene;
    scene.m_Shots.push_back(shot);
    cShotObject& added = scene.m_Shots.back();
    FactionShots(scene, added.m_nForce, 1).push_back(&added);
    return added;
}

void RunShotPass(int pass)
{
    StageScene& scene = *g_pStageScene;
    for (auto it = scene.m_Shots.begin(); it != scene.m_Shots.end();) {
        cShotObject& shot = *it;
        bool finished = shot.Update() != 0;
        if (!finished) {
            // Gravity changes the vertical speed, so it comes before StepY uses it.
            shot.ApplyGravity();
            shot.StepY();
            shot.StepX();
            // The vanish range is tested on pass 1 only, so once per frame, and not for swords.
            if (pass == 1 && shot.IsShot()) {
                const int rule = shot.m_nControl == 0 ? VANISH_HERO_SHOTS : VANISH_ENEMY_SHOTS;
                finished = shot.IsOutOfVanishRange(g_StageLoadBuffer.m_VanishRules[rule]) != 0;
            }
            // Blocks are tested at the new position, and only if the shot has not already ended.
            finished = finished || shot.HitsBlock() != 0;
        }
        if (!finished) {
            ++it;
            continue;
        }
        // The pointer is taken out while the shot still exists; the erase then destroys it and
        // returns the next node, so the loop does not advance by itself.
        ListEraseValue(FactionShots(scene, shot.m_nForce, 0), &shot);
        it = scene.m_Shots.erase(it);
    }
}

// The reference is dead after this call. The shot is found by address, so an identical copy stays.
void EraseShotFromStage(cShotObject& shot)
{
    StageScene& scene = *g_pStageScene;
    ListEraseValue(FactionShots(scene, shot.m_nForce, 0), &shot);
    scene.m_Shots.remove_if([&shot](const cShotObject& s) { return &s == &shot; });
}
