// cSharedVector: a list inside a record that shares its elements with its copies until one of
// them changes, so that copying the layers of a stage costs a count per list, not a walk.
#pragma once

#include "base/CheckedVector.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>

// Behaves as the cCheckedVector it holds, with one promise kept exactly as a std::vector keeps
// it: a reference, pointer or iterator to an element stays valid as long as it would in a
// std::vector, and what is written through it reaches this list only.
//
// The rule that keeps it: giving out a way to change elements (non-const operator[], At, front,
// back, begin, end, data, IterAt, the iterator forms of insert and erase, emplace_back, or a
// conversion to cCheckedVector&) pins the elements to this list for good. Pinned elements are
// never shared: copying from a pinned list copies its elements, and assigning to one assigns
// element by element as a std::vector does. Reading through const access never pins, and
// changes that give nothing out (push_back, resize, clear …) only unshare. The records that own
// such lists change them through Edit(), which unshares without pinning: the caller keeps no
// reference past its own call.
//
// An empty list holds nothing. Copies may be read and copied on different threads at once; one
// list is used by one thread at a time, as a std::vector is.
template <typename T>
class cSharedVector {
public:
    using Items = cCheckedVector<T>;
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename Items::iterator;
    using const_iterator = typename Items::const_iterator;

    cSharedVector() = default;
    cSharedVector(const cSharedVector& source) : m_spBody(source.Shareable()) {}
    cSharedVector(cSharedVector&& source) noexcept = default;
    cSharedVector(Items items) { Take(std::move(items)); }
    cSharedVector(std::initializer_list<T> items) { Take(Items(items)); }
    explicit cSharedVector(size_type count) { Take(Items(count)); }
    cSharedVector(size_type count, const T& value) { Take(Items(count, value)); }
    template <typename InputIt, typename = decltype(*std::declval<InputIt>())>
    cSharedVector(InputIt first, InputIt last)
    {
        Take(Items(first, last));
    }

    cSharedVector& operator=(const cSharedVector& source)
    {
        if (this == &source || m_spBody == source.m_spBody)
            return *this;
        if (IsPinned())
            m_spBody->m_vItems = source.View();
        else
            m_spBody = source.Shareable();
        return *this;
    }
    cSharedVector& operator=(cSharedVector&& source) noexcept = default;
    cSharedVector& operator=(const Items& items)
    {
        if (IsPinned())
            m_spBody->m_vItems = items;
        else
            *this = cSharedVector(items);
        return *this;
    }
    cSharedVector& operator=(std::initializer_list<T> items) { return *this = cSharedVector(items); }

    // Reading: never pins.
    const Items& View() const { return m_spBody ? m_spBody->m_vItems : Empty(); }
    operator const Items&() const { return View(); }
    size_type size() const { return View().size(); }
    bool empty() const { return View().empty(); }
    size_type capacity() const { return View().capacity(); }
    // Whether another list holds the same elements (a change through Edit would copy them).
    bool IsShared() const { return m_spBody && m_spBody.use_count() > 1; }
    const T& operator[](size_type index) const { return View()[index]; }
    const T& At(int index) const { return View().At(index); }
    const T& front() const { return View().front(); }
    const T& back() const { return View().back(); }
    const T* data() const { return View().data(); }
    const_iterator begin() const { return View().begin(); }
    const_iterator end() const { return View().end(); }
    const_iterator cbegin() const { return View().begin(); }
    const_iterator cend() const { return View().end(); }

    // The elements, unshared, for the owning record's own use within one call (see above).
    Items& Edit()
    {
        if (!m_spBody)
            m_spBody = MakeBody();
        else if (m_spBody.use_count() > 1)
            m_spBody = MakeBody(m_spBody->m_vItems);
        return m_spBody->m_vItems;
    }
    // The elements when this list alone holds them and none is pinned, else null: for the owning
    // record's own use within one call, as Edit, without making or copying anything.
    Items* Sole()
    {
        return m_spBody && m_spBody.use_count() == 1 && !m_spBody->m_bPinned ? &m_spBody->m_vItems : nullptr;
    }
    // The elements, unshared and pinned: for anyone.
    Items& Pinned()
    {
        Items& items = Edit();
        m_spBody->m_bPinned = true;
        return items;
    }
    operator Items&() { return Pinned(); }

