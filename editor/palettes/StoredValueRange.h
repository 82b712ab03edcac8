// SetRangeTakingStored: the range a value edit gets from another control's choice (a kind), widened
// to take the value a shown record stores, so that showing an old record never changes it.
#pragma once

#include "common/ValueEdit.h"

#include <algorithm>

// The edit gets [minimum, maximum], widened to *stored when stored is given, and shows its text
// again within that range. Pass the stored value only while the record shown keeps the choice the
// range comes from: a choice the author changes gives the choice's own range, and the value shown
// is then clamped into it, which the author sees. UI thread only.
template <typename T>
void SetRangeTakingStored(CTRL_EDITVAL_CLASS<T>& edit, T minimum, T maximum, const T* stored)
{
    if (stored) {
        minimum = std::min(minimum, *stored);
        maximum = std::max(maximum, *stored);
    }
    edit.SetRange(minimum, maximum);
    edit.OnChange();
}
