// Queue, sort order and run forming of the draw batches (pure; the device drawing of the
// runs is in DrawBatch).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct DDSURFACEDATA;

// One queued blit, 64 bytes in the 32-bit program; without a source (lpSrc null), a fill of its
// rectangle with dwDrawColor.
struct BATCHBLIT {
    int nKey;
    DDSURFACEDATA* lpDst;
    DDSURFACEDATA* lpSrc;
    int x, y, w, h;
    int sx, sy, sw, sh;
    int nFlags;
    uint32_t dwDrawColor;
    uint32_t dwColorOp;
    uint32_t dwAlphaOp;
    uint32_t dwReserved;
};

struct BATCHRECT {
    DDSURFACEDATA* lpSD;
    int x, y, w, h;
    uint32_t dwColor;
};

struct BATCHSOURCE {
    DDSURFACEDATA* lpSD;
    int nBase;
};

// The blit batch's queue: keys, registered sources and the draw order.
class cBlitQueue {
public:
    // Empties the queue and opens it; records still queued are dropped, so the caller draws an
    // open queue first (DDBeginBatch).
    void Begin(int bSort);
    bool IsOpen() const { return m_bOpen; }
    bool Sorts() const { return m_bSort; }
    // A new source gets the next base (100000, 200000, ...); a known one keeps its base.
    void Register(DDSURFACEDATA* lpSD);
    // Gives the record its key and appends it.
    void Append(BATCHBLIT record);
    // Moves the records into `records` in draw order (sorted by key when the batch sorts, else
    // gathered into runs as GatherRuns does); what `records` held is dropped and its room becomes
    // the queue's, so a queue and the vector it is flushed into stop allocating once both have
    // grown to a frame's blits.
    void TakeInDrawOrder(std::vector<BATCHBLIT>& records);
    void Close();

    const std::vector<BATCHBLIT>& Records() const { return m_vRecords; }

private:
    bool m_bOpen = false;
    bool m_bSort = false;
    int m_nCounter = 0;
    std::vector<BATCHBLIT> m_vRecords;
    std::vector<BATCHSOURCE> m_vSources;
};

// Gathers the records of an unsorted batch into runs: each record is drawn earlier, with the last
// run before it that it can be drawn with (SameBlitRun), when it does not depend on the records in
// between: it draws into none of their dots, reads no surface they draw into and draws into none
// they read. The picture drawn stays the same; the runs become fewer. A whole-rectangle blit
// (flags 0), which may clear its rectangle first, joins only the run right before it.
void GatherRuns(std::vector<BATCHBLIT>& records);

// Whether two queued records can be drawn in one run: blits of one source, target, colour, flags
// and operations; fills of one target (each fill's colour goes with its own quad).
bool SameBlitRun(const BATCHBLIT& a, const BATCHBLIT& b);

// Walks records forming runs of consecutive equal records (by `same`) and hands each run
// (first index, count) to `draw`. When `draw` fails the walk goes on at the run's second
// record, so that the rest is formed into runs again.
void WalkRuns(int nCount, const std::function<bool(int, int)>& same,
              const std::function<bool(int, int)>& draw);
