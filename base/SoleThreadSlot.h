// cSoleThreadSlot: per-thread state that one thread at a time reaches without thread-local storage,
// for the few values a loader asks for once per record.
#pragma once

#include <atomic>
#include <cstdint>

// A number no other running thread has, or 0 where thread-local storage is itself cheap. On 64-bit
// Windows this build's thread-local variables are emulated (each access a chain of library calls
// taking a lock); the address of the thread's own information block, which the gs register's
// block names at 0x30, tells threads apart in one read.
inline std::uintptr_t ThisThreadKey()
{
#if defined(_WIN32) && defined(__x86_64__)
    std::uintptr_t block = 0;
    __asm__("movq %%gs:0x30, %0" : "=r"(block));
    return block;
#else
    return 0;
#endif
}

// Held by one thread at a time: the thread that claims it may keep its state in a plain global
// beside it instead of in a thread-local variable, until it releases it. Every other thread keeps
// its own thread-local state as before. Where ThisThreadKey gives 0 no thread ever holds it.
class cSoleThreadSlot {
public:
    // Whether the calling thread holds the slot.
    bool Mine() const
    {
        const std::uintptr_t key = ThisThreadKey();
        return key != 0 && m_nHolder.load(std::memory_order_relaxed) == key;
    }
    // Takes the slot for the calling thread when no thread holds it.
    bool Claim()
    {
        std::uintptr_t none = 0;
        const std::uintptr_t key = ThisThreadKey();
        return key != 0 && m_nHolder.compare_exchange_strong(none, key, std::memory_order_acquire);
    }
    // By the holder only.
    void Release() { m_nHolder.store(0, std::memory_order_release); }

private:
    std::atomic<std::uintptr_t> m_nHolder{0};
};
