// cInlineVector: a checked vector that keeps its first N elements inside itself.
#pragma once

#include "base/CheckedAccess.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

// The interface of cCheckedVector (base/CheckedVector.h) for short lists held by records by the
// thousand: up to N elements live in the vector itself, so a record holding one makes no block
// of its own; a longer list moves to the heap and stays there until the vector is destroyed or
// swapped. Iterators are plain pointers. Unlike a standard vector, moving or swapping a vector
// whose elements are inside it moves the elements, so pointers to them do not follow.
template <typename T, std::size_t N>
class cInlineVector {
public:
    static_assert(N > 0, "an inline vector holds at least one element inside");

    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    cInlineVector() = default;
    explicit cInlineVector(size_type count) { resize(count); }
    cInlineVector(size_type count, const T& value) { assign(count, value); }
    cInlineVector(const cInlineVector& other) { AppendCopies(other.begin(), other.end()); }
    cInlineVector(cInlineVector&& other) noexcept { TakeFrom(other); }
    ~cInlineVector() { Release(); }

    cInlineVector& operator=(const cInlineVector& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    cInlineVector& operator=(cInlineVector&& other) noexcept
    {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }

    // Element by element: the elements kept are assigned, so their own storage is reused.
    template <typename Iterator>
    void assign(Iterator first, Iterator last)
    {
        const size_type count = static_cast<size_type>(std::distance(first, last));
        if (count > m_nCapacity) {
            clear();
            reserve(count);
        }
        size_type i = 0;
        for (; i < m_nSize && first != last; ++i, ++first)
            m_pData[i] = *first;
        if (i < m_nSize)
            erase(begin() + i, end());
        AppendCopies(first, last);
    }
    void assign(size_type count, const T& value)
    {
        const T copy(value);
        clear();
        reserve(count);
        while (m_nSize < count)
            ConstructBack(copy);
    }

    size_type size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    size_type capacity() const { return m_nCapacity; }
    T* data() { return m_pData; }
    const T* data() const { return m_pData; }
    iterator begin() { return m_pData; }
    iterator end() { return m_pData + m_nSize; }
    const_iterator begin() const { return m_pData; }
    const_iterator end() const { return m_pData + m_nSize; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    T& operator[](size_type index) { return m_pData[index]; }
    const T& operator[](size_type index) const { return m_pData[index]; }
    T& at(size_type index)
    {
        if (index >= m_nSize)
            throw std::out_of_range("cInlineVector::at");
        return m_pData[index];
    }
    const T& at(size_type index) const { return const_cast<cInlineVector*>(this)->at(index); }
    T& front() { return m_pData[0]; }
    const T& front() const { return m_pData[0]; }
    T& back() { return m_pData[m_nSize - 1]; }
    const T& back() const { return m_pData[m_nSize - 1]; }

    void reserve(size_type count)
    {
        if (count > m_nCapacity)
            MoveTo(count);
    }
    void clear()
    {
        std::destroy(begin(), end());
        m_nSize = 0;
    }
    void push_back(const T& value)
    {
        if (m_nSize < m_nCapacity)
            ConstructBack(value);
        else
            Grow(T(value));
    }
    void push_back(T&& value)
    {
        if (m_nSize < m_nCapacity)
            ConstructBack(std::move(value));
        else
            Grow(std::move(value));
    }
    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_nSize < m_nCapacity)
            ConstructBack(std::forward<Args>(args)...);
        else
            Grow(T(std::forward<Args>(args)...));
        return back();
    }
    void pop_back()
    {
        --m_nSize;
        m_pData[m_nSize].~T();
    }
    iterator insert(const_iterator position, const T& value)
    {
        const size_type index = static_cast<size_type>(position - begin());
        push_back(value);
        std::rotate(begin() + index, end() - 1, end());
        return begin() + index;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        iterator from = begin() + (first - begin());
        iterator to = begin() + (last - begin());
        if (from == to)
            return from;
        iterator kept = std::move(to, end(), from);
        std::destroy(kept, end());
        m_nSize = static_cast<size_type>(kept - begin());
        return from;
    }
    void resize(size_type count)
    {
        if (count <= m_nSize) {
            erase(begin() + count, end());
            return;
        }
        reserve(count);
        while (m_nSize < count)
            ConstructBack();
    }
    void resize(size_type count, const T& value)
    {
        if (count <= m_nSize) {
            erase(begin() + count, end());
            return;
        }
        const T copy(value);
        reserve(count);
        while (m_nSize < count)
            ConstructBack(copy);
    }
    void swap(cInlineVector& other) noexcept
    {
        cInlineVector held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

    // The checked forms of cCheckedVector, with the same meaning.
    T& At(int index)
    {
        if (index >= 0 && static_cast<size_type>(index) < m_nSize)
            return m_pData[index];
        ReportBadIndex('V', index, static_cast<int>(m_nSize), static_cast<int>(sizeof(T)));
        return empty() ? Fallback() : front();
    }
    const T& At(int index) const { return const_cast<cInlineVector*>(this)->At(index); }
    void Insert(unsigned index, const T& value)
    {
        if (index >= m_nSize)
            push_back(value);
        else
            insert(begin() + index, value);
    }
    int Erase(unsigned index)
    {
        if (index >= m_nSize)
            return 0;
        erase(begin() + index);
        return 1;
    }
    cInlineVector& Assign(const cInlineVector& other) { return *this = other; }
    void Resize(unsigned count, const T& prototype) { resize(count, prototype); }
    int Fill(const T& value)
    {
        std::fill(begin(), end(), value);
        return static_cast<int>(m_nSize);
    }
    T* IterAt(int n) { return m_pData + n; }
    static T& Fallback()
    {
        static T fallback{};
        return fallback;
    }

    friend bool operator==(const cInlineVector& a, const cInlineVector& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const cInlineVector& a, const cInlineVector& b) { return !(a == b); }

private:
    T* Inline() { return reinterpret_cast<T*>(m_aInline); }
    bool IsInline() const { return m_pData == reinterpret_cast<const T*>(m_aInline); }

    template <typename... Args>
    void ConstructBack(Args&&... args)
    {
        ::new (static_cast<void*>(m_pData + m_nSize)) T(std::forward<Args>(args)...);
        ++m_nSize;
    }
    template <typename Iterator>
    void AppendCopies(Iterator first, Iterator last)
    {
        const size_type count = static_cast<size_type>(std::distance(first, last));
        reserve(m_nSize + count);
        // Plain values from plain storage are copied at once, not one by one (a record's key
        // states are copied with every record made from a default).
        if constexpr (std::is_trivially_copyable<T>::value && std::is_pointer<Iterator>::value) {
            if (count != 0)
                std::memcpy(static_cast<void*>(m_pData + m_nSize), first, count * sizeof(T));
            m_nSize += static_cast<uint32_t>(count);
        } else {
            for (; first != last; ++first)
                ConstructBack(*first);
        }
    }
    // Appends when full: the storage doubles, the new element is made before the old ones move.
    void Grow(T&& value)
    {
        MoveTo(std::max<size_type>(2 * m_nCapacity, m_nSize + 1));
        ConstructBack(std::move(value));
    }
    // Moves the elements to a heap block of `capacity` elements.
    void MoveTo(size_type capacity)
    {
        T* block = static_cast<T*>(::operator new(capacity * sizeof(T)));
        std::uninitialized_move(begin(), end(), block);
        std::destroy(begin(), end());
        if (!IsInline())
            ::operator delete(m_pData);
        m_pData = block;
        m_nCapacity = static_cast<uint32_t>(capacity);
    }
    // The elements of `other`, which is left empty and inline.
    void TakeFrom(cInlineVector& other) noexcept
    {
        if (!other.IsInline()) {
            m_pData = other.m_pData;
            m_nSize = other.m_nSize;
            m_nCapacity = other.m_nCapacity;
            other.m_pData = other.Inline();
            other.m_nSize = 0;
            other.m_nCapacity = N;
            return;
        }
        std::uninitialized_move(other.begin(), other.end(), m_pData);
        m_nSize = other.m_nSize;
        other.clear();
    }
    // Destroys the elements and gives back a heap block: the vector is then empty and inline.
    void Release()
    {
        clear();
        if (!IsInline())
            ::operator delete(m_pData);
        m_pData = Inline();
        m_nCapacity = N;
    }

    alignas(T) unsigned char m_aInline[N * sizeof(T)];
    T* m_pData = Inline();
    uint32_t m_nSize = 0;
    uint32_t m_nCapacity = N;
};

template <typename T, std::size_t N>
void swap(cInlineVector<T, N>& a, cInlineVector<T, N>& b) noexcept
{
    a.swap(b);
}
