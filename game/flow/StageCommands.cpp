// The flow-operation and stage-control commands.
#include "game/flow/StageCommands.h"

#include "game/flow/CharaBase.h"
#include "game/flow/DisplayObj.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/PauseLoop.h"
#include "game/stage/StageScene.h"
#include "records/EdCommand.h"
#include "records/EdFlow.h"
#include "records/PlayState.h"
#include "records/WorldMap.h"

namespace {

// Carries out commands that steer flows, end or freeze the stage, move a character and choose its
// target; the entry functions below the helpers do their work in one call. Flow operations filter
// the character's flows and change each match together with the animations queued under its
// serial. A warp works out a position, moves there through WarpX and WarpY, then keeps the move or
// restores the saved coordinates. Target setting builds the faction lists and one search record,
// and keeps two links in step: the character's m_pTarget and the target's m_Watchers. Scene
// settings such as the pause sequence are filled before the loop that reads them starts.
enum FlowOp { FLOW_START, FLOW_END, FLOW_PAUSE, FLOW_RESUME, FLOW_DELETE, FLOW_STOP_FOR_GOOD };
enum FlowScope { SCOPE_THIS_FLOW, SCOPE_OTHER_FLOWS, SCOPE_BY_ID };
enum NextStage { NEXT_STAGE_FOLLOWING, NEXT_STAGE_NUMBER, NEXT_STAGE_WORLD_CLEARED };
enum WarpSetting { WARP_DIRECTION, WARP_FROM_TARGET, WARP_TO_POINT };
enum WarpPoint { POINT_RELATIVE, POINT_STAGE_CELL, POINT_SCREEN };
enum TargetChoice { TARGET_HERO, TARGET_SELF, TARGET_NEAREST, TARGET_BY_ID };
constexpr int kMapFacingDown = 0;

// Flows are told apart by address, so current must point into the same m_Flows list that is being
// walked. When it is null, no flow counts as this one and every flow counts as another. A flow
// without a record never matches by id.
bool IsTargetFlow(const cFlowInst& flow, const cFlowInst* current, int scope, int id)
{
    switch (scope) {
    case SCOPE_THIS_FLOW:
        return &flow == current;
    case SCOPE_OTHER_FLOWS:
        return &flow != current;
    default:
        return flow.m_pFlow && flow.m_pFlow->m_cId != 0 && flow.m_pFlow->m_cId == id;
    }
}

// The caller must have checked op, because any unlisted value ends up in the default branch and
// stops the flow for good.
void ApplyFlowOp(cCharaBase& chara, cFlowInst& flow, int op)
{
    switch (op) {
    case FLOW_START:
        EndFlow(flow, chara);
        // The queue is emptied between ending and starting, so whatever the new run queues under
        // its own serial is not thrown away with the old entries.
        chara.RemoveAnimeQueueByFlow(flow.m_nSerial);
        StartFlow(flow, chara);
        break;
    case FLOW_END:
        EndFlow(flow, chara);
        chara.RemoveAnimeQueueByFlow(flow.m_nSerial);
        break;
    case FLOW_PAUSE:
        PauseFlow(flow);
        chara.PauseAnimeByFlow(flow.m_nSerial);
        break;
    case FLOW_RESUME:
        ResumeFlow(flow);
        chara.ResumeAnimeByFlow(flow.m_nSerial);
        // Returns instead of breaking, which skips the interrupt mark at the end.
        return;
    case FLOW_DELETE:
        // Deletion only sets marks on the character and the flow. ExecFlowOp is still looping over
        // m_Flows, and erasing the element here would break that loop.
        chara.m_bFlowDeletePending = 1;
        flow.m_bDeletePending = 1;
        break;
    default:
        StopFlowForGood(flow, chara);
        chara.RemoveAnimeQueueByFlow(flow.m_nSerial);
        break;
    }
    flow.m_bInterrupted = 1;
}

// Every change of a coordinate is followed by the character's own reaction to it.
void WarpX(cCharaBase& chara, double x)
{
    chara.m_dX = x;
    // The reaction takes no argument and can see the new place only through the field, so the
    // assignment has to come first.
    chara.OnMoveX();
}

void WarpY(cCharaBase& chara, double y)
{
    chara.m_dY = y;
    chara.OnMoveY();
}

// Moves (x, y) by d dots in the absolute direction `code`; diagonals by d / √2 on each axis.
// Other codes leave the point.
void StepInDirection(double& x, double& y, int code, int d)
{
    // Scaling both axes keeps a diagonal step as long as a straight one: d = 100 gives about 70.7
    // on each axis.
    const double k = d * g_InvSqrt2;
    switch (code) {
    case 2: x -= d; break;
    case 3: x += d; break;
    case 6: y -= d; break;
    case 7: y += d; break;
    case 8: x -= k; y -= k; break;
    case 9: x -= k; y += k; break;
    case 10: x += k; y -= k; break;
    case 11: x += k; y += k; break;
    default: break;
    }
}

// The body lies inside the stage's scroll range on both axes (the movable area).
bool IsInMovableArea(const cCharaBase& chara, const StageScene& scene)
{
    const ScrollState &h = scene.m_ScrollX, &v = scene.m_ScrollY;
    // The last dot the body covers must stay below the maximum. With a maximum of 640 and a width
    // of 32, x = 608 ends on dot 639 and passes, while 609 ends on 640 and fails.
    return chara.m_dX >= h.m_nMin && chara.m_dX + chara.m_nWidth - 1 < h.m_nMax && chara.m_dY >= v.m_nMin &&
           chara.m_dY + chara.m_nHeight - 1 < v.m_nMax;
}

// The warp's new position; false when it moves nothing (setting 1 without a target, an unknown
// setting).
bool WarpDestination(cCharaBase& chara, const cEdMove& move, double& x, double& y)
{
    // One distance unit is 16 dots, and each copy number adds its own share. Distance 3 with 2 per
    // clone gives copy 1 (2 + 3) * 32 >> 1 = 80 dots.
    const int d = ((move.m_sDistancePerClone * chara.m_nCopyNo) + move.m_sDistance) * 32 >> 1;
    x = chara.m_dX;
    y = chara.m_dY;
    switch (move.m_cTargetSpec) {
    case WARP_DIRECTION:
        StepInDirection(x, y, chara.ResolveDirection(move.m_cDirection), d);
        return true;
    case WARP_FROM_TARGET: {
        const cCharaBase* target = chara.m_pTarget;
        if (!target)
            return false;
        // Puts the centre of the character's graphic on the centre of the target's: position minus
        // offset is the graphic's edge, and half its size leads to the centre. A target at 200
        // with offset 4 and width 64 has its centre at 228; a character with offset 8 and width 32
        // then goes to 228 + 8 - 16 = 220.
        x = target->m_dX - target->m_nOffX + (target->m_nGraphW >> 1) + chara.m_nOffX - (chara.m_nGraphW >> 1);
        y = target->m_dY - target->m_nOffY + (target->m_nGraphH >> 1) + chara.m_nOffY - (chara.m_nGraphH >> 1);
        // The step away from the target is resolved by the warping character's own direction, not
        // by the target's.
        StepInDirection(x, y, chara.ResolveDirection(move.m_cDirection), d);
        return true;
    }
    default:
        return false;
    }
}

// Setting 2: to a point relative to the character, a stage cell or a screen point.
void WarpToPoint(cCharaBase& chara, const cEdMove& move, const StageScene& scene)
{
    // Cells and dots are joined before a flip, so both change sign together: 2 cells and 5 dots
    // are 69, flipped -69. The stage cell case below reads the record directly and does not use
    // these sums.
    int tx = move.m_sTargetX * 32 + move.m_sTargetXDot;
    int ty = move.m_sTargetY * 32 + move.m_sTargetYDot;
    if (chara.m_bRight) {
        if (move.m_bFlipX)
            tx = -tx;
        if (move.m_bFlipY)
            ty = -ty;
    }
    switch (move.m_cCoordKind) {
    case POINT_RELATIVE:
        WarpX(chara, chara.m_dX + tx);
        WarpY(chara, chara.m_dY + ty);
        break;
    case POINT_STAGE_CELL:
        chara.PlaceAtCell(move.m_sTargetX, move.m_sTargetY);
        // The dots are added to the coordinate that PlaceAtCell leaves behind, so the placement
        // must come first.
        WarpX(chara, chara.m_dX + move.m_sTargetXDot);
        WarpY(chara, chara.m_dY + move.m_sTargetYDot);
        break;
    case POINT_SCREEN:
        // Adding the scroll position turns the screen point into a stage point, and the offset
        // makes the graphic's edge land there rather than the body's. Scroll 320, point 64 and
        // offset 8 give 392, whose graphic starts at 384.
        WarpX(chara, chara.m_nOffX + scene.m_ScrollX.m_dPos + tx);
        WarpY(chara, chara.m_nOffY + scene.m_ScrollY.m_dPos + ty);
        break;
    default:
        break;
    }
}

// One set of criteria for a whole search, so that the pass over each faction and the final pass
// among the winners apply the same rules. First uses neither the position nor nScope.
struct TargetSearch {
    int nScope, bById;
    char cId;
    int bSkipSelf, bSkipInvincible1, bSkipInvincible2, bSkipBlockCharas, nSelfId;
    int x, y;

