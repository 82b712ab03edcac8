// The text of a message: the expansion of its '#' escapes into variable values and its size in
// the message font.
#pragma once

#include <string>

// Expands the escapes of text in place: '#', then digits and 'C' (common variable) or 'S' (stage
// variable) in any order, optionally '_' and options (a digit: the least number of digits; 'Z':
// zero fill; 'P': '+' before a value ≥ 0), optionally ended by a '.' that goes with it. An escape
// naming no variable or a number outside 1..255 stays as written; the second byte of a
// double-byte character never starts one. Stage thread only (reads g_pStageScene's variables).
void FormatMessageText(std::string& text);
// The size in dots of text in the message font, with a margin of 2 dots on each axis: counted by
// characters when the font has a cell width, else measured through GDI (DirectDraw) or 0 × 0
// (Direct3D).
void MeasureText(int& width, int& height, const char* text);
