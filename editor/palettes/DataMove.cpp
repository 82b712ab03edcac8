// The data-move dialog's range checks.
#include "editor/palettes/DataMove.h"

#include "editor/palettes/PaletteEntryEdit.h"

// Checks a request against the list size before it runs, and works out afterwards which entry
// stays selected.
const char* DataMoveRefusal(const DataMoveRequest& request, int count)
{
    if (count < 2)
        return "移動できるデータがありません！";
    if (request.from < 1 || request.to > count - 1)
        return "範囲がデータの外にあります！";
    if (request.op != DATAMOVE_DELETE && (request.dest < 1 || request.dest > count))
        return "移動先がデータの外にあります！";
    if (request.op == DATAMOVE_COPY_INSERT && !PaletteCanGrow(count, request.to - request.from + 1))
        return kPaletteFullMessage;
    return nullptr;
}

bool MoveChangesOrder(const DataMoveRequest& request)
{
    // For the range 3..5, destinations 3 to 6 change nothing; 2 or 7 moves it.
    return request.dest < request.from || request.dest > request.to + 1;
}

int SelectionAfterDataMove(int selected, int size)
{
    if (selected < 0)
        return selected;
    return selected < size ? selected : size - 1;
}
