// Draw-batch keys, sort order and run forming.
#include "game/platform/BatchQueue.h"

#include <doctest/doctest.h>

#include <string>
#include <utility>

namespace {

DDSURFACEDATA* const A = reinterpret_cast<DDSURFACEDATA*>(0x1000);
DDSURFACEDATA* const B = reinterpret_cast<DDSURFACEDATA*>(0x2000);
DDSURFACEDATA* const C = reinterpret_cast<DDSURFACEDATA*>(0x3000);
DDSURFACEDATA* const Dst = reinterpret_cast<DDSURFACEDATA*>(0x4000);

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
    CHECK(closed.Records()[0].nKey == 0);
}

TEST_CASE("an unsorted batch keeps queue order; a change of any run field splits the run")
{
    cBlitQueue q;
    q.Begin(0);
    q.Append(Blit(A, 1));
    q.Append(Blit(B, 1));
    q.Append(Blit(A, 2));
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
    q.Append(other);
    std::vector<BATCHBLIT> order;
    q.TakeInDrawOrder(order);
    CHECK(order[1].lpSrc == B);
    CHECK(Runs(order) == std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}});
    q.Close();
    CHECK_FALSE(q.IsOpen());
    CHECK(q.Records().empty());
}

TEST_CASE("a failing run is retried from its second record")
{
    std::vector<std::pair<int, int>> tried;
    WalkRuns(4, [](int, int) { return true; },
             [&](int first, int n) { tried.push_back({first, n}); return false; });
    CHECK(tried == std::vector<std::pair<int, int>>{{0, 4}, {1, 3}, {2, 2}, {3, 1}});

    tried.clear();
    WalkRuns(4, [](int, int) { return true; },
             [&](int first, int n) { tried.push_back({first, n}); return first == 1; });
    CHECK(tried == std::vector<std::pair<int, int>>{{0, 4}, {1, 3}});

    tried.clear();
    WalkRuns(0, [](int, int) { return true; }, [&](int first, int n) { tried.push_back({first, n}); return true; });
    CHECK(tried.empty());
}

TEST_CASE("a queue and the vector it is flushed into trade their room instead of allocating each frame")
{
    cBlitQueue q;
    std::vector<BATCHBLIT> drawn;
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
    CHECK(q.Records().capacity() >= 100);
    CHECK(drawn.capacity() >= 100);
}
