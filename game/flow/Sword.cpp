// The sword command, the sword's motion with its owner and its drawing.
#include "game/flow/Sword.h"

#include "game/flow/CharaBase.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/GraphicCells.h"
#include "game/flow/ObjectLookup.h"
#include "game/flow/ShotObject.h"
#include "game/flow/SpawnInfo.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DrawSink.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "game/stage/StageTiming.h"
#include "records/EdCommand.h"

namespace {

constexpr int kStageMode = 2;   // clamps into the whole grid
// Each sword type owns four consecutive entries of g_SwordSurfaces: the facing (0 or 1) picks one
// of a pair, and adding 2 reaches the second pair, which DrawSword uses for stretched drawing.
constexpr int kSurfacesPerType = 4;
enum { ANCHOR_FRONT = 0, ANCHOR_BACK = 1, ANCHOR_ABOVE = 2, ANCHOR_BELOW = 3 };

// A stored 0 counts as 1, so multiplying by the result never collapses a size or an offset to
// nothing.
int Giant(const cShotObject& sword)
{
    return sword.m_Shot.m_cGiant ? sword.m_Shot.m_cGiant : 1;
}

// A new position's sizes: drawn, body and hit box, base and scaled.
void TakeSizes(cShotObject& sword, const cEdSwordPos& position)
{
    const int g = Giant(sword);
    // The base sizes stay unscaled because DrawSword passes them as the source size of a stretched
    // draw, with the scaled ones as the destination size.
    sword.m_nBaseGraphW = sword.m_nBaseWidth = sword.m_Hit.nBaseWidth = position.m_nWidth;
    sword.m_nBaseGraphH = sword.m_nBaseHeight = sword.m_Hit.nBaseHeight = position.m_nHeight;
    sword.m_nGraphW = sword.m_nWidth = sword.m_Hit.nWidth = g * position.m_nWidth;
    sword.m_nGraphH = sword.m_nHeight = sword.m_Hit.nHeight = g * position.m_nHeight;
}

}  // namespace

const cEdSwordPos& SwordPosition(int swordType, int index)
{
    return g_Database.m_vSwordTypes.At(swordType).m_vPositions.At(index);
}

void ExecSword(cCharaBase& chara, cCommandInst& inst)
{
    if (inst.m_nPassCounter != 0) {
        ++inst.m_nPassCounter;
        return;
    }
    ++inst.m_nPassCounter;
    const cEdCommand& command = *inst.m_pCommand;
    if (!command.m_bSkipOffscreen || chara.IsInView())
        PlayUserSound(command.m_sSound);
    // Fetched after the sound, so a command without a shot record is still heard but adds no
    // sword.
    cEdShot* record = command.GetShot();
    if (!record)
        return;
    StageScene& scene = *g_pStageScene;
    cShotObject sword;
    sword.SetupFromShooter(scene.m_nShotSerial, chara, COMMAND_SWORD, *record, cSpawnInfo());
    sword.m_pTarget = nullptr;
    AddShotToStage(sword);
    ++scene.m_nShotSerial;
}

