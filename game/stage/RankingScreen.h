// The ranking screen (one ranking table with rank, name and value per row), the result panel of
// a finished run, and the MM:SS.hh form of clear times they show.
#pragma once

#include "base/CheckedVector.h"

#include <string>

struct DDSURFACEDATA;
class cRankingTable;

// A time in 1/100 s as minutes, seconds and hundredths, "MM:SS.hh" (more minute digits when
// needed; a negative part keeps its minus sign): 123456 gives "20:34.56".
void FormatTimeScore(std::string& out, int hundredths);

// One table in the 16-dot font at (x, y): its 270 × 350 box, the heading "ランキング    <column>",
// then one line per row (16 dots apart) with rank, name and value for the rows in use (a name's
// letters drawn as letters, never as the font's symbol pictures); numbers end in the cell of row
// 0's last digit, clear times (column 2) are MM:SS.hh at x + 144. Below
// the last row, centred on x + 136, the hint to switch columns when the rule in force
// (g_nRuleMode) enables two or more. markRow (−1 none) gets the mark at the start of its line.
// Through the draw sink; frame-loop thread (the ranking display or a scene).
void DrawRankingScreen(const cRankingTable& table, DDSURFACEDATA* target, int x, int y, int column, int markRow);
// DrawRankingTable (declared with the ranking records) draws the table of its column with it.

// The run's values that count for rankings (score, time left, clear time, HP, SP sums of the play
// state), one line each for the columns the stage ranks and the rule in force enables (in a test
// play the stage alone decides), in a box at (x, y) sized to the widest label and value; one mark
// per ranked column (ranks[i] ≠ −1) down the panel's left edge from its top line. Nothing when no
// column is shown.
void DrawResultPanel(DDSURFACEDATA* target, int x, int y, cCheckedVector<int>& ranks);
