// The action of the block the hero stands on: a jump, a jump ban, a speed change or a drift.
#pragma once

class cHero;

// Once per update pass in the hero pass; nothing while the hero flies (a running effect pauses).
// A new effect starts only when none runs; an effect lasts the passes of one frame. Always 0.
int ApplyBlockUnderfoot(cHero& hero);
