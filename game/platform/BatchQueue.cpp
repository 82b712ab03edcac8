// Queue, sort order and run forming of the draw batches (pure).
#include "game/platform/BatchQueue.h"

#include <algorithm>

// Collects blits while a batch is open and puts them in an order that lets many be drawn together.
// Begin opens the batch, Register and Append fill it, TakeInDrawOrder empties it and Close ends
// it. A sorting batch orders records by a key built from the source's base and a running count;
// any other batch goes through GatherRuns, which moves records earlier only where the picture
// cannot change. SameBlitRun decides what may share a run, and WalkRuns hands runs of neighbours
// to a drawing callback.
void cBlitQueue::Begin(int bSort)
{
    m_bOpen = true;
    m_bSort = bSort != 0;
    m_nCounter = 0;
    m_vRecords.clear();
    m_vSources.clear();
}

void cBlitQueue::Register(DDSURFACEDATA* lpSD)
{
    if (!m_bOpen || !m_bSort)
        return;
    for (const BATCHSOURCE& source : m_vSources) {
        if (source.lpSD == lpSD)
            return;
    }
    // Bases follow the order of registration. The counter runs over the whole batch, so the key
    // ranges of two sources stay apart as long as the batch holds no more than 100000 records.
    m_vSources.push_back({lpSD, 100000 * static_cast<int>(m_vSources.size() + 1)});
}

void cBlitQueue::Append(BATCHBLIT record)
{
    // A source that was not registered keeps base 0, so its records sort by count alone, ahead of
    // the registered sources.
    int nBase = 0;
    if (m_bSort) {
        for (const BATCHSOURCE& source : m_vSources) {
            if (source.lpSD == record.lpSrc)
                nBase = source.nBase;
        }
    }
    // The fifth record (counter 4) from the second registered source gets key 200004. Within one
    // source the keys rise with each call, so the order of calls survives std::sort, which is not
    // stable.
    record.nKey = m_nCounter + nBase;
    // SameBlitRun compares this field, so a value left in it by the caller would split runs.
    record.dwReserved = 0;
    m_vRecords.push_back(record);
    ++m_nCounter;
}

void cBlitQueue::TakeInDrawOrder(std::vector<BATCHBLIT>& records)
{
    records.clear();
    records.swap(m_vRecords);
    if (m_bSort) {
        std::sort(records.begin(), records.end(),
                  [](const BATCHBLIT& a, const BATCHBLIT& b) { return a.nKey < b.nKey; });
    } else {
        GatherRuns(records);
    }
}

void cBlitQueue::Close()
{
    m_vRecords.clear();
    m_vSources.clear();
    m_nCounter = 0;
    m_bOpen = false;
}

