// Erasing a pointer from the stage's faction lists and pointer vectors, and the positional
// erase and insert of the stage's object lists (display objects, pictures).
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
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

// Erases the node at index; nothing for an index outside the list.
template <typename T>
void ListEraseAt(std::list<T>& list, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return;
    list.erase(std::next(list.begin(), index));
}

// A copy of value before the node at index; appended for an index at or past the end (and for
// a negative one).
template <typename T>
void ListInsertAt(std::list<T>& list, int index, const T& value)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        list.push_back(value);
        return;
    }
    list.insert(std::next(list.begin(), index), value);
}
