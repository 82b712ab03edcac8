// The item effects: the table of what each item command kind does to the hero that takes the
// item, and the one effect of its own, "フローの変更".
#pragma once

class cEdCommand;
class cHero;

constexpr int ITEM_EFFECT_KIND_COUNT = 22;

// The item command kinds that the item code itself tells apart.
enum {
    ITEM_CHANGE_FLOWS = 1,     // "フローの変更"
    ITEM_STAGE_CLEAR = 2,      // "ステージクリア"
    ITEM_MESSAGE = 4,          // "メッセージ"
    ITEM_GET_ITEM = 9,         // "アイテムの取得"
};

// An item effect runs once for the taker (always player 1's hero) and the item's command; 0 lets
// the effect list go on, 1 ends it as a stage clear, 2 as the taker's death.
using ItemEffect = int (*)(cHero& taker, const cEdCommand& command);

// Indexed by the item command's kind. Entries 2..21 are the command implementations of command
// kinds 17..36 (item kind k runs command kind k + 15), bound by the units that implement them;
// until then an entry writes one report-log line and gives 0. Their contract: entry 2 always
// gives 1 (the clear is the stage's to act on); entry 4 passes StageScene::m_bItemMsgChain as the
// message's chain flag and then sets it to 1. Tests may swap entries and must put them back.
extern ItemEffect ItemEffectTable[ITEM_EFFECT_KIND_COUNT];
// The table entry of a kind: nothing (0) for a kind outside the table.
int RunItemEffect(cHero& taker, const cEdCommand& command);

// "フローの変更" (parameter 0: 0 追加, 1 変更, 2 削除, else nothing; parameter 1: flow id, 0 every
// flow). Taken while the hero's own flows run (direct 0 and the stage's current character is the
// hero), the command is queued in the hero's m_PendingFlowChanges instead, so that the flows
// being walked never change under the walk; the hero applies the queue with direct 1 when its
// flow update ends.
void ItemChangeFlows(cHero& taker, const cEdCommand& command, int direct);
