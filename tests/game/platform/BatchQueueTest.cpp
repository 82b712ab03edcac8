// Draw-batch keys, sort order and run forming.
#include "game/platform/BatchQueue.h"

#include <doctest/doctest.h>

#include <string>
#include <utility>

namespace {

// Checks how queued blits get their sort keys, how TakeInDrawOrder arranges them and how WalkRuns
// splits the result into runs. Blit, At and Fill make the records, Runs turns a drawn order into
// (first, count) pairs, and Gathered shows what GatherRuns alone does to a list. The surfaces are
// made-up addresses, so the code under test may compare them but must not read through them. A
// queue is opened with Begin, filled with Append, emptied by TakeInDrawOrder and then closed or
// begun again.
DDSURFACEDATA* const A = reinterpret_cast<DDSURFACEDATA*>(0x1000);
DDSURFACEDATA* const B = reinterpret_cast<DDSURFACEDATA*>(0x2000);
DDSURFACEDATA* const C = reinterpret_cast<DDSURFACEDATA*>(0x3000);
DDSURFACEDATA* const Dst = reinterpret_cast<DDSURFACEDATA*>(0x4000);

// Width, height, y and flags stay zero, which is enough for tests of keys and run fields; overlap
// tests need the size that At adds.
BATCHBLIT Blit(DDSURFACEDATA* src, int x)
{
    BATCHBLIT b = {};
    b.lpDst = Dst;
    b.lpSrc = src;
    b.x = x;
    b.dwDrawColor = 0xFFFFFFFF;
    b.dwColorOp = 4;
    b.dwAlphaOp = 2;
    b.dwReserved = 77; // the queue clears it
    return b;
}

std::vector<std::pair<int, int>> Runs(const std::vector<BATCHBLIT>& records)
{
    std::vector<std::pair<int, int>> runs;
    // Reporting every run as drawn makes WalkRuns step over it whole, so the pairs cover the
    // records without gaps: A, A, B, B gives {0, 2}, {2, 2}.
    WalkRuns(static_cast<int>(records.size()),
             [&](int a, int b) { return SameBlitRun(records[a], records[b]); },
             [&](int first, int n) { runs.push_back({first, n}); return true; });
    return runs;
}

} // namespace

TEST_CASE("a sorted batch draws registered sources after all others, each in queue order")
{
    cBlitQueue q;
    q.Begin(1);
    q.Register(B);
    q.Append(Blit(A, 1)); // A1
    q.Append(Blit(B, 1)); // B1
    q.Append(Blit(A, 2)); // A2
    q.Append(Blit(B, 2)); // B2
    const std::vector<BATCHBLIT>& queued = q.Records();
    // A key is the source's base plus a counter shared by all sources. B, registered first, has
    // base 100000 and A has 0, so the counts 0 to 3 give A the keys 0 and 2 and B 100001 and
    // 100003.
    CHECK(queued[0].nKey == 0);
    CHECK(queued[1].nKey == 100001);
    CHECK(queued[2].nKey == 2);
    CHECK(queued[3].nKey == 100003);
    CHECK(queued[0].dwReserved == 0);

    std::vector<BATCHBLIT> order;
    q.TakeInDrawOrder(order);
    REQUIRE(order.size() == 4);
    CHECK((order[0].lpSrc == A && order[0].x == 1));
    CHECK((order[1].lpSrc == A && order[1].x == 2));
    CHECK((order[2].lpSrc == B && order[2].x == 1));
    CHECK((order[3].lpSrc == B && order[3].x == 2));
    CHECK(Runs(order) == std::vector<std::pair<int, int>>{{0, 2}, {2, 2}});
}

TEST_CASE("registration: bases in order, a second registration keeps the base, none without sorting")
{
    cBlitQueue q;
    q.Begin(1);
    q.Register(B);
    q.Register(C);
    q.Register(B);
    q.Append(Blit(C, 0));
    q.Append(Blit(B, 0));
    // C was the second source registered, hence 200000. A new base from the repeated Register(B)
    // would show in the next key.
    CHECK(q.Records()[0].nKey == 200000);
    CHECK(q.Records()[1].nKey == 100001);

    q.Begin(0); // starts afresh: sources and counter are dropped
    q.Register(B);
    q.Append(Blit(B, 0));
    CHECK(q.Records().size() == 1);
    CHECK(q.Records()[0].nKey == 0);

    cBlitQueue closed;
    closed.Register(B); // not open: nothing
    closed.Begin(1);
    closed.Append(Blit(B, 0));
    // This batch does sort, so a key of 0 instead of 100000 shows that the early registration left
    // nothing behind.
    CHECK(closed.Records()[0].nKey == 0);
}

