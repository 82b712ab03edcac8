// Queue, sort order and run forming of the draw batches (pure; the device drawing of the
// runs is in DrawBatch).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct DDSURFACEDATA;

// One queued blit, 64 bytes in the 32-bit program.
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
    void Begin(int bSort);
    bool IsOpen() const { return m_bOpen; }
    bool Sorts() const { return m_bSort; }
    // A new source gets the next base (100000, 200000, ...); a known one keeps its base.
    void Register(DDSURFACEDATA* lpSD);
    // Gives the record its key and appends it.
    void Append(BATCHBLIT record);
    // Moves the records into `records` in draw order (sorted by key when the batch sorts); what
    // `records` held is dropped and its room becomes the queue's, so a queue and the vector it
    // is flushed into stop allocating once both have grown to a frame's blits.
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

// Whether two queued blits can be drawn in one run.
bool SameBlitRun(const BATCHBLIT& a, const BATCHBLIT& b);

// Walks records forming runs of consecutive equal records (by `same`) and hands each run
// (first index, count) to `draw`. When `draw` fails the walk goes on at the run's second
// record, so that the rest is formed into runs again.
void WalkRuns(int nCount, const std::function<bool(int, int)>& same,
              const std::function<bool(int, int)>& draw);
