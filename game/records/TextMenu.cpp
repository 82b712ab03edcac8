// Drawing a menu of System texts in a window box.
#include "game/records/TextMenu.h"

#include "game/platform/SurfaceTypes.h"
#include "game/records/GameGlobals.h"
#include "records/SystemMenus.h"

#include <string>

namespace {

// The second of the game's three fonts: 16 × 16-dot cells.
constexpr int kNormalFont = 1;

} // namespace

void DrawTextMenu(int x, int y, int first, int count, int cursorColumn)
{
    if (count <= 0)
        return;
    const int columns = TextMenuColumns(g_System, first, count, cursorColumn);
    const std::string text = ComposeTextMenu(g_System, first, count, cursorColumn);
    g_Fonts[kNormalFont].DrawTextWindow(&BackBuffer, x, y, columns * kMenuCellDots, count * kMenuCellDots,
                                        text.c_str(), 0);
}