    cCharaBase* Nearest(const std::list<cCharaBase*>& charas) const
    {
        return cGameObject::FindNearestChara(x, y, charas, nScope, bById, cId, bSkipSelf, bSkipInvincible1,
                                             bSkipInvincible2, bSkipBlockCharas, nSelfId);
    }
    cCharaBase* First(const std::list<cCharaBase*>& charas) const
    {
        return cGameObject::FindCharaById(charas, bById, cId, bSkipSelf, bSkipInvincible1, bSkipInvincible2,
                                          bSkipBlockCharas, nSelfId);
    }
};

// The faction lists searched: one, or all eight in order.
std::vector<const std::list<cCharaBase*>*> SearchedFactions(const StageScene& scene, int faction, int all)
{
    std::vector<const std::list<cCharaBase*>*> lists;
    const int count = static_cast<int>(scene.m_FactionCharas.size());
    // Without all, the loop runs for the one faction and stops at the next index. A faction
    // outside the table gives an empty result, not an error. The pointers refer to the scene's own
    // lists, so nothing is copied.
    for (int f = all ? 0 : faction; f < count && (all || f == faction); ++f)
        if (f >= 0)
            lists.push_back(&scene.m_FactionCharas[f]);
    return lists;
}

cCharaBase* FindNearestTarget(const TargetSearch& search, const std::vector<const std::list<cCharaBase*>*>& lists)
{
    if (lists.size() == 1)
        return search.Nearest(*lists[0]);
    // The nearest of each faction first, then the nearest of those by the same rules.
    std::list<cCharaBase*> nearest;
    for (const std::list<cCharaBase*>* list : lists)
        if (cCharaBase* found = search.Nearest(*list))
            nearest.push_back(found);
    return search.Nearest(nearest);
}

cCharaBase* FindTargetById(const TargetSearch& search, const std::vector<const std::list<cCharaBase*>*>& lists)
{
    // Faction order decides here, not distance: a match in an earlier list wins over a closer one
    // in a later list.
    for (const std::list<cCharaBase*>* list : lists)
        if (cCharaBase* found = search.First(*list))
            return found;
    return nullptr;
}

} // namespace