namespace {

// Beyond this many records a run that a record's rectangle meets is taken to hold one it draws
// over, so that gathering stays cheap for long runs.
constexpr size_t kMostRecordsCompared = 256;

bool Meets(const BATCHBLIT& a, const BATCHBLIT& b)
{
    // The comparisons are strict, so rectangles that merely touch do not meet: with x 0 and w 10
    // against x 10, the test 10 < 10 fails.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Holds(const std::vector<const DDSURFACEDATA*>& surfaces, const DDSURFACEDATA* lpSD)
{
    return lpSD && std::find(surfaces.begin(), surfaces.end(), lpSD) != surfaces.end();
}

// A run being gathered: its records, the rectangle around their destinations, the surfaces they
// draw into and read.
struct cGatheredRun {
    std::vector<int> records;
    BATCHBLIT around = {};
    std::vector<const DDSURFACEDATA*> targets, sources;

    void Clear()
    {
        records.clear();
        targets.clear();
        sources.clear();
    }

    void Add(int index, const BATCHBLIT& r)
    {
        if (records.empty()) {
            around = r;
        } else {
            // Both far edges are taken before around.x and around.y move, because they need the
            // old near edges. Adding x 0, w 5 to x 10, w 10 gives right 20, then x 0 and w 20.
            const int right = std::max(around.x + around.w, r.x + r.w), bottom = std::max(around.y + around.h, r.y + r.h);
            around.x = std::min(around.x, r.x);
            around.y = std::min(around.y, r.y);
            around.w = right - around.x;
            around.h = bottom - around.y;
        }
        records.push_back(index);
        if (!Holds(targets, r.lpDst))
            targets.push_back(r.lpDst);
        if (r.lpSrc && !Holds(sources, r.lpSrc))
            sources.push_back(r.lpSrc);
    }

    // Whether r, drawn after this run, must stay after it.
    bool Blocks(const std::vector<BATCHBLIT>& all, const BATCHBLIT& r) const
    {
        // Reading and writing one surface conflicts whatever the rectangles are. Holds is false
        // for null, so a fill's missing source never blocks.
        if (Holds(targets, r.lpSrc) || Holds(sources, r.lpDst))
            return true;
        // The surrounding rectangle can only be too large, so missing it proves that r misses
        // every record in the run.
        if (!Holds(targets, r.lpDst) || !Meets(around, r))
            return false;
        if (records.size() > kMostRecordsCompared)
            return true;
        for (int index : records)
            if (all[index].lpDst == r.lpDst && Meets(all[index], r))
                return true;
        return false;
    }
};

} // namespace

void GatherRuns(std::vector<BATCHBLIT>& records)
{
    // Kept from batch to batch, like the queue's own room (drawing thread only).
    static std::vector<cGatheredRun> runs;
    static std::vector<BATCHBLIT> gathered;
    // Entries from here on are left from earlier calls; they are cleared before use and keep their
    // allocated room.
    size_t used = 0;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const BATCHBLIT& r = records[i];
        int joined = -1;
        // Joining run k draws r ahead of every later run, so the walk goes from the newest run
        // back and stops at the first one that r must stay behind. The match is tested before
        // Blocks, since r is added after the run's own records and may overlap them.
        for (int k = static_cast<int>(used) - 1; k >= 0; --k) {
            if (SameBlitRun(records[runs[k].records.front()], r)) {
                joined = k;
                break;
            }
            if (r.nFlags == 0 || runs[k].Blocks(records, r))
                break;
        }
        if (joined < 0) {
            if (used == runs.size())
                runs.emplace_back();
            runs[used].Clear();
            joined = static_cast<int>(used++);
        }
        runs[joined].Add(i, r);
    }
    // As many runs as records means that each run holds one record in its old place, so nothing
    // needs to move.
    if (used == records.size())
        return;
    gathered.clear();
    for (size_t k = 0; k < used; ++k)
        for (int index : runs[k].records)
            gathered.push_back(records[index]);
    records.swap(gathered);
}

bool SameBlitRun(const BATCHBLIT& a, const BATCHBLIT& b)
{
    if (!a.lpSrc || !b.lpSrc)
        return !a.lpSrc && !b.lpSrc && a.lpDst == b.lpDst;
    return a.lpSrc == b.lpSrc && a.lpDst == b.lpDst && a.dwDrawColor == b.dwDrawColor && a.nFlags == b.nFlags &&
           a.dwColorOp == b.dwColorOp && a.dwAlphaOp == b.dwAlphaOp && a.dwReserved == b.dwReserved;
}

void WalkRuns(int nCount, const std::function<bool(int, int)>& same,
              const std::function<bool(int, int)>& draw)
{
    int i = 0;
    while (i < nCount) {
        int n = 1;
        // Each candidate is compared with the run's first record, not with its neighbour.
        while (i + n < nCount && same(i, i + n))
            ++n;
        // If drawing records 0 to 2 fails, the next try starts at record 1. A single record that
        // fails is passed over, so the walk always ends.
        i += draw(i, n) ? n : 1;
    }
}
