// Draw batches: queued solid rectangles and queued blits drawn together in runs. Only the
// Direct3D back end queues: under the other back ends its drawing calls draw at once, so a batch
// stays empty and its operations change nothing. Drawing thread only.
#pragma once

#include "game/platform/BatchQueue.h"
#include "game/platform/SurfaceTypes.h"

#include <utility>
#include <vector>

void DDBeginRectBatch();
void DDFlushRectBatch();
// Opens a new blit batch; the blits a batch still open has queued are drawn first, so that a
// batch begun inside another (text drawn while the stage's batch is open) loses none of them.
void DDBeginBatch(int bSort);
// The blits of one drawing call (the strips of an effect) in one batch: when a batch that draws in
// the order of its calls is open (the stage's), they join it, where they can be drawn with the
// blits around them; else a batch of their own is opened, and DDEndCallBatch draws and closes it.
// True when the call opened its own.
bool DDBeginCallBatch();
void DDEndCallBatch(bool bOwn);
// Gives a source a key base so its queued blits are drawn after all others.
void DDRegisterBatchSource(DDSURFACEDATA* lpSD);
// 0 when nothing was queued; otherwise the result carries no information.
int DDFlushBatch();
// Draws the blits queued so far and leaves the batch open: a draw that cannot be queued, made
// while a batch is open, lands after them.
void DDDrawQueued();
// The same before lpSD's pixels are read (bWrite false) or written: only when a queued blit draws
// into it, or (written) reads it.
void DDDrawQueuedTouching(const DDSURFACEDATA* lpSD, bool bWrite);

// Queueing by the Direct3D drawing calls: false when the batch is closed (draw at once). A
// rectangle goes into the rectangle batch, or else into an open blit batch as a fill.
bool DDQueueRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD dwColor);
bool DDQueueBlit(const BATCHBLIT& record);

// Runs drawn by the last drawing of the blit batch's queue, as (first record, count); for tests.
const std::vector<std::pair<int, int>>& LastBatchRuns();
