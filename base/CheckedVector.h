// cCheckedVector and cCheckedList: the containers of the whole system, with checked element access.
#pragma once

#include "base/CheckedAccess.h"
#include "base/ListStorage.h"

#include <cstddef>
#include <list>
#include <vector>

// A standard vector whose At() never reads outside: a bad index is reported (CheckedAccess.h)
// and the caller gets element 0, or this instance's own fallback element when the vector is empty.
// Its elements lie in list blocks (ListStorage.h), cut from an arena while one serves the thread.
template <typename T>
class cCheckedVector : public std::vector<T, cListAllocator<T>> {
public:
    using std::vector<T, cListAllocator<T>>::vector;

    T& At(int index)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < this->size())
            return (*this)[static_cast<std::size_t>(index)];
        ReportBadIndex('V', index, static_cast<int>(this->size()), static_cast<int>(sizeof(T)));
        return this->empty() ? Fallback() : this->front();
    }
    const T& At(int index) const { return const_cast<cCheckedVector*>(this)->At(index); }

    // Inserts before element index; an index at or past the end appends.
    void Insert(unsigned index, const T& value)
    {
        if (index >= this->size())
            this->push_back(value);
        else
            this->insert(this->begin() + index, value);
    }

    // Erases element index; gives 0 and changes nothing when there is no such element.
    int Erase(unsigned index)
    {
        if (index >= this->size())
            return 0;
        this->erase(this->begin() + index);
        return 1;
    }

    // Sizes to other's length (new elements default-constructed), then assigns element by element.
    cCheckedVector& Assign(const cCheckedVector& other)
    {
        this->resize(other.size());
        for (std::size_t i = 0; i < other.size(); ++i)
            (*this)[i] = other[i];
        return *this;
    }

    // Lengthens with copies of prototype or cuts the tail so that the vector has count elements.
    void Resize(unsigned count, const T& prototype) { this->resize(count, prototype); }

    int Fill(const T& value)
    {
        for (std::size_t i = 0; i < this->size(); ++i)
            At(static_cast<int>(i)) = value;
        return static_cast<int>(this->size());
    }

    // Element n without any check, for walks that start at a given record.
    T* IterAt(int n) { return this->data() + n; }

    // The element handed out after a failed access of an empty vector; one per instance type.
    static T& Fallback()
    {
        static T fallback{};
        return fallback;
    }
};

// A standard list with checked positional access; a bad index gives this instance's fallback.
template <typename T>
class cCheckedList : public std::list<T> {
public:
    using std::list<T>::list;

    T& At(int index)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < this->size()) {
            auto it = this->begin();
            for (int i = 0; i < index; ++i)
                ++it;
            return *it;
        }
        ReportBadIndex('L', index, static_cast<int>(this->size()), static_cast<int>(sizeof(T)));
        static T fallback{};
        return fallback;
    }

    cCheckedList& Assign(const cCheckedList& other)
    {
        this->resize(other.size());
        auto src = other.begin();
        for (auto& element : *this)
            element = *src++;
        return *this;
    }
};
