// What the game's screens compute from the System data: enabled ranking columns, the width and
// text of a centred menu of System texts, and the warning threshold of the HP and SP items.
#pragma once

#include "records/SystemData.h"

#include <cstdint>
#include <string>

// Every character of a menu takes one cell of the normal font, 16 dots wide and high.
constexpr int kMenuCellDots = 16;

// The columns of a menu of the texts m_vTexts[first .. first + count − 1]: the widest text in
// characters (CountChars: a double-byte pair one, a line feed none), plus one column for the
// cursor when cursorColumn is non-zero. count ≤ 0 measures no text.
int TextMenuColumns(cEdSystem& system, int first, int count, int cursorColumn);

// The left edge, in dots, of a menu of the texts m_vTexts[first .. first + count − 1] centred on
// centreX: TextMenuColumns times 16, halved toward zero.
int GetTextMenuWidth(cEdSystem& system, int centreX, int first, int count, int cursorColumn);

// The text DrawTextMenu shows: per entry a line "<text>\n", or " <text>\n" with the blank first
// column of the cursor. The System texts are copied as they are (a '%' stays an ordinary
// character); empty for count ≤ 0.
std::string ComposeTextMenu(cEdSystem& system, int first, int count, int cursorColumn);

// 1 when value has fallen to the warning threshold of status item `item` (StatusRole: the HP or
// SP item): value ≤ threshold when the threshold is a value, else threshold ≥ value × 100 /
// maximum in double (0 / 0 and a positive value over 0 give 0).
int TestStatusThreshold(cEdSystem& system, int item, int32_t value, int32_t maximum);

// Moves a shown ranking column (0..4, wrapping) over the columns that mode rule `rule` enables:
// step > 0 advances step times, each time at least once and on to an enabled column; step < 0
// the same backwards; step 0 moves forwards only while the column is disabled. Nothing happens
// when the rule enables no column (its ranking switch is not asked).
void NextEnabledEntry(cEdSystem& system, int32_t& column, int rule, int step);
