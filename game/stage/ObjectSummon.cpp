// Summoned characters and items: the objects a summon command builds at a point of the grid.
#include "game/flow/CharaList.h"
#include "game/flow/CharaObject.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageItems.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"
#include "records/EdChara.h"
#include "records/EdItem.h"
#include "records/EdShot.h"

#include <climits>
#include <iterator>

namespace {

constexpr int kComputer = 1;
constexpr int kPadded = 1;

// The summon's "存在時間" is held in 1/10 s in its distance fields; the life counts update passes.
int SummonLife(const cEdShot& summon)
{
    if (!summon.m_bRange)
        return INT_MAX;
    return summon.m_sRange * PassCount() * 6;
}

void PlaceTopLeft(cGameObject& object, double x, double y)
{
    object.m_dX = x;
    object.m_dY = y;
    object.m_dRight = x + object.m_nWidth - 1;
    object.m_dBottom = y + object.m_nHeight - 1;
}

// The summon point is the top-left corner of the new character's 32 × 32 cell, the cell a placed
// character stands in: its body lies inside at the body's offset, its spawn point is the centre.
void PlaceInCellAt(cCharaObject& chara, double x, double y)
{
    PlaceTopLeft(chara, x + chara.m_nOffX, y + chara.m_nOffY);
}

} // namespace

int StageScene::SummonCharaAt(double x, double y, int force, int facing, const cEdShot& summon, const cEdChara& entry)
{
    cEdChara working = entry;
    working.m_cOperation = kComputer;
    working.m_cForce = static_cast<uint8_t>(force & 7);
    working.m_bFacingRight = static_cast<uint8_t>(facing != 0);
    if (summon.m_bZeroScore)
        working.m_nScore = 0;
    int built = 0;
    for (int copy = 0; copy <= working.m_cCopies; ++copy) {
        cCharaObject chara;
        chara.Setup(m_nCharaSerial, &working, nullptr, x + 16, y + 16, static_cast<int16_t>(copy));
        PlaceInCellAt(chara, x + working.GetCopyOffsetX(copy, working.m_bFacingRight),
                      y + working.GetCopyOffsetY(copy, working.m_bFacingRight));
        chara.m_nLife = SummonLife(summon);
        if (AdmitSummonedChara(chara))
            ++built;
    }
    return built > 0 ? 1 : 0;
}

// A copy inside the padded grid is filed, and taken out again at once when it landed inside a
// wall (a solid block or a block character); only a copy that stays takes a serial.
int StageScene::AdmitSummonedChara(cCharaObject& chara)
{
    if (!chara.IsInsideStage(kPadded))
        return 0;
    chara.OnMoveX();
    chara.OnMoveY();
    g_Charas.push_back(chara);
    auto added = std::prev(g_Charas.end());
    if (IsInSolid(*added)) {
        EraseChara(added);
        return 0;
    }
    added->UpdateScreenRect();
    ++m_nCharaSerial;
    m_FactionCharas[static_cast<std::size_t>(added->m_nForce & 7)].push_back(&*added);
    return 1;
}

int StageScene::SummonItemAt(double x, double y, const cEdShot& summon, const cEdItem& entry)
{
    cEdItem working = entry;
    cItemObject item;
    item.Setup(m_nItemSerial, &working, 0);
    PlaceTopLeft(item, x, y);
    item.m_nLife = SummonLife(summon);
    return AdmitItem(g_Items, item, kPadded, m_nItemSerial);
}
