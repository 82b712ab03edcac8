// Equality of two lists of records, element by element, for records that hold record lists.
#pragma once

#include "records/SerialRecord.h"

// 1 when both lists have the same length and every pair of elements is equal by the Equals that
// fits the element type (so nested lists are compared too).
template <typename Vector>
int RecordListEquals(Vector& a, Vector& b)
{
    if (a.size() != b.size())
        return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Equals(a[i], b[i]))
            return 0;
    return 1;
}

// The same for shared lists, read without unsharing them: Equals only reads its records.
template <typename T>
int RecordListEquals(cSharedVector<T>& a, cSharedVector<T>& b)
{
    return RecordListEquals(const_cast<cCheckedVector<T>&>(a.View()), const_cast<cCheckedVector<T>&>(b.View()));
}
