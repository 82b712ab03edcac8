// cListAllocator and cListArena: where the system's vectors keep their elements, and the chunks
// that hold the lists of many records read at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

struct cListChunk;

// Every block the lists ask for carries in front of it the chunk it lies in, or null for a block
// of its own from operator new. A block made inside a chunk is freed, like any other, by the
// list that holds it, from any thread: the chunk itself goes back to operator new when its last
// block is freed and its arena has moved past it.
void* AllocateListBlock(std::size_t bytes);
void FreeListBlock(void* block) noexcept;

// While one lives on a thread, the blocks of up to a sixteenth of its chunk that lists of that
// thread ask for are cut from chunks of `chunkBytes` bytes made with operator new, one after the
// other, instead of one allocation each: a loader that reads many small lists at once (a stage's
// layers) opens one around the reading, sized from what the file still holds. Arenas nest: the
// innermost serves. What was cut stays valid after the arena ends, as long as its list keeps it;
// a chunk's memory returns only when all of its blocks are freed, so an arena suits lists made
// together that are mostly freed together. A chunk of the arena's size whose blocks are all freed
// on the arena's thread while it serves (the lists of a stage being replaced by the one being
// read) is kept by the arena and cut again, instead of going back to the system and being made
// and touched anew; what it still keeps goes back when it ends.
class cListArena {
public:
    // The smallest and largest chunk an arena makes, whatever it is asked for.
    static constexpr std::size_t kMinChunkBytes = 4 * 1024;
    static constexpr std::size_t kMaxChunkBytes = 4 * 1024 * 1024;

    explicit cListArena(std::size_t chunkBytes);
    ~cListArena();
    cListArena(const cListArena&) = delete;
    cListArena& operator=(const cListArena&) = delete;

    // The arena serving this thread, or null.
    static cListArena* Current();
    // Chunks made by any arena and not yet returned to operator new (for checks and measures).
    static std::size_t LiveChunks();
    // A block of `bytes` cut from the current chunk (or a new one), or null when it is too large
    // for the arena.
    void* Allocate(std::size_t bytes);

private:
    // Leaves the current chunk to its blocks: it is freed now when none is left.
    void CloseChunk();
    bool OpenChunk();
    // Takes a chunk whose blocks were all freed, to cut it again; false when it is not of this
    // arena's size or the arena is ending.
    bool Keep(cListChunk* chunk);

    friend void FreeListBlock(void* block) noexcept;

    cListArena* m_pOuter;
    std::size_t m_nChunkBytes;
    cListChunk* m_pChunk = nullptr;
    char* m_pNext = nullptr;
    char* m_pEnd = nullptr;
    int64_t m_nCut = 0;  // blocks cut from the current chunk
    cListChunk* m_pSpare = nullptr;  // kept chunks, linked through their headers
    bool m_bEnding = false;
    bool m_bSole = false;  // its thread holds the sole-thread slot of the arenas
};

// The allocator of cCheckedVector (base/CheckedVector.h): stateless, any instance frees what
// any other gave.
template <typename T>
struct cListAllocator {
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    cListAllocator() = default;
    template <typename U>
    cListAllocator(const cListAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "list blocks are aligned as operator new's");
        if (count > static_cast<std::size_t>(-1) / 2 / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateListBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { FreeListBlock(block); }

    template <typename U>
    bool operator==(const cListAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const cListAllocator<U>&) const noexcept
    {
        return false;
    }
};