TEST_CASE("an unsorted batch keeps queue order; a change of any run field splits the run")
{
    cBlitQueue q;
    q.Begin(0);
    q.Append(Blit(A, 1));
    q.Append(Blit(B, 1));
    q.Append(Blit(A, 2));
    // From here each record differs from the one before in something runs compare: draw colour,
    // then flags (with the colour back to 0xFFFFFFFF), then colour operation, then target.
    BATCHBLIT coloured = Blit(A, 3);
    coloured.dwDrawColor = 0x80FFFFFF;
    q.Append(coloured);
    BATCHBLIT keyed = Blit(A, 4);
    keyed.nFlags = 1;
    q.Append(keyed);
    BATCHBLIT op = keyed;
    op.dwColorOp = 3;
    q.Append(op);
    BATCHBLIT other = op;
    other.lpDst = C;
    q.Append(other);
    // Queued twice so that the list ends in a run of two; with single records only, a comparison
    // that never matched would pass as well.
    q.Append(other);
    std::vector<BATCHBLIT> order;
    q.TakeInDrawOrder(order);
    CHECK(order[1].lpSrc == B);
    CHECK(Runs(order) == std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}});
    q.Close();
    CHECK_FALSE(q.IsOpen());
    CHECK(q.Records().empty());
}

namespace {

// A keyed 8 × 8 blit from src at (x, y) onto dst; a fill (no source) of colour at (x, y) onto dst.
BATCHBLIT At(DDSURFACEDATA* src, int x, int y, DDSURFACEDATA* dst = Dst)
{
    BATCHBLIT b = Blit(src, x);
    b.y = y;
    // Blits 8 wide at x = 0, 10, 20 and 30 lie apart, while one at 14 covers 14 to 21 and overlaps
    // one at 10, which covers 10 to 17.
    b.w = b.h = 8;
    b.nFlags = 1;
    b.lpDst = dst;
    return b;
}

BATCHBLIT Fill(uint32_t colour, int x, int y, DDSURFACEDATA* dst = Dst)
{
    BATCHBLIT b = At(nullptr, x, y, dst);
    b.dwDrawColor = colour;
    return b;
}

// The records in the order gathered, each named by its place in the queue.
std::vector<int> Gathered(std::vector<BATCHBLIT> records)
{
    // The place is written before gathering and travels with the record as a label. The list is
    // taken by value, so the caller's records keep their keys.
    for (size_t i = 0; i < records.size(); ++i)
        records[i].nKey = static_cast<int>(i);
    GatherRuns(records);
    std::vector<int> order;
    for (const BATCHBLIT& r : records)
        order.push_back(r.nKey);
    return order;
}

} // namespace

