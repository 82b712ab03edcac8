// The range operations of the data-move dialog over a palette list: move a range before another
// entry, insert copies of it, or delete it; and the checks made before one runs. No window
// system calls; the same templates rearrange entry records and lists of entry numbers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// DataMoveOp, the position in the dialog's list of operations.
enum DataMoveOp { DATAMOVE_MOVE = 0, DATAMOVE_COPY_INSERT = 1, DATAMOVE_DELETE = 2 };

// The range from..to (both inclusive), the destination (the range lands before the entry that was
// there; the list's size appends) and the operation.
struct DataMoveRequest {
    int from = 1;
    int to = 1;
    int dest = 1;
    int op = DATAMOVE_MOVE;
};

// Why a request may not run on a list of count entries, as the message the dialog shows; null
// when it may. Entry 0 is never part of the range and nothing goes before it. A range running
// backwards (from after to) may run: it holds no entry and changes nothing.
const char* DataMoveRefusal(const DataMoveRequest& request, int count);

// Whether a move changes the order at all: a destination inside the range or right after it
// leaves everything where it is.
bool MoveChangesOrder(const DataMoveRequest& request);

// Runs a request that DataMoveRefusal accepted on any vector-like list (insert and erase by
// iterator). Copies are made of the range before anything changes.
template <typename List>
void ApplyDataMove(List& list, const DataMoveRequest& request)
{
    const std::ptrdiff_t from = request.from, n = request.to - request.from + 1;
    if (n <= 0 || from + n > std::ptrdiff_t(list.size()))
        return;
    std::vector<typename List::value_type> range(list.begin() + from, list.begin() + from + n);
    switch (request.op) {
    case DATAMOVE_MOVE: {
        if (!MoveChangesOrder(request))
            return;
        list.erase(list.begin() + from, list.begin() + from + n);
        const std::ptrdiff_t at = request.dest < request.from ? request.dest : request.dest - n;
        list.insert(list.begin() + at, range.begin(), range.end());
        break;
    }
    case DATAMOVE_COPY_INSERT: {
        const std::ptrdiff_t at = std::min<std::ptrdiff_t>(request.dest, std::ptrdiff_t(list.size()));
        list.insert(list.begin() + at, range.begin(), range.end());
        break;
    }
    case DATAMOVE_DELETE: list.erase(list.begin() + from, list.begin() + from + n); break;
    default: break;
    }
}

// The selected entry after a list shrank to size entries: a selection past the end becomes the
// last entry; no selection (-1) stays none.
int SelectionAfterDataMove(int selected, int size);
