// Prefetching of the blocks a walk over a layer's cells reads next.
#pragma once

#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"

#include <cstddef>

// A walk over a layer that reads every cell's lists (saving it) finds them in blocks of their own
// across the heap, and waits on memory far more than it computes. Called at each cell `index`, this
// asks memory early for the blocks of the next few cells, one level of lists deeper the closer a
// cell is, so that those waits overlap. It only reads: the lists stay as they are (never unshared
// or pinned), and nothing is changed.
void PrefetchCellsAhead(const cCheckedVector<cEdBlock>& layer, size_t index);
void PrefetchCellsAhead(const cCheckedVector<cEdChara>& layer, size_t index);
void PrefetchCellsAhead(const cCheckedVector<cEdItem>& layer, size_t index);
