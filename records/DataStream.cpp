// cDataStream: buffered reading and writing of one data file, and the table of open streams.
#include "records/DataStream.h"

#include "common/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// Files open at once with a stream of their own; more get none and still work.
cStreamPlace g_StreamPlaces[kStreamPlaces];

namespace {

FILE* const kTaking = reinterpret_cast<FILE*>(&g_StreamPlaces);

// Counts detached streams: a thread's remembered stream is good while the count is unchanged,
// since a stream is freed only after it is detached.
std::atomic<uint64_t> g_nDetached{0};

// The stream a thread found last, so that the many small reads of one file skip the table.
struct FoundStream {
    FILE* m_pFile = nullptr;
    cDataStream* m_pStream = nullptr;
    uint64_t m_nDetached = 0;
};
thread_local FoundStream t_LastFound;

// The largest buffer a stream of this thread gave back, for the next stream: a project load reads
// many files one after another, and a fresh buffer costs the system a new block each time.
struct SpareBuffer {
    std::unique_ptr<char[]> m_pBytes;
    size_t m_nBytes = 0;
};
thread_local SpareBuffer t_Spare;

std::unique_ptr<char[]> BufferOf(size_t& capacity)
{
    if (t_Spare.m_nBytes < capacity)
        return std::unique_ptr<char[]>(new char[capacity]);
    capacity = t_Spare.m_nBytes;
    t_Spare.m_nBytes = 0;
    return std::move(t_Spare.m_pBytes);
}

} // namespace

std::unique_ptr<cDataStream> cDataStream::ForReading(FILE* file, uint64_t size, uint64_t position)
{
    const uint64_t left = size > position ? size - position : 0;
    const size_t capacity = static_cast<size_t>(std::min<uint64_t>(left, kBufferBytes));
    std::unique_ptr<cDataStream> stream(new cDataStream(file, false, std::max<size_t>(capacity, 1)));
    stream->m_nSize = size;
    stream->m_nBufferStart = position;
    return stream;
}

std::unique_ptr<cDataStream> cDataStream::ForWriting(FILE* file)
{
    return std::unique_ptr<cDataStream>(new cDataStream(file, true, kBufferBytes));
}

cDataStream::cDataStream(FILE* file, bool writing, size_t capacity)
    : m_pFile(file), m_bWriting(writing), m_nCapacity(capacity)
{
    m_pBuffer = BufferOf(m_nCapacity);
}

cDataStream::~cDataStream()
{
    if (m_nCapacity <= t_Spare.m_nBytes)
        return;
    t_Spare.m_pBytes = std::move(m_pBuffer);
    t_Spare.m_nBytes = m_nCapacity;
}

bool cDataStream::Refill()
{
    m_nBufferStart += m_nPos;
    std::memmove(m_pBuffer.get(), m_pBuffer.get() + m_nPos, m_nEnd - m_nPos);
    m_nEnd -= m_nPos;
    m_nPos = 0;
    // No more than the file held when it was opened: reading up to its end then takes no call that
    // only finds the end. A file that has grown since is read on as before.
    size_t want = m_nCapacity - m_nEnd;
    const uint64_t read = m_nBufferStart + m_nEnd;
    if (m_nSize > read && m_nSize - read < want)
        want = static_cast<size_t>(m_nSize - read);
    const size_t got = std::fread(m_pBuffer.get() + m_nEnd, 1, want, m_pFile);
    m_nEnd += got;
    return got > 0;
}

int cDataStream::ReadAcross(void* buffer, size_t size)
{
    char* to = static_cast<char*>(buffer);
    while (size > 0) {
        if (m_nPos == m_nEnd && !Refill())
            return 0;
        const size_t part = std::min(size, m_nEnd - m_nPos);
        std::memcpy(to, m_pBuffer.get() + m_nPos, part);
        m_nPos += part;
        to += part;
        size -= part;
    }
    return 1;
}

const void* cDataStream::TakeAcross(size_t size, bool move)
{
    if (size > m_nCapacity)
        return nullptr;
    while (m_nEnd - m_nPos < size)
        if (!Refill())
            return nullptr;
    const char* bytes = m_pBuffer.get() + m_nPos;
    if (move)
        m_nPos += size;
    return bytes;
}

int cDataStream::SeekTo(uint64_t position)
{
    if (position >= m_nBufferStart && position <= m_nBufferStart + m_nEnd) {
        m_nPos = static_cast<size_t>(position - m_nBufferStart);
        return 1;
    }
    if (std::fseek(m_pFile, static_cast<long>(position), SEEK_SET) != 0)
        return 0;
    m_nBufferStart = position;
    m_nPos = m_nEnd = 0;
    return 1;
}

int cDataStream::WriteAcross(const void* data, size_t size)
{
    if (m_bFailed)
        return 0;
    if (size > m_nCapacity - m_nEnd && !Push())
        return 0;
    if (size >= m_nCapacity) {
        m_bFailed = !FileSystem().Write(m_pFile, data, size);
        return m_bFailed ? 0 : 1;
    }
    std::memcpy(m_pBuffer.get() + m_nEnd, data, size);
    m_nEnd += size;
    return 1;
}

void* cDataStream::PutAcross(size_t size)
{
    if (m_bFailed || size > m_nCapacity)
        return nullptr;
    if (size > m_nCapacity - m_nEnd && !Push())
        return nullptr;
    char* room = m_pBuffer.get() + m_nEnd;
    m_nEnd += size;
    return room;
}

int cDataStream::Push()
{
    if (m_bFailed)
        return 0;
    const size_t collected = m_nEnd;
    m_nEnd = 0;
    if (collected > 0 && !FileSystem().Write(m_pFile, m_pBuffer.get(), collected))
        m_bFailed = true;
    return m_bFailed ? 0 : 1;
}

bool AttachStream(FILE* file, std::unique_ptr<cDataStream> stream)
{
    // A file closed without DetachStream left its stream behind; its FILE* may come back here.
    DetachStream(file);
    for (cStreamPlace& place : g_StreamPlaces) {
        FILE* expected = nullptr;
        if (!place.m_pKey.compare_exchange_strong(expected, kTaking, std::memory_order_acquire))
            continue;
        place.m_pStream = stream.release();
        place.m_pKey.store(file, std::memory_order_release);
        return true;
    }
    return false;
}

cDataStream* StreamOfOtherPlace(FILE* file)
{
    const uint64_t detached = g_nDetached.load(std::memory_order_acquire);
    if (file && t_LastFound.m_pFile == file && t_LastFound.m_nDetached == detached)
        return t_LastFound.m_pStream;
    for (cStreamPlace& place : g_StreamPlaces)
        if (place.m_pKey.load(std::memory_order_acquire) == file) {
            t_LastFound = FoundStream{file, place.m_pStream, detached};
            return place.m_pStream;
        }
    return nullptr;
}

std::unique_ptr<cDataStream> DetachStream(FILE* file)
{
    for (cStreamPlace& place : g_StreamPlaces) {
        if (place.m_pKey.load(std::memory_order_acquire) != file)
            continue;
        std::unique_ptr<cDataStream> stream(place.m_pStream);
        place.m_pStream = nullptr;
        g_nDetached.fetch_add(1, std::memory_order_acq_rel);
        place.m_pKey.store(nullptr, std::memory_order_release);
        return stream;
    }
    return nullptr;
}
