// The cells the stage view's line tool walks and the rectangles its rectangle tool and
// selection span: arithmetic apart from the window.
#pragma once

#include <vector>

// A stage cell (x, y).
struct StageCell {
    int m_nX = 0;
    int m_nY = 0;
};

inline bool operator==(const StageCell& a, const StageCell& b) { return a.m_nX == b.m_nX && a.m_nY == b.m_nY; }

// The line tool writes at most this many cells.
constexpr int kLineMaxCells = 200;

// The cells from `from` towards `to`, both included, one cell along the major axis per step
// (StepTowards from the cell's centre); at most kLineMaxCells cells, so a longer line stops short.
std::vector<StageCell> LineWalk(StageCell from, StageCell to);

// A rectangle of cells given by its top left cell and its size in cells.
struct CellSpan {
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 1;
    int m_nHeight = 1;
};

// The rectangle between two corner cells, both included, in whichever order they were given.
CellSpan SpanOf(StageCell a, StageCell b);
