// cDataStream: the buffer of one open data file, and the table that finds it by its FILE*.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

// Copies `bytes` bytes to `to` and gives the byte after them: the short values, runs, counts and
// strings that most records hold without a call, as two overlapping moves of fixed width (a
// library copy is a call into the C runtime, which on some targets costs more than the copy).
// Reading and writing both use it.
[[gnu::always_inline]] inline char* PutRaw(char* to, const void* from, std::size_t bytes)
{
    const char* source = static_cast<const char*>(from);
    if (bytes > 32) {
        std::memcpy(to, source, bytes);
    } else if (bytes > 16) {
        std::memcpy(to, source, 16);
        std::memcpy(to + bytes - 16, source + bytes - 16, 16);
    } else if (bytes >= 8) {
        std::memcpy(to, source, 8);
        std::memcpy(to + bytes - 8, source + bytes - 8, 8);
    } else if (bytes >= 4) {
        std::memcpy(to, source, 4);
        std::memcpy(to + bytes - 4, source + bytes - 4, 4);
    } else if (bytes >= 2) {
        std::memcpy(to, source, 2);
        std::memcpy(to + bytes - 2, source + bytes - 2, 2);
    } else if (bytes == 1) {
        *to = *source;
    }
    return to + bytes;
}

// A data file read or written through a buffer of its own: reading fills the buffer with large
// reads of the C library; writing collects the bytes and hands them to the file-system seam in
// large writes. The stream keeps its own read position (the C library's lies at the end of what
// it buffered). Used by one thread at a time, the one that opened the file.
class cDataStream {
public:
    // Bytes a stream buffers: large enough that the per-call costs of the C library and the seam
    // vanish, small enough for many open files.
    static constexpr size_t kBufferBytes = 256 * 1024;

    // A stream for reading a file of `size` bytes whose C library position is `position`.
    static std::unique_ptr<cDataStream> ForReading(FILE* file, uint64_t size, uint64_t position);
    static std::unique_ptr<cDataStream> ForWriting(FILE* file);

    cDataStream(const cDataStream&) = delete;
    cDataStream& operator=(const cDataStream&) = delete;
    ~cDataStream();

    // Reading. Bytes already in the buffer are copied without a call (inline wherever it is called).
    [[gnu::always_inline]] int Read(void* buffer, size_t size)
    {
        if (size > m_nEnd - m_nPos)
            return ReadAcross(buffer, size);
        std::memcpy(buffer, m_pBuffer.get() + m_nPos, size);
        m_nPos += size;
        return 1;
    }
    // The next `size` bytes without moving past them, or null when the buffer cannot hold them
    // all (a short file included).
    [[gnu::always_inline]] const void* Peek(size_t size)
    {
        if (size > m_nEnd - m_nPos && !TakeAcross(size, false))
            return nullptr;
        return m_pBuffer.get() + m_nPos;
    }
    void Skip(size_t size) { m_nPos += size; }
    // The bytes buffered from the read position on: a reader may walk them itself, then Skip them.
    const char* Here() const { return m_pBuffer.get() + m_nPos; }
    size_t Buffered() const { return m_nEnd - m_nPos; }
    const void* Take(size_t size)
    {
        if (size > m_nEnd - m_nPos)
            return TakeAcross(size, true);
        const char* bytes = m_pBuffer.get() + m_nPos;
        m_nPos += size;
        return bytes;
    }
    uint64_t BytesLeft() const
    {
        const uint64_t position = m_nBufferStart + m_nPos;
        return position < m_nSize ? m_nSize - position : 0;
    }
    int SeekTo(uint64_t position);
    uint64_t Size() const { return m_nSize; }

    // Writing: Push hands the collected bytes to the seam. Bytes that fit are collected without a
    // call (short ones without a library copy either).
    int Write(const void* data, size_t size)
    {
        if (m_bFailed || size > m_nCapacity - m_nEnd)
            return WriteAcross(data, size);
        PutRaw(m_pBuffer.get() + m_nEnd, data, size);
        m_nEnd += size;
        return 1;
    }
    // Room for `size` bytes in the buffer, or null (failed, or larger than the buffer).
    void* Put(size_t size)
    {
        if (m_bFailed || size > m_nCapacity - m_nEnd)
            return PutAcross(size);
        char* room = m_pBuffer.get() + m_nEnd;
        m_nEnd += size;
        return room;
    }
    int Push();
    bool Failed() const { return m_bFailed; }
    bool IsWriting() const { return m_bWriting; }

private:
    cDataStream(FILE* file, bool writing, size_t capacity);
    // Moves the unread bytes to the front and reads more behind them; false at the end of the file.
    bool Refill();
    // Read and Take (or Peek, not moving past them) for bytes that are not all in the buffer yet.
    int ReadAcross(void* buffer, size_t size);
    const void* TakeAcross(size_t size, bool move);
    // Write and Put for bytes that do not fit behind those collected.
    int WriteAcross(const void* data, size_t size);
    void* PutAcross(size_t size);

    FILE* m_pFile;
    bool m_bWriting;
    std::unique_ptr<char[]> m_pBuffer;
    size_t m_nCapacity;
    size_t m_nPos = 0;             // reading: next byte to give
    size_t m_nEnd = 0;             // reading: bytes buffered; writing: bytes collected
    uint64_t m_nBufferStart = 0;   // reading: file offset of m_pBuffer[0]
    uint64_t m_nSize = 0;          // reading: the file's size
    bool m_bFailed = false;        // writing: a write failed
};

// The table of open streams. Attach before the file is used and Detach before it is closed (a
// closed FILE*'s address may come back for another file). With every place taken a file gets
// no stream and is read and written through the C library directly. Any thread.
bool AttachStream(FILE* file, std::unique_ptr<cDataStream> stream);
// A place of the table: free (null), being taken, or holding the stream of the file in m_pKey.
struct cStreamPlace {
    std::atomic<FILE*> m_pKey{nullptr};
    cDataStream* m_pStream = nullptr;
};
constexpr int kStreamPlaces = 16;
extern cStreamPlace g_StreamPlaces[kStreamPlaces];

// StreamOf for a file that is not in the first place.
cDataStream* StreamOfOtherPlace(FILE* file);

// The stream of a file, or null for a file without one. The first place holds the one file open
// in the common case and is looked at without a call: records ask for it once per record. The
// last one found elsewhere by each thread is remembered until any stream is detached.
[[gnu::always_inline]] inline cDataStream* StreamOf(FILE* file)
{
    if (file && g_StreamPlaces[0].m_pKey.load(std::memory_order_acquire) == file)
        return g_StreamPlaces[0].m_pStream;
    return StreamOfOtherPlace(file);
}
// The stream of a file opened for reading (or writing), or null for any other file.
[[gnu::always_inline]] inline cDataStream* ReadingStreamOf(FILE* file)
{
    cDataStream* stream = StreamOf(file);
    return stream && !stream->IsWriting() ? stream : nullptr;
}
inline cDataStream* WritingStreamOf(FILE* file)
{
    cDataStream* stream = StreamOf(file);
    return stream && stream->IsWriting() ? stream : nullptr;
}
std::unique_ptr<cDataStream> DetachStream(FILE* file);
