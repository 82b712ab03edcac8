// Draw batches of the Direct3D back end: queued solid rectangles and queued blits drawn in
// runs. Under DirectDraw every operation does nothing and draws happen at once. Drawing
// thread only.
#pragma once

#include "game/platform/BatchQueue.h"
#include "game/platform/SurfaceTypes.h"

void DDBeginRectBatch();
void DDFlushRectBatch();
void DDBeginBatch(int bSort);
// Gives a source a key base so its queued blits are drawn after all others.
void DDRegisterBatchSource(DDSURFACEDATA* lpSD);
int DDFlushBatch();

// Queueing by the drawing calls: false when the batch is closed (draw at once).
bool DDQueueRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD dwColor);
bool DDQueueBlit(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int sw, int sh, int flags);

// Test seam: a failing vertex-buffer creation for the runs of both batches.
void SetBatchBufferFailure(bool bFail);
// Runs drawn by the last flush of the blit batch, as (first record, count); for tests.
const std::vector<std::pair<int, int>>& LastBatchRuns();