void ExecFlowOp(cCharaBase& chara, cCommandInst& inst)
{
    const cEdCommand& command = *inst.m_pCommand;
    const int op = command.m_vParams.At(0);
    const int scope = command.m_vParams.At(1);
    const int id = command.m_vParams.At(2);
    // Both helpers treat unlisted numbers as their last case, so without this check a bad scope
    // would select by id and a bad operation would stop flows for good.
    if (op < FLOW_START || op > FLOW_STOP_FOR_GOOD || scope < SCOPE_THIS_FLOW || scope > SCOPE_BY_ID)
        return;
    // Taken once before the loop, so the meaning of this flow stays the same while flows are being
    // ended and started.
    const cFlowInst* current = g_pStageScene->m_pCurFlow;
    for (cFlowInst& flow : chara.m_Flows)
        if (IsTargetFlow(flow, current, scope, id))
            ApplyFlowOp(chara, flow, op);
}

int ExecStageClear(cCharaBase&, const cEdCommand& command)
{
    StageScene& scene = *g_pStageScene;
    switch (command.m_vParams.At(0)) {
    case NEXT_STAGE_FOLLOWING:
        scene.m_nNextStage = g_PlayState.m_nStage + 1;
        break;
    case NEXT_STAGE_NUMBER:
        scene.m_nNextStage = command.m_vParams.At(1);
        break;
    case NEXT_STAGE_WORLD_CLEARED:
        scene.m_nNextStage = 0;
        break;
    default:
        // An unknown choice keeps the next stage already set, yet the clear is still requested by
        // the return value.
        break;
    }
    if (command.m_vParams.At(2)) {
        const int column = command.m_vParams.At(3), row = command.m_vParams.At(4);
        // A position past the map's edge becomes the last cell: on a map 20 columns wide, column
        // 25 turns into 19.
        g_PlayState.m_nMapX = column >= g_WorldMap.m_nWidth ? g_WorldMap.m_nWidth - 1 : column;
        g_PlayState.m_nMapY = row >= g_WorldMap.m_nHeight ? g_WorldMap.m_nHeight - 1 : row;
        g_PlayState.m_nMapFacing = kMapFacingDown;
    }
    return 1;
}

