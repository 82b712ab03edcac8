// Block collision against the grid: edge sampling, side, head and foot tests, the squeeze tests,
// the hero's view clamps and the solid test of a placement.
#include "game/stage/BlockCollision.h"

#include "game/flow/CharaBase.h"
#include "game/flow/CharaList.h"
#include "game/flow/FlowEngine.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"

#include <cstdlib>
#include <initializer_list>

namespace {

int CellIndex(int x, int y)
{
    // Rows are a power of two cells long. With 5 pitch bits, the dot (70, 40) is row 1, column 2,
    // cell 32 + 2 = 34.
    return ((y >> 5) << g_pStageScene->m_ScrollX.m_nPitchBits) + (x >> 5);
}

int CellState(int cell, int faction)
{
    // The state depends on the faction, so the same cell can be solid for one object and empty for
    // another. 0 is no contact; Contact gives the meaning of 1 and 2.
    return IsBlockActive(g_StageBlocks.At(cell), faction);
}

bool PassesThrough(const cCharaBase& object)
{
    return PassesThroughBlocks(object);
}

bool CollidesFlying(const cCharaBase& object)
{
    return object.m_bFly && object.m_nBlockHit == 1;
}

// The choice along a horizontal row of samples: a stronger state wins, an equal one when it is
// nearer the middle.
class cRowChoice {
public:
    cRowChoice(int faction, int centre) : m_nFaction(faction), m_nCentre(centre) {}
    void Offer(int x, int y)
    {
        const int cell = CellIndex(x, y);
        const int state = CellState(cell, m_nFaction);
        const int distance = std::abs(x - m_nCentre);
        // The first sample is taken whatever its state, so a row without blocks still yields a
        // cell. At equal state and distance the earlier sample stays.
        if (m_nCell < 0 || state > m_nState || (state == m_nState && distance < m_nDistance)) {
            m_nCell = cell;
            m_nState = state;
            m_nDistance = distance;
        }
    }
    int Cell() const { return m_nCell < 0 ? 0 : m_nCell; }

private:
    int m_nFaction, m_nCentre;
    int m_nCell = -1, m_nState = 0, m_nDistance = 0;
};

// The three outcomes of a contact of state s.
enum { CONTACT_NONE, CONTACT_PUSH, CONTACT_DEAD };

int Contact(const cCharaBase& object, int state)
{
    if (state == 1)
        return DiesOnBlocks(object) ? CONTACT_DEAD : CONTACT_PUSH;
    // State 2 kills all objects but those with control 1, for which it is an ordinary block unless
    // they are flyers that die on blocks.
    if (state == 2)
        return object.m_nControl != 1 || DiesOnBlocks(object) ? CONTACT_DEAD : CONTACT_PUSH;
    return CONTACT_NONE;
}

void StartFlows(cCharaBase& object, std::initializer_list<uint8_t> triggers)
{
    for (uint8_t trigger : triggers)
        object.StartFlowsByTrigger(trigger);
}

// The first test's 2 is the result at once; else the second test's.
template <class First, class Second>
int InOrder(First first, Second second)
{
    // After a deadly first test the second does not run, so it neither moves the object nor starts
    // flows.
    if (first() == 2)
        return 2;
    return second();
}

void CountNoGround(cCharaBase& object)
{
    object.m_pGroundBlock = nullptr;
    ++object.m_nAirPasses;
    // Lost ground does not count as falling at once: if FallPasses gives 3, the first two passes
    // only count and the third sets m_bAirborne. Landing on a block character sets the count back.
    if (object.m_nAirPasses < FallPasses())
        return;
    if (object.m_nControl == 1) {
        object.m_bAirborne = 1;
        return;
    }
    // A rider has no grid block under it but is carried, so it does not become airborne. Objects
    // with control 1 have returned above and get no such exception.
    if (object.m_bRiding)
        return;
    Player[0].m_bJumpHoldOk = 1;
    object.m_bAirborne = 1;
}

}  // namespace