    // Access that can change elements: pins.
    T& operator[](size_type index) { return Pinned()[index]; }
    T& At(int index) { return Pinned().At(index); }
    T& front() { return Pinned().front(); }
    T& back() { return Pinned().back(); }
    T* data() { return Pinned().data(); }
    T* IterAt(int n) { return Pinned().IterAt(n); }
    iterator begin() { return Pinned().begin(); }
    iterator end() { return Pinned().end(); }
    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        return Pinned().emplace_back(std::forward<Args>(args)...);
    }
    template <typename... Args>
    iterator insert(const_iterator position, Args&&... args)
    {
        const auto offset = position - View().begin();
        Items& items = Pinned();
        return items.insert(items.begin() + offset, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator position)
    {
        const auto offset = position - View().begin();
        Items& items = Pinned();
        return items.erase(items.begin() + offset);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        const auto from = first - View().begin();
        const auto to = last - View().begin();
        Items& items = Pinned();
        return items.erase(items.begin() + from, items.begin() + to);
    }

    // Changes that give nothing out: unshare only.
    void push_back(const T& value) { Edit().push_back(value); }
    void push_back(T&& value) { Edit().push_back(std::move(value)); }
    void pop_back() { Edit().pop_back(); }
    void clear()
    {
        if (IsPinned())
            m_spBody->m_vItems.clear();
        else
            m_spBody.reset();
    }
    void reserve(size_type count) { Edit().reserve(count); }
    void resize(size_type count) { Edit().resize(count); }
    void resize(size_type count, const T& value) { Edit().resize(count, value); }
    void assign(size_type count, const T& value) { Edit().assign(count, value); }
    template <typename InputIt, typename = decltype(*std::declval<InputIt>())>
    void assign(InputIt first, InputIt last)
    {
        Edit().assign(first, last);
    }
    void Insert(unsigned index, const T& value) { Edit().Insert(index, value); }
    int Erase(unsigned index) { return index < size() ? Edit().Erase(index) : 0; }
    void Resize(unsigned count, const T& prototype) { Edit().Resize(count, prototype); }
    int Fill(const T& value) { return Edit().Fill(value); }
    // Takes the elements of `items` in place of its own, as a std::vector's move assignment does:
    // a pinned list keeps its place, an empty one holds nothing.
    void Adopt(Items&& items)
    {
        if (IsPinned()) {
            m_spBody->m_vItems = std::move(items);
            return;
        }
        m_spBody.reset();
        Take(std::move(items));
    }
    cSharedVector& Assign(const cSharedVector& other)
    {
        if (IsPinned())
            m_spBody->m_vItems.Assign(other.View());
        else
            *this = other;
        return *this;
    }
    void swap(cSharedVector& other) noexcept { m_spBody.swap(other.m_spBody); }

    friend bool operator==(const cSharedVector& a, const cSharedVector& b) { return a.View() == b.View(); }
    friend bool operator!=(const cSharedVector& a, const cSharedVector& b) { return !(a == b); }

private:
    struct Body {
        Body() = default;
        explicit Body(const Items& items) : m_vItems(items) {}
        explicit Body(Items&& items) : m_vItems(std::move(items)) {}
        Items m_vItems;
        bool m_bPinned = false;
    };

    // A body and its count in one list block (base/ListStorage.h), beside its elements.
    template <typename... Args>
    static std::shared_ptr<Body> MakeBody(Args&&... args)
    {
        return std::allocate_shared<Body>(cListAllocator<Body>(), std::forward<Args>(args)...);
    }

    static const Items& Empty()
    {
        static const Items empty;
        return empty;
    }

    bool IsPinned() const { return m_spBody && m_spBody->m_bPinned; }

    // What a copy of this list holds: the same body, or a body of its own when this one is pinned.
    std::shared_ptr<Body> Shareable() const
    {
        if (!IsPinned())
            return m_spBody;
        return MakeBody(m_spBody->m_vItems);
    }

    void Take(Items&& items)
    {
        if (!items.empty())
            m_spBody = MakeBody(std::move(items));
    }

    std::shared_ptr<Body> m_spBody;
};