void ExecGameWait(cCharaBase&, const cEdCommand& command)
{
    StageScene& scene = *g_pStageScene;
    const int frames = command.m_vParams.At(0) * 6;
    DisplayObjParams params;
    params.nKind = DISPLAY_WAIT;
    params.bFollowScreen = 1;
    params.nTimeKind = TIME_FRAMES;
    params.nFrames = frames;
    params.bPause = 1;
    scene.m_DisplayObjs.emplace_back(params);
    // The address identifies this object after the loop, when other display objects may stand
    // beside it.
    const cDisplayObj* wait = &scene.m_DisplayObjs.back();
    PauseSequence& sequence = scene.m_PauseSeq;
    sequence.m_nMode = PAUSE_GAME_WAIT;
    sequence.m_nDelay = 0;
    sequence.m_bWaitKey = 0;
    sequence.m_nFrames = frames;
    // The sequence must be complete by now, because the loop procedure is handed nothing but the
    // scene.
    RunSubLoop(thPause, PauseLoopProc, &scene, 0);
    // Searched for by address instead of assumed to be last; if the object is already gone,
    // nothing is erased.
    for (auto it = scene.m_DisplayObjs.begin(); it != scene.m_DisplayObjs.end(); ++it)
        if (&*it == wait) {
            scene.m_DisplayObjs.erase(it);
            break;
        }
}

void ExecWarp(cCharaBase& chara, const cEdCommand& command)
{
    const cEdMove* move = command.GetMove();
    if (!move)
        return;
    StageScene& scene = *g_pStageScene;
    // Old pins are released before anything else, so they stay released even when the warp finds
    // no destination. Only a warp to a screen point sets them again.
    chara.m_bPinX = chara.m_bPinY = 0;
    // All four edges are saved, since the move reactions run before it is known whether the new
    // place is allowed.
    const double keptX = chara.m_dX, keptY = chara.m_dY, keptRight = chara.m_dRight, keptBottom = chara.m_dBottom;
    if (move->m_cTargetSpec == WARP_TO_POINT) {
        WarpToPoint(chara, *move, scene);
    } else {
        double x = 0, y = 0;
        if (!WarpDestination(chara, *move, x, y))
            return;
        // An axis that keeps its value is not written, so its move reaction does not run.
        if (x != chara.m_dX)
            WarpX(chara, x);
        if (y != chara.m_dY)
            WarpY(chara, y);
    }
    chara.UpdateScreenRect();
    if (IsInMovableArea(chara, scene) && !scene.IsInSolid(chara)) {
        // A warp that holds clears the vertical speed of a character that is not flying, so an
        // earlier fall or jump does not carry on from the new place.
        if (!chara.m_bFly)
            chara.m_dVY = 0;
    } else {
        // The four fields are put back together before the reactions run, so neither reaction sees
        // a mix of old and new edges.
        chara.m_dX = keptX;
        chara.m_dY = keptY;
        chara.m_dRight = keptRight;
        chara.m_dBottom = keptBottom;
        chara.OnMoveY();
        chara.OnMoveX();
        chara.UpdateScreenRect();
    }
    // Read after the last UpdateScreenRect, so the pin matches the final place; after an undone
    // warp that is where the character stood before.
    if (move->m_cTargetSpec == WARP_TO_POINT && move->m_cCoordKind == POINT_SCREEN) {
        chara.m_bPinX = chara.m_bPinY = 1;
        chara.m_nPinLeft = chara.m_nScrLeft;
        chara.m_nPinTop = chara.m_nScrTop;
    }
}

void ExecSetTarget(cCharaBase& chara, const cEdCommand& command)
{
    const cCheckedVector<int32_t>& p = command.m_vParams;
    if (cCharaBase* old = chara.m_pTarget) {
        // The character leaves the old target's list before the new one is looked for, so no
        // watcher entry stays behind when the search finds nobody and m_pTarget becomes null.
        std::vector<cCharaBase*>& watchers = old->m_Watchers;
        watchers.erase(std::remove(watchers.begin(), watchers.end(), &chara), watchers.end());
    }
    // Distance is measured from the character's centre, and its own id is passed along for the
    // option that skips itself.
    const TargetSearch search = {p.At(3), p.At(8), static_cast<char>(p.At(9)), p.At(4), p.At(5), p.At(6), p.At(7),
                                 chara.m_nId,  chara.CentreX(), chara.CentreY()};
    cCharaBase* target = nullptr;
    switch (p.At(0)) {
    case TARGET_HERO:
        target = Player.empty() ? nullptr : &Player[0];
        break;
    case TARGET_SELF:
        target = &chara;
        break;
    case TARGET_NEAREST:
        target = FindNearestTarget(search, SearchedFactions(*g_pStageScene, p.At(1), p.At(2)));
        break;
    case TARGET_BY_ID:
        target = FindTargetById(search, SearchedFactions(*g_pStageScene, p.At(1), p.At(2)));
        break;
    default:
        break;
    }
    chara.m_pTarget = target;
    // Guards against a second entry, since a character must appear only once in its target's list.
    if (target && !ContainsId(target->m_Watchers, &chara))
        target->m_Watchers.push_back(&chara);
}