bool PassesThroughBlocks(const cCharaBase& object)
{
    // For a flyer, m_nBlockHit selects the behaviour: 0 passes through, 1 collides, 2 dies.
    // Objects that do not fly ignore the setting and always meet blocks.
    return object.m_bFly && object.m_nBlockHit == 0;
}

bool DiesOnBlocks(const cCharaBase& object)
{
    return object.m_bFly && object.m_nBlockHit == 2;
}

bool IsLiveBlockChara(const cCharaBase& x, const cCharaBase& object)
{
    // The id comparison keeps an object that is itself a block character from colliding with its
    // own body.
    return x.m_Rec.m_bBlock && !x.m_bDead && x.m_bPresent && x.m_nId != object.m_nId;
}

int StageScene::FindBlockOnEdge(cCharaBase& object, int x0, int y0, int x1, int y1)
{
    // One sample per base-size step plus the starting one. At scale 1 and a base height of 32, an
    // edge from y = 64 is sampled at 64 and 95; scale 2 adds 126.
    const int n = object.GiantScale() + 1;
    if (x0 == x1) {
        int kept = CellIndex(x0, y0);
        int keptState = CellState(kept, object.m_nForce);
        for (int i = 1; i < n; ++i) {
            const int cell = CellIndex(x0, y0 + i * (object.m_nBaseHeight - 1));
            const int state = CellState(cell, object.m_nForce);
            // On a vertical edge only a stronger state replaces the kept cell, so the upper one
            // wins a tie. A horizontal edge prefers the cell nearest the middle.
            if (state > keptState) {
                kept = cell;
                keptState = state;
            }
        }
        return kept;
    }
    if (y0 != y1)
        return 0;
    cRowChoice choice(object.m_nForce, (x0 + x1) >> 1);
    for (int i = 0; i < n; ++i)
        choice.Offer(x0 + i * (object.m_nBaseWidth - 1), y0);
    return choice.Cell();
}

int StageScene::FindFootBlock(cCharaBase& object)
{
    const int scale = object.GiantScale();
    // Makes the number of samples odd so that one lies near the middle: scale 1 gives 3, scale 2
    // gives 3, scale 3 gives 5.
    const int count = scale % 2 != 0 ? scale + 2 : scale + 1;
    const int left = static_cast<int>(object.m_dX);
    const int right = static_cast<int>(object.m_dRight);
    const int y = static_cast<int>(object.m_dBottom);
    const int centre = (left + right) >> 1;
    cRowChoice choice(object.m_nForce, centre);
    // GiantScale is at least 1 (a record's 0 reads as 1), so there are at least three samples.
    const int step = object.m_nWidth / (count - 1);
    // The step is a whole number and may lose a remainder, so the last sample is set to the right
    // edge itself.
    for (int i = 0; i < count; ++i)
        choice.Offer(i == count - 1 ? right : left + i * step, y);
    return choice.Cell();
}

int StageScene::FindCornerBlock(int leftCol, int topRow, int rightCol, int bottomRow, int faction)
{
    const int pitch = m_ScrollX.m_nPitchBits;
    // Strictly stronger cells replace this one, so ties go to the top left. Cells between the
    // corners are not looked at.
    int kept = (topRow << pitch) + leftCol;
    int keptState = CellState(kept, faction);
    for (int cell : {(topRow << pitch) + rightCol, (bottomRow << pitch) + leftCol, (bottomRow << pitch) + rightCol}) {
        const int state = CellState(cell, faction);
        if (state > keptState) {
            kept = cell;
            keptState = state;
        }
    }
    return kept;
}

int StageScene::TestLeftBlock(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    const int x = static_cast<int>(object.m_dX);
    const int cell = FindBlockOnEdge(object, x, static_cast<int>(object.m_dY), x, static_cast<int>(object.m_dBottom));
    const int contact = Contact(object, CellState(cell, object.m_nForce));
    if (contact != CONTACT_PUSH)
        return contact == CONTACT_DEAD ? 2 : 0;
    object.m_bContactL = 1;
    object.m_dInertiaX = 0;
    // Moves to the start of the next cell and keeps the fraction: 70.5 has x & 31 = 6, so 26 is
    // added and m_dX becomes 96.5. The flows start after the move and see the corrected place.
    object.m_dX += 32 - (x & 31);
    object.OnMoveX();
    object.m_nLastBlockSide = 0;
    StartFlows(object, {TRIGGER_HIT_BLOCK, TRIGGER_BLOCK_SIDE, TRIGGER_BLOCK_LEFT});
    return 0;
}

