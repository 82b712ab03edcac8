// cHero and the items it takes: running an item's effect list, showing the taken item and the
// flow changes that wait for the end of the hero's flow update.
#include "game/stage/Hero.h"

#include "game/flow/ItemEffects.h"
#include "game/stage/StageScene.h"

#include <vector>

namespace {

// An item effect may take another item (アイテムの取得), which may take the first again: nested
// takings deeper than this do nothing.
constexpr int kMaxTakeDepth = 8;
int g_nTakeDepth = 0;

constexpr int kTakenItemFrames = 30;

// Counts one level of nesting for as long as it lives.
class cTakeDepth {
public:
    cTakeDepth() { ++g_nTakeDepth; }
    ~cTakeDepth() { --g_nTakeDepth; }
    cTakeDepth(const cTakeDepth&) = delete;
    cTakeDepth& operator=(const cTakeDepth&) = delete;
};

}  // namespace

int cHero::TakeItem(const cCheckedVector<cEdCommand>& effects)
{
    if (g_nTakeDepth >= kMaxTakeDepth)
        return 0;
    const cTakeDepth depth;
    g_pStageScene->m_bItemMsgChain = 0;
    for (const cEdCommand& effect : effects) {
        const int result = RunItemEffect(*this, effect);
        if (m_nHp < 1)
            return 2;
        if (result != 0)
            return result;
    }
    return m_nHp < 1 ? 2 : 0;
}

void cHero::ShowTakenItem(int kind, int16_t number, int frame)
{
    DisplayObjParams shown;
    shown.nKind = DISPLAY_CELL;
    shown.nCellKind = kind;
    shown.nCellNumber = number;
    shown.nCellFrame = frame;
    shown.nPosKind = POSITION_ABOVE_HERO;
    shown.bFollowScreen = 1;
    shown.nTimeKind = TIME_FRAMES;
    shown.nFrames = kTakenItemFrames;
    shown.nOwnerId = m_nId;
    g_pStageScene->m_DisplayObjs.emplace_back(shown);
}

void cHero::ApplyPendingFlowChanges()
{
    std::vector<cEdCommand> pending;
    pending.swap(m_PendingFlowChanges);
    for (const cEdCommand& change : pending)
        ItemChangeFlows(*this, change, 1);
}
