// The data-move dialog's range operations over a list of entry numbers: moves that land the range
// before the destination, no-op moves, copies, deletions, the selection after a list shrank, and
// the requests refused before anything changes.
#include "editor/palettes/DataMove.h"

#include "editor/palettes/PaletteEntryEdit.h"

#include <doctest/doctest.h>

#include <numeric>
#include <vector>

namespace {

// Each value equals its starting position, so a result list shows directly where every entry went.
std::vector<int> Ten()
{
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    return list;
}

} // namespace

TEST_CASE("a range moves before its destination, is copied in or deleted")
{
    // A request holds the first and last entry of the range, the destination and the operation.
    // The destination is an index in the unchanged list, and 10, one past the last entry, means
    // the end. A move to anywhere from the first entry to one past the last changes nothing: for
    // 2..3 these are 2, 3 and 4.
    const struct {
        const char* name;
        DataMoveRequest request;
        std::vector<int> want;
    } cases[] = {
        {"move 2..3 to 7", {2, 3, 7, DATAMOVE_MOVE}, {0, 1, 4, 5, 6, 2, 3, 7, 8, 9}},
        {"move 5..6 to 2", {5, 6, 2, DATAMOVE_MOVE}, {0, 1, 5, 6, 2, 3, 4, 7, 8, 9}},
        {"move 2..3 to 2", {2, 3, 2, DATAMOVE_MOVE}, Ten()},
        {"move 2..3 to 3", {2, 3, 3, DATAMOVE_MOVE}, Ten()},
        {"move 2..3 to 4", {2, 3, 4, DATAMOVE_MOVE}, Ten()},
        {"move 2..5 to 4", {2, 5, 4, DATAMOVE_MOVE}, Ten()},
        {"move 8..9 to the end", {8, 9, 10, DATAMOVE_MOVE}, Ten()},
        {"move 1..2 to the end", {1, 2, 10, DATAMOVE_MOVE}, {0, 3, 4, 5, 6, 7, 8, 9, 1, 2}},
        {"copy 1..2 to the end", {1, 2, 10, DATAMOVE_COPY_INSERT}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2}},
        {"copy 4..4 before 1", {4, 4, 1, DATAMOVE_COPY_INSERT}, {0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"delete 3..5", {3, 5, 1, DATAMOVE_DELETE}, {0, 1, 2, 6, 7, 8, 9}},
        {"delete 1..9", {1, 9, 1, DATAMOVE_DELETE}, {0}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        // A null refusal means the request may run. It is asked first, in the order a caller
        // needs, because ApplyDataMove is given requests that passed.
        REQUIRE(DataMoveRefusal(c.request, 10) == nullptr);
        std::vector<int> list = Ten();
        ApplyDataMove(list, c.request);
        CHECK(list == c.want);
    }
}

TEST_CASE("after a deletion a selection past the end becomes the last entry; others and none stay")
{
    // With 7 entries left the last is 6, so 8 is pulled back to it, while 6 itself is still valid.
    // The -1 for no selection must not be turned into an entry.
    CHECK(SelectionAfterDataMove(8, 7) == 6);
    CHECK(SelectionAfterDataMove(4, 7) == 4);
    CHECK(SelectionAfterDataMove(6, 7) == 6);
    CHECK(SelectionAfterDataMove(-1, 7) == -1);
}

TEST_CASE("a range outside the list or past the palette's limit is refused; one running backwards runs and changes nothing")
{
    // The count is a plain number here, so the limit can be tested without a long list. With two
    // places free, copying 1..2 just fits and 1..3 is one too many; a move adds nothing and is
    // allowed even in a full palette.
    const struct {
        const char* name;
        DataMoveRequest request;
        int count;
        bool refused;
    } cases[] = {
        {"from after to", {5, 3, 1, DATAMOVE_MOVE}, 10, false},
        {"from after to, deleting", {5, 3, 1, DATAMOVE_DELETE}, 10, false},
        {"a single entry leaves nothing to move", {1, 1, 1, DATAMOVE_DELETE}, 1, true},
        {"entry 0 in the range", {0, 3, 5, DATAMOVE_MOVE}, 10, true},
        {"past the last entry", {8, 10, 1, DATAMOVE_DELETE}, 10, true},
        {"before entry 0", {2, 3, 0, DATAMOVE_COPY_INSERT}, 10, true},
        {"past the end", {2, 3, 11, DATAMOVE_MOVE}, 10, true},
        {"a deletion ignores the destination", {2, 3, 0, DATAMOVE_DELETE}, 10, false},
        {"copies up to the limit", {1, 2, 1, DATAMOVE_COPY_INSERT}, kMaxPaletteEntries - 2, false},
        {"copies past the limit", {1, 3, 1, DATAMOVE_COPY_INSERT}, kMaxPaletteEntries - 2, true},
        {"a move at the limit", {1, 3, 9, DATAMOVE_MOVE}, kMaxPaletteEntries, false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        // Compares only whether there is a refusal, not its text.
        CHECK((DataMoveRefusal(c.request, c.count) != nullptr) == c.refused);
    }
}