int StageScene::TestRightBlock(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    const int right = static_cast<int>(object.m_dRight);
    const int cell =
        FindBlockOnEdge(object, right, static_cast<int>(object.m_dY), right, static_cast<int>(object.m_dBottom));
    const int contact = Contact(object, CellState(cell, object.m_nForce));
    if (contact != CONTACT_PUSH)
        return contact == CONTACT_DEAD ? 2 : 0;
    object.m_bContactR = 1;
    object.m_dInertiaX = 0;
    // Brings the right edge to the last dot of the cell before: 100 & 31 = 4, so 5 is subtracted
    // and the edge lands on 95.
    object.m_dX -= (right & 31) + 1;
    object.OnMoveX();
    object.m_nLastBlockSide = 1;
    StartFlows(object, {TRIGGER_HIT_BLOCK, TRIGGER_BLOCK_SIDE, TRIGGER_BLOCK_RIGHT});
    return 0;
}

int StageScene::TestHeadBlock(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    const int y = static_cast<int>(object.m_dY);
    const int cell = FindBlockOnEdge(object, static_cast<int>(object.m_dX), y, static_cast<int>(object.m_dRight), y);
    const int contact = Contact(object, CellState(cell, object.m_nForce));
    if (contact == CONTACT_DEAD)
        return 2;
    if (contact == CONTACT_PUSH)
        object.HitBlockAbove();
    return 0;
}

int StageScene::TestFootBlock(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    const int bottom = static_cast<int>(object.m_dBottom);
    const int cell =
        FindBlockOnEdge(object, static_cast<int>(object.m_dX), bottom, static_cast<int>(object.m_dRight), bottom);
    // Set for an empty cell too; CountNoGround then clears it again.
    object.m_pGroundBlock = &g_StageBlocks.At(cell);
    const int state = CellState(cell, object.m_nForce);
    if (state == 0) {
        CountNoGround(object);
        return 0;
    }
    if (state == 1) {
        if (DiesOnBlocks(object))
            return 2;
        // The hero's ground is chosen by the finer foot samples, which favour the block under the
        // middle. This changes which block is recorded, not whether there is a landing.
        if (object.m_nControl == 0)
            object.m_pGroundBlock = &g_StageBlocks.At(FindFootBlock(object));
        object.m_pLastGroundBlock = object.m_pGroundBlock;
        object.LandOnBlock();
        return 0;
    }
    // The block is recorded before the deadly result, so it is known even when the object dies on
    // it.
    object.m_pLastGroundBlock = object.m_pGroundBlock;
    if (Contact(object, state) == CONTACT_DEAD)
        return 2;
    object.LandOnBlock();
    return 0;
}

int StageScene::IsInSolid(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    const int cell = FindCornerBlock(object.m_nCellLeft, object.m_nCellTop, object.m_nCellRight, object.m_nCellBottom,
                                     object.m_nForce);
    // Grid and block characters both count, and any state but 0 is solid, including the one that
    // kills.
    if (CellState(cell, object.m_nForce) != 0)
        return 1;
    return OverlapsBlockChara(object);
}

int TestBlockCollisionX(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    StageScene& scene = *g_pStageScene;
    auto left = [&] { return scene.TestLeftBlock(object); };
    auto right = [&] { return scene.TestRightBlock(object); };
    // The side in the direction of motion goes first, and the second test sees the position the
    // first one corrected. Colliding flyers start on the right whatever their speed.
    if (CollidesFlying(object) || object.m_dVX > 0)
        return InOrder(right, left);
    return InOrder(left, right);
}

