// The block the hero stands on: its action (a jump, a jump ban, a speed change or a drift) and
// its item.
#pragma once

class cHero;

// Once per update pass in the hero pass; nothing while the hero flies (a running effect pauses).
// A new effect starts only when none runs; an effect lasts the passes of one frame. Always 0.
int ApplyBlockUnderfoot(cHero& hero);
// Once per update pass at its end; nothing while the hero flies. An active block with an item
// gives it at once, then again after 60 frames of passes while the hero stays on it, at once on
// another block and after a fall. 0, or GiveItem's non-zero result (1 the stage is cleared, 2 the
// hero died).
int ApplyBlockItem(cHero& hero);
