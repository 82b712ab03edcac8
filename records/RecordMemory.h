// HeldBytes: the memory a copy of a placed record holds, for sizing copies of whole layers.
#pragma once

#include "base/CheckedVector.h"
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"

#include <cstdint>

// Bytes of the record itself and of everything a deep copy of it allocates (its texts, lists,
// flows and commands). An estimate: allocator overheads are not counted.
uint64_t HeldBytes(const cEdBlock& block);
uint64_t HeldBytes(const cEdChara& chara);
uint64_t HeldBytes(const cEdItem& item);

// Bytes a copy of `cells` cells of the layer holds: its first `cells` records, and a default
// record for each cell past its end.
template <typename T>
uint64_t LayerHeldBytes(const cCheckedVector<T>& layer, uint64_t cells)
{
    uint64_t bytes = 0;
    uint64_t counted = 0;
    for (const T& record : layer) {
        if (counted == cells)
            break;
        bytes += HeldBytes(record);
        ++counted;
    }
    return bytes + (cells - counted) * sizeof(T);
}