int TestBlockCollisionY(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    // Only the foot test sets this again, so a deadly head test that comes first leaves the object
    // without ground.
    object.m_pGroundBlock = nullptr;
    StageScene& scene = *g_pStageScene;
    auto head = [&] { return scene.TestHeadBlock(object); };
    auto foot = [&] { return scene.TestFootBlock(object); };
    if (CollidesFlying(object) || object.m_dVY > 0)
        return InOrder(foot, head);
    return InOrder(head, foot);
}

int TestSqueezeX(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    StageScene& scene = *g_pStageScene;
    // Both tests run even if the first is deadly, unlike in TestBlockCollisionX, so both sides are
    // corrected or flagged before the result is formed.
    const int right = scene.TestRightBlock(object);
    const int left = scene.TestLeftBlock(object);
    return right == 2 || left == 2 ? 2 : 0;
}

int TestSqueezeY(cCharaBase& object)
{
    if (PassesThrough(object))
        return 0;
    StageScene& scene = *g_pStageScene;
    const int x = static_cast<int>(object.m_dX), right = static_cast<int>(object.m_dRight);
    const int bottom = static_cast<int>(object.m_dBottom);
    int cell = scene.FindBlockOnEdge(object, x, bottom, right, bottom);
    int state = CellState(cell, object.m_nForce);
    // Empty ground is simply passed over here: no air pass is counted and m_pGroundBlock stays as
    // it was, in contrast to TestFootBlock.
    if (state != 0) {
        if (state == 1 && DiesOnBlocks(object))
            return 2;
        if (object.m_nControl == 0)
            cell = scene.FindFootBlock(object);
        object.m_pGroundBlock = object.m_pLastGroundBlock = &g_StageBlocks.At(cell);
        if (Contact(object, state) == CONTACT_DEAD)
            return 2;
        object.LandOnBlock();
    }
    // Read only now because LandOnBlock may have changed the height; a value taken at the top
    // would test the old row.
    const int y = static_cast<int>(object.m_dY);
    state = CellState(scene.FindBlockOnEdge(object, static_cast<int>(object.m_dX), y,
                                            static_cast<int>(object.m_dRight), y),
                      object.m_nForce);
    const int contact = Contact(object, state);
    if (contact == CONTACT_DEAD)
        return 2;
    if (contact == CONTACT_PUSH)
        object.HitBlockAbove();
    return 0;
}

void ClampHeroToViewX(cHero& hero)
{
    const ScrollState& view = g_pStageScene->m_ScrollX;
    // The view holds back the hero only while it scrolls by itself or while the hero flies;
    // otherwise there is nothing to do.
    if (!view.m_bAuto && !hero.m_bFly)
        return;
    hero.UpdateHeroScreenRect();
    if (hero.m_nScrLeft + hero.m_nOffX < 0) {
        hero.m_bContactL = 1;
        hero.m_dX = view.m_dPos;
        hero.OnMoveX();
    } else if ((hero.m_nScrRight - hero.m_nOffX) + 1 > 639) {
        hero.m_bContactR = 1;
        // With the view at 100 and a width of 32, m_dX becomes 707 and the body ends at 738, one
        // dot inside the last visible column 739.
        hero.m_dX = view.m_dPos + 640 - hero.m_nWidth - 1;
        hero.OnMoveX();
    }
}

int ClampHeroToViewY(cHero& hero)
{
    const ScrollState& view = g_pStageScene->m_ScrollY;
    if (!view.m_bAuto && !hero.m_bFly)
        return 0;
    hero.UpdateHeroScreenRect();
    if (hero.m_nScrTop + hero.m_nOffY < 0) {
        hero.m_bContactU = 1;
        hero.m_dY = view.m_dPos;
        hero.OnMoveY();
        return 0;
    }
    // The view is 480 dots high, and up to here the hero is still inside it.
    if ((hero.m_nScrBottom - hero.m_nOffY) + 1 <= 479)
        return 0;
    hero.m_bContactD = 1;
    hero.m_dY = view.m_dPos + 480 - hero.m_nHeight - 1;
    hero.OnMoveY();
    // Dropping out at the bottom of a self-scrolling view is deadly for a hero on foot, while a
    // flying one is just held at the edge. The position is corrected in both cases.
    return hero.m_bFly ? 0 : 2;
}
