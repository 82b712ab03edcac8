// The System-data helpers of the game's screens: menu widths and texts, thresholds and the
// ranking column cursor.
#include "records/SystemMenus.h"

#include "common/EditText.h"

#include <algorithm>
#include <cmath>

namespace {

// Computes menu sizes and texts, status warnings and ranking column moves from the System data,
// keeping no state of its own. The menu functions share the range first .. first + count − 1 and
// the cursorColumn switch, so the measured width matches the composed text when both get the same
// arguments. The ranking cursor moves through Wrap and ColumnEnabled.
int WidestText(cEdSystem& system, int first, int count)
{
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, CountChars(system.m_vTexts.At(first + i)));
    return widest;
}

// A negative column turns into a huge size_t and, like one past a short vector, counts as
// disabled.
bool ColumnEnabled(cEdSysModeRule& row, int column)
{
    return static_cast<size_t>(column) < row.m_bbColumns.size() && row.m_bbColumns[static_cast<size_t>(column)] != 0;
}

// Not a modulo: 7 gives 0 and -3 gives 4.
int Wrap(int column)
{
    if (column >= cEdSysModeRule::kColumnCount)
        return 0;
    if (column < 0)
        return cEdSysModeRule::kColumnCount - 1;
    return column;
}

} // namespace

int TextMenuColumns(cEdSystem& system, int first, int count, int cursorColumn)
{
    return WidestText(system, first, count) + (cursorColumn ? 1 : 0);
}

int GetTextMenuWidth(cEdSystem& system, int centreX, int first, int count, int cursorColumn)
{
    // With centreX 320, a widest text of 6 characters and a cursor, 7 × 16 / 2 = 56 gives 264.
    return centreX - TextMenuColumns(system, first, count, cursorColumn) * kMenuCellDots / 2;
}

std::string ComposeTextMenu(cEdSystem& system, int first, int count, int cursorColumn)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (cursorColumn)
            text += ' ';
        text += system.m_vTexts.At(first + i);
        text += '\n';
    }
    return text;
}

int TestStatusThreshold(cEdSystem& system, int item, int32_t value, int32_t maximum)
{
    cEdSysStatusItem& row = system.m_vStatusItems.At(item);
    if (row.m_nBarUnit == 0)
        return value <= row.m_nBarThreshold ? 1 : 0;
    // For a threshold of 30 and a maximum of 80, value 24 is 30 percent and warns; 25 is 31.25 and
    // does not.
    const double percent = static_cast<double>(value) * 100.0 / static_cast<double>(maximum);
    if (std::isnan(percent))
        return 0;
    return static_cast<double>(row.m_nBarThreshold) >= percent ? 1 : 0;
}

void NextEnabledEntry(cEdSystem& system, int32_t& column, int rule, int step)
{
    cEdSysModeRule& row = system.m_vModeRules.At(rule);
    bool any = false;
    for (int c = 0; c < cEdSysModeRule::kColumnCount; ++c)
        any = any || ColumnEnabled(row, c);
    // Without an enabled column the loops below would never end.
    if (!any)
        return;
    const int direction = step < 0 ? -1 : 1;
    int current = Wrap(column);
    if (step == 0) {
        while (!ColumnEnabled(row, current))
            current = Wrap(current + 1);
    }
    // With columns 0 and 3 enabled, step 2 from column 0 goes to 3 and back to 0.
    for (int i = 0; i < std::abs(step); ++i) {
        do
            current = Wrap(current + direction);
        while (!ColumnEnabled(row, current));
    }
    column = current;
}
