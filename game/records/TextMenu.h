// The small vertical menus of the game's screens, drawn from consecutive System texts.
#pragma once

// Draws the menu of g_System's texts [first .. first + count − 1] onto the back buffer: a window
// box of the normal font at (x, y), TextMenuColumns × 16 dots wide and count × 16 high, one text
// a row, each after a blank column when cursorColumn is non-zero (the caller draws its cursor
// there). The texts are drawn as they are, never as a format. Nothing for count ≤ 0. The game
// threads that run the scenes, one at a time.
void DrawTextMenu(int x, int y, int first, int count, int cursorColumn);
