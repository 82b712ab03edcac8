// cListArena and the list blocks: a header in front of each block, chunks counted by their blocks.
#include "base/ListStorage.h"

#include "base/SoleThreadSlot.h"

#include <algorithm>
#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KIT_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define KIT_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#else
#define KIT_POISON(address, bytes) ((void)(address), (void)(bytes))
#define KIT_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

// A chunk counts the blocks cut from it that are not yet freed. While its arena still cuts from
// it, it also holds kFilling, far above any count of blocks, so that frees during the filling
// never bring it to zero; the arena trades that for the blocks it cut when it moves on (one
// atomic step, not one per block).
struct cListChunk {
    std::atomic<int64_t> m_nLive;
    std::size_t m_nBytes;
    cListChunk* m_pNextSpare = nullptr;  // while its arena keeps it
};

namespace {

constexpr std::size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr int64_t kFilling = int64_t(1) << 60;

struct alignas(kAlign) BlockHeader {
    cListChunk* m_pChunk;  // the chunk the block lies in, or null
    std::size_t m_nBytes;  // as asked
};
static_assert(sizeof(BlockHeader) == kAlign, "a block's header keeps the block aligned");

std::size_t Rounded(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

thread_local cListArena* t_pArena = nullptr;
// Arenas open on any thread: while there are none, a block is made without looking up the
// thread's arena (thread-local storage is a call per access on some targets).
std::atomic<int> g_nOpenArenas{0};
// The innermost arena of the thread holding the slot (claimed by its outermost arena): a list
// block made there finds it without a thread-local lookup.
cSoleThreadSlot g_SoleArenaThread;
cListArena* g_pSoleArena = nullptr;
std::atomic<std::size_t> g_nLiveChunks{0};

void FreeChunk(cListChunk* chunk)
{
    KIT_UNPOISON(chunk, chunk->m_nBytes);
    chunk->~cListChunk();
    ::operator delete(static_cast<void*>(chunk));
    g_nLiveChunks.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace

void* AllocateListBlock(std::size_t bytes)
{
    if (g_nOpenArenas.load(std::memory_order_relaxed) != 0)
        if (cListArena* arena = g_SoleArenaThread.Mine() ? g_pSoleArena : t_pArena)
            if (void* block = arena->Allocate(bytes))
                return block;
    auto* header = static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + bytes));
    header->m_pChunk = nullptr;
    header->m_nBytes = bytes;
    return header + 1;
}

void FreeListBlock(void* block) noexcept
{
    if (!block)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    cListChunk* chunk = header->m_pChunk;
    if (!chunk) {
        ::operator delete(static_cast<void*>(header));
        return;
    }
    KIT_POISON(block, header->m_nBytes);
    if (chunk->m_nLive.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    cListArena* arena = g_nOpenArenas.load(std::memory_order_relaxed) != 0 ? t_pArena : nullptr;
    if (!arena || !arena->Keep(chunk))
        FreeChunk(chunk);
}

cListArena::cListArena(std::size_t chunkBytes)
    : m_pOuter(t_pArena), m_nChunkBytes(Rounded(std::max(kMinChunkBytes, std::min(chunkBytes, kMaxChunkBytes))))
{
    t_pArena = this;
    g_nOpenArenas.fetch_add(1, std::memory_order_relaxed);
    m_bSole = g_SoleArenaThread.Mine() || (!m_pOuter && g_SoleArenaThread.Claim());
    if (m_bSole)
        g_pSoleArena = this;
}

cListArena::~cListArena()
{
    m_bEnding = true;
    CloseChunk();
    while (cListChunk* chunk = m_pSpare) {
        m_pSpare = chunk->m_pNextSpare;
        FreeChunk(chunk);
    }
    t_pArena = m_pOuter;
    if (m_bSole) {
        g_pSoleArena = m_pOuter;
        if (!m_pOuter)
            g_SoleArenaThread.Release();
    }
    g_nOpenArenas.fetch_sub(1, std::memory_order_relaxed);
}

cListArena* cListArena::Current() { return t_pArena; }

std::size_t cListArena::LiveChunks() { return g_nLiveChunks.load(std::memory_order_relaxed); }

void* cListArena::Allocate(std::size_t bytes)
{
    if (bytes > m_nChunkBytes / 16)
        return nullptr;
    const std::size_t total = sizeof(BlockHeader) + Rounded(bytes);
    if (static_cast<std::size_t>(m_pEnd - m_pNext) < total && !OpenChunk())
        return nullptr;
    KIT_UNPOISON(m_pNext, total);
    auto* header = reinterpret_cast<BlockHeader*>(m_pNext);
    header->m_pChunk = m_pChunk;
    header->m_nBytes = bytes;
    m_pNext += total;
    ++m_nCut;
    return header + 1;
}

bool cListArena::Keep(cListChunk* chunk)
{
    if (m_bEnding || chunk->m_nBytes != m_nChunkBytes)
        return false;
    chunk->m_pNextSpare = m_pSpare;
    m_pSpare = chunk;
    KIT_POISON(chunk + 1, m_nChunkBytes - sizeof(cListChunk));
    return true;
}

bool cListArena::OpenChunk()
{
    CloseChunk();
    void* memory = m_pSpare;
    if (m_pSpare) {
        m_pSpare = static_cast<cListChunk*>(memory)->m_pNextSpare;
        static_cast<cListChunk*>(memory)->~cListChunk();
    } else {
        memory = ::operator new(m_nChunkBytes, std::nothrow);
        if (!memory)
            return false;
        g_nLiveChunks.fetch_add(1, std::memory_order_relaxed);
    }
    m_pChunk = new (memory) cListChunk{{kFilling}, m_nChunkBytes};
    m_pNext = static_cast<char*>(memory) + Rounded(sizeof(cListChunk));
    m_pEnd = static_cast<char*>(memory) + m_nChunkBytes;
    m_nCut = 0;
    KIT_POISON(m_pNext, static_cast<std::size_t>(m_pEnd - m_pNext));
    return true;
}

void cListArena::CloseChunk()
{
    cListChunk* chunk = m_pChunk;
    m_pChunk = nullptr;
    m_pNext = m_pEnd = nullptr;
    if (!chunk)
        return;
    const int64_t trade = m_nCut - kFilling;
    if (chunk->m_nLive.fetch_add(trade, std::memory_order_acq_rel) + trade == 0 && !Keep(chunk))
        FreeChunk(chunk);
}
