// The cells the stage view's line tool walks and the rectangles its rectangle tool and
// selection span: arithmetic apart from the window.
#include "editor/app/StageToolGeometry.h"

#include "common/StateStack.h"

#include <algorithm>
#include <cstdlib>

std::vector<StageCell> LineWalk(StageCell from, StageCell to)
{
    std::vector<StageCell> cells;
    double x = from.m_nX + 0.5, y = from.m_nY + 0.5;
    bool reached = false;
    while (int(cells.size()) < kLineMaxCells) {
        cells.push_back({int(x), int(y)});
        if (reached)
            break;
        reached = StepTowards(&x, &y, to.m_nX, to.m_nY, 1.0);
    }
    return cells;
}

CellSpan SpanOf(StageCell a, StageCell b)
{
    return {std::min(a.m_nX, b.m_nX), std::min(a.m_nY, b.m_nY), std::abs(a.m_nX - b.m_nX) + 1,
            std::abs(a.m_nY - b.m_nY) + 1};
}
