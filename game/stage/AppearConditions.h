// The appearance conditions of the stage's blocks, characters and items.
#pragma once

class cEdBlock;

// Whether the block's appearance conditions hold now (with the latch of the option "一度条件が
// 成立すると、以後無条件で成立"). Stage thread only.
int CheckAppearConditions(cEdBlock& block);
