// Drawing the story save slots with their dates.
#include "game/records/SaveSlotList.h"

#include "game/platform/Blit.h"
#include "game/records/GameGlobals.h"
#include "records/PlayState.h"

#include <string>

namespace {

constexpr int kListFont = 1;
constexpr int kListWidth = 320;
constexpr int kRowDots = 16;
constexpr DWORD kLineColour = 240;

} // namespace

void FormatSlotDate(const cSaveSlotInfo& info, DDSURFACEDATA* target, int x, int y)
{
    // An empty text marks a slot without a save, and then nothing is drawn.
    const std::string date = SlotDateText(info);
    if (!date.empty())
        g_Fonts[kListFont].DrawText(target, x, y, date.c_str());
}

void DrawSaveSlotList(DDSURFACEDATA* target, int x, int y, cCheckedVector<cSaveSlotInfo>& slots, int first,
                      int rows)
{
    // Drawn first, because the box would otherwise cover the rows.
    g_Fonts[kListFont].DrawBox(target, x, y, kListWidth, kRowDots * rows);
    for (int r = 0; r < rows; ++r) {
        const int rowY = y + kRowDots * r;
        // The line takes the lowest dot row of its 16-dot row: for y = 100 and r = 0 it lies at
        // 115.
        if (r != rows - 1)
            DDFillRect(target, x, rowY + kRowDots - 1, kListWidth, 1, kLineColour);
        // Slots count from 0 but are shown from 1: with first = 5, row 2 is slot 7, shown as 8 at
        // y + 32.
        const int slot = first + r;
        if (slots.empty() || slot < 0 || static_cast<size_t>(slot) >= slots.size())
            return;
        g_Fonts[kListFont].DrawTextF(target, x + 16, rowY, "%d", slot + 1);
        FormatSlotDate(slots[static_cast<size_t>(slot)], target, x + 64, rowY);
    }
}