TEST_CASE("gathering runs draws a record earlier only past records it does not depend on")
{
    // With flags 0 these are whole-rectangle blits. The second lies at 40, clear of B at 10, so an
    // overlap cannot be what keeps it in place.
    BATCHBLIT whole = At(A, 0, 0);
    whole.nFlags = 0;
    BATCHBLIT wholeAgain = whole;
    wholeAgain.x = 40;
    // A record in between holds a later one back if it covers the same place on the same target,
    // draws into the surface the later one reads, or reads the surface the later one draws into.
    // Only the records passed count: A at 4 overlaps the A at 0 but stays behind it, so being
    // clear of B at 20 is enough and the order is 0, 2, 1.
    const struct {
        const char* what;
        std::vector<BATCHBLIT> records;
        std::vector<int> order;
    } cases[] = {
        {"apart: each source's blits in one run", {At(A, 0, 0), At(B, 10, 0), At(A, 20, 0), At(B, 30, 0)}, {0, 2, 1, 3}},
        {"a blit over the one between stays after it", {At(A, 0, 0), At(B, 10, 0), At(A, 14, 4)}, {0, 1, 2}},
        {"over a record further back only: it still joins", {At(A, 0, 0), At(B, 20, 0), At(A, 4, 0)}, {0, 2, 1}},
        {"the same place on another target is no obstacle", {At(A, 0, 0), At(B, 10, 0, C), At(A, 10, 0)}, {0, 2, 1}},
        {"reading the surface drawn into between", {At(C, 0, 0), At(B, 10, 0, C), At(C, 20, 0)}, {0, 1, 2}},
        {"drawing into a surface read between", {At(A, 0, 0, C), At(C, 10, 0), At(A, 20, 0, C)}, {0, 1, 2}},
        {"a whole-rectangle blit joins only the run before it", {whole, At(B, 10, 0), wholeAgain}, {0, 1, 2}},
        {"fills of any colour on one target are one run",
         {Fill(0xFF102030, 0, 0), At(A, 10, 0), Fill(0x80405060, 20, 0)}, {0, 2, 1}},
        {"fills on two targets are two runs", {Fill(0xFF102030, 0, 0), At(A, 10, 0), Fill(0xFF102030, 20, 0, C)},
         {0, 1, 2}},
        {"a fill over the blit between stays after it", {Fill(0xFF102030, 0, 0), At(A, 10, 0), Fill(0xFF000000, 12, 2)},
         {0, 1, 2}},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.what));
        CHECK(Gathered(c.records) == c.order);
    }
}

TEST_CASE("an unsorted batch is drawn in gathered runs; a sorted one by its keys alone")
{
    cBlitQueue q;
    q.Begin(0);
    // Sources alternate and nothing overlaps, so gathering can put A at 0, 20, 40 before B at 10,
    // 30, 50.
    for (int i = 0; i < 6; ++i)
        q.Append(At(i % 2 ? B : A, 10 * i, 0));
    std::vector<BATCHBLIT> order;
    q.TakeInDrawOrder(order);
    CHECK(Runs(order) == std::vector<std::pair<int, int>>{{0, 3}, {3, 3}});
    q.Begin(1);
    for (int i = 0; i < 6; ++i)
        q.Append(At(i % 2 ? B : A, 10 * i, 0));
    q.TakeInDrawOrder(order);
    // No source is registered, so the keys follow queue order and the sources keep alternating:
    // six runs of one, where gathering would have made two.
    CHECK(Runs(order).size() == 6u);
}

TEST_CASE("a failing run is retried from its second record")
{
    std::vector<std::pair<int, int>> tried;
    WalkRuns(4, [](int, int) { return true; },
             [&](int first, int n) { tried.push_back({first, n}); return false; });
    // A failure gives up only the first record of the run, so the walk still ends when every run
    // fails, here after four tries.
    CHECK(tried == std::vector<std::pair<int, int>>{{0, 4}, {1, 3}, {2, 2}, {3, 1}});

    tried.clear();
    WalkRuns(4, [](int, int) { return true; },
             [&](int first, int n) { tried.push_back({first, n}); return first == 1; });
    // The run of three from record 1 succeeds and is passed whole, so {2, 2} and {3, 1} are not
    // tried.
    CHECK(tried == std::vector<std::pair<int, int>>{{0, 4}, {1, 3}});

    tried.clear();
    WalkRuns(0, [](int, int) { return true; }, [&](int first, int n) { tried.push_back({first, n}); return true; });
    CHECK(tried.empty());
}

TEST_CASE("a queue and the vector it is flushed into trade their room instead of allocating each frame")
{
    cBlitQueue q;
    std::vector<BATCHBLIT> drawn;
    // Two frames are needed: the first take leaves the queue with the vector's empty room, and the
    // second hands it the room grown in the first.
    for (int frame = 0; frame < 2; ++frame) {
        q.Begin(0);
        for (int i = 0; i < 100; ++i)
            q.Append(Blit(A, i));
        q.TakeInDrawOrder(drawn);
        q.Close();
    }
    REQUIRE(drawn.size() == 100);
    CHECK(drawn[99].x == 99);
    // Both have grown to a frame's blits: the next frame appends into room already there.
    q.Begin(0);
    // This holds only if Close and Begin empty the queue without giving up its capacity.
    CHECK(q.Records().capacity() >= 100);
    CHECK(drawn.capacity() >= 100);
}