int UpdateSword(cShotObject& sword)
{
    // The owner is looked up by id on every pass, so no pointer to it is held between passes.
    cGameObject* owner = FindObjectById(sword.m_nShooterId);
    if (!owner)
        return 1;
    owner->UpdateScreenRect();
    const int left = owner->m_nScrLeft, top = owner->m_nScrTop;
    const int width = owner->m_nGraphW, height = owner->m_nGraphH;
    // Both edges are inclusive: left 100 and width 32 give right 131, and a blade in front of an
    // owner facing right starts one dot further, at 132 plus the scroll.
    const int right = left + width - 1, bottom = top + height - 1;
    const double viewX = g_pStageScene->m_ScrollX.m_dPos, viewY = g_pStageScene->m_ScrollY.m_dPos;
    const int g = Giant(sword);
    const int ownerRight = owner->m_bRight;
    sword.m_bRight = ownerRight;
    // For a sword this field holds the sword type's index, not a trajectory rule.
    const int type = sword.m_Shot.m_cTrajectory;
    const cEdSwordPos& position = SwordPosition(type, sword.m_nPosIndex);
    // Must come before w and h are read, or the first pass of a position would be placed with the
    // previous position's sizes.
    if (sword.m_nPassCounter == 0)
        TakeSizes(sword, position);
    const int w = sword.m_nGraphW, h = sword.m_nGraphH;
    const double besideY = (top + (height >> 1)) + viewY - (h >> 1);
    const double besideX = (left + (width >> 1)) + viewX - (w >> 1);
    switch (position.m_nDirection) {
    case ANCHOR_FRONT:
        sword.m_dX = ownerRight ? right + viewX + 1 : left + viewX - w;
        sword.m_dY = besideY;
        break;
    case ANCHOR_BACK:
        // The facing is copied from the owner again on each pass, so this reversal does not
        // alternate from pass to pass.
        sword.m_bRight = 1 - ownerRight;
        sword.m_dX = ownerRight ? left + viewX - w : right + viewX + 1;
        sword.m_dY = besideY;
        break;
    case ANCHOR_ABOVE:
        sword.m_dX = besideX;
        sword.m_dY = top + viewY - h;
        break;
    case ANCHOR_BELOW:
        sword.m_dX = besideX;
        sword.m_dY = bottom + viewY + 1;
        break;
    default:
        break;
    }
    // Offsets are mirrored only while the owner faces right, whichever way the blade itself faces:
    // with the X flip set, an offset of 8 at scale 2 moves it by -16, otherwise by +16.
    const int mirrorX = ownerRight && position.m_bFlipX, mirrorY = ownerRight && position.m_bFlipY;
    sword.m_dX += (mirrorX ? -1 : 1) * position.m_nOffsetX * g;
    sword.m_dY += (mirrorY ? -1 : 1) * position.m_nOffsetY * g;
    sword.CheckStageEdgeX();
    sword.ClampY(kStageMode);
    // The count is raised before the comparison, so a limit of 12 lasts 13 passes; the reset to 0
    // makes the next pass take the new position's sizes.
    if (++sword.m_nPassCounter > position.m_nTime * TenthPasses()) {
        sword.m_nPassCounter = 0;
        ++sword.m_nPosIndex;
        // On this return the index is already one past the last position, so the sword must not be
        // updated or drawn again.
        if (sword.m_nPosIndex >= static_cast<int>(g_Database.m_vSwordTypes.At(type).m_vPositions.size()))
            return 1;
    }
    return 0;
}

void DrawSword(cShotObject& sword, DDSURFACEDATA* dst)
{
    const int type = sword.m_Shot.m_cTrajectory;
    const cEdSwordPos& position = SwordPosition(type, sword.m_nPosIndex);
    // Type 3 facing right gives 4 × 3 + 1 = 13; without video copies the stretched draw below
    // takes 15 instead.
    const int picture = kSurfacesPerType * type + sword.m_bRight;
    cDrawSink& sink = DrawSink();
    if (Giant(sword) <= 1) {
        sink.Blt(dst, sword.m_nScrLeft, sword.m_nScrTop, sword.m_nGraphW, sword.m_nGraphH,
                 &g_SwordSurfaces.At(picture), position.m_nSrcX, position.m_nSrcY, 1);
        return;
    }
    DDSURFACEDATA* source = &g_SwordSurfaces.At(UseVideoCopies() ? picture : picture + 2);
    sink.BltEx(dst, sword.m_nScrLeft, sword.m_nScrTop, sword.m_nGraphW, sword.m_nGraphH, source, position.m_nSrcX,
               position.m_nSrcY, sword.m_nBaseGraphW, sword.m_nBaseGraphH, 1);
}
