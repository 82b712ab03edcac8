// Erasing a pointer from the stage's faction lists and pointer vectors.
#pragma once

#include <algorithm>
#include <list>
#include <vector>

// Erases the first node that holds value and gives the position after it; the end, with nothing
// erased, when no node holds it.
template <typename T>
typename std::list<T*>::iterator ListEraseValue(std::list<T*>& list, const T* value)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == value)
            return list.erase(it);
    return list.end();
}

// Erases every element equal to value, keeping the order of the others; 1 when one was erased.
template <typename T>
int VectorEraseValue(std::vector<T*>& vector, const T* value)
{
    auto tail = std::remove(vector.begin(), vector.end(), value);
    if (tail == vector.end())
        return 0;
    vector.erase(tail, vector.end());
    return 1;
}
