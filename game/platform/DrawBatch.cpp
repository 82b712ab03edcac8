// Draw batches: the queues and the walk over their runs; the live back end draws each run.
#include "game/platform/DrawBatch.h"

#include "game/platform/SurfaceBackEnd.h"

namespace {

// Collects rectangles and blits in two separate queues and hands them to the live back end in runs
// of neighbouring records that can be drawn together. A begin call opens a queue, the queueing
// calls add to it, and a flush draws and closes it. The blit queue can also be drawn midway and
// stay open, which keeps direct draws and pixel access in order with the blits already queued.
// There is one queue of each kind, so batches do not nest.
struct cRectBatch {
    bool bOpen = false;
    std::vector<BATCHRECT> vRecords;
};

cRectBatch g_rectBatch;
cBlitQueue g_blitBatch;
// The records of the batch being drawn; they trade their room with the queues at each flush.
std::vector<BATCHRECT> g_vDrawnRects;
std::vector<BATCHBLIT> g_vDrawnBlits;
std::vector<std::pair<int, int>> g_lastRuns;

// Draws the queued blits in draw order, run by run; the queue is left empty and open.
void DrawQueuedRuns()
{
    g_lastRuns.clear();
    std::vector<BATCHBLIT>& records = g_vDrawnBlits;
    g_blitBatch.TakeInDrawOrder(records);
    cSurfaceBackEnd& backEnd = SurfaceBackEnd();
    WalkRuns(static_cast<int>(records.size()), [&](int a, int b) { return SameBlitRun(records[a], records[b]); },
             [&](int first, int n) {
                 g_lastRuns.push_back({first, n});
                 return backEnd.DrawBlitRun(records, first, n);
             });
}

} // namespace

void DDBeginRectBatch()
{
    g_rectBatch.bOpen = true;
    g_rectBatch.vRecords.clear();
}

void DDFlushRectBatch()
{
    std::vector<BATCHRECT>& records = g_vDrawnRects;
    records.clear();
    // The swap empties the queue while both vectors keep their capacity for later batches. The
    // batch is closed before the back end draws, so nothing can join the records being walked.
    records.swap(g_rectBatch.vRecords);
    g_rectBatch.bOpen = false;
    cSurfaceBackEnd& backEnd = SurfaceBackEnd();
    WalkRuns(static_cast<int>(records.size()), [&](int a, int b) { return records[a].lpSD == records[b].lpSD; },
             [&](int first, int n) { return backEnd.DrawRectRun(records, first, n); });
}

void DDBeginBatch(int bSort)
{
    DDDrawQueued();
    g_blitBatch.Begin(bSort);
}

bool DDBeginCallBatch()
{
    // A sorted batch cannot be joined, as its order may differ from the call order. DDBeginBatch
    // then draws what it holds, and the one queue passes to this call.
    if (g_blitBatch.IsOpen() && !g_blitBatch.Sorts())
        return false;
    DDBeginBatch(0);
    return true;
}

void DDEndCallBatch(bool bOwn)
{
    if (bOwn)
        DDFlushBatch();
}

void DDRegisterBatchSource(DDSURFACEDATA* lpSD) { g_blitBatch.Register(lpSD); }

int DDFlushBatch()
{
    // Clearing the runs here means LastBatchRuns does not report an earlier drawing after an empty
    // flush.
    if (g_blitBatch.Records().empty()) {
        g_lastRuns.clear();
        g_blitBatch.Close();
        return 0;
    }
    DrawQueuedRuns();
    g_blitBatch.Close();
    return 1;
}

void DDDrawQueued()
{
    if (g_blitBatch.IsOpen() && !g_blitBatch.Records().empty())
        DrawQueuedRuns();
}

void DDDrawQueuedTouching(const DDSURFACEDATA* lpSD, bool bWrite)
{
    for (const BATCHBLIT& record : g_blitBatch.Records()) {
        // A pending draw into the surface matters to readers and writers alike; a pending read
        // matters only when the pixels are about to change. Returning at once is required, because
        // drawing empties the very list being walked.
        if (record.lpDst == lpSD || (bWrite && record.lpSrc == lpSD)) {
            DrawQueuedRuns();
            return;
        }
    }
}

bool DDQueueRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD dwColor)
{
    // A null source marks the record as a fill. With both batches closed this returns false, and
    // the caller draws the rectangle itself.
    if (!g_rectBatch.bOpen)
        return DDQueueBlit({0, lpSD, nullptr, x, y, w, h, 0, 0, 0, 0, 1, dwColor, 0, 0, 0});
    g_rectBatch.vRecords.push_back({lpSD, x, y, w, h, dwColor});
    return true;
}

bool DDQueueBlit(const BATCHBLIT& record)
{
    if (!g_blitBatch.IsOpen())
        return false;
    g_blitBatch.Append(record);
    return true;
}

const std::vector<std::pair<int, int>>& LastBatchRuns() { return g_lastRuns; }
