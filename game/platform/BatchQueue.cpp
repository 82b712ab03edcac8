// Queue, sort order and run forming of the draw batches (pure).
#include "game/platform/BatchQueue.h"

#include <algorithm>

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
    m_vSources.push_back({lpSD, 100000 * static_cast<int>(m_vSources.size() + 1)});
}

void cBlitQueue::Append(BATCHBLIT record)
{
    int nBase = 0;
    if (m_bSort) {
        for (const BATCHSOURCE& source : m_vSources) {
            if (source.lpSD == record.lpSrc)
                nBase = source.nBase;
        }
    }
    record.nKey = m_nCounter + nBase;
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
    }
}

void cBlitQueue::Close()
{
    m_vRecords.clear();
    m_vSources.clear();
    m_nCounter = 0;
    m_bOpen = false;
}

bool SameBlitRun(const BATCHBLIT& a, const BATCHBLIT& b)
{
    return a.lpSrc == b.lpSrc && a.lpDst == b.lpDst && a.dwDrawColor == b.dwDrawColor && a.nFlags == b.nFlags &&
           a.dwColorOp == b.dwColorOp && a.dwAlphaOp == b.dwAlphaOp && a.dwReserved == b.dwReserved;
}

void WalkRuns(int nCount, const std::function<bool(int, int)>& same,
              const std::function<bool(int, int)>& draw)
{
    int i = 0;
    while (i < nCount) {
        int n = 1;
        while (i + n < nCount && same(i, i + n))
            ++n;
        i += draw(i, n) ? n : 1;
    }
}
