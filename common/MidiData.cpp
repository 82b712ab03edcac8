// Standard MIDI File reading: chunk walking, track parsing, the merge by tick and the image.
#include "common/MidiData.h"

#include "base/ReportLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using TrackEvent = cMidiData::TrackEvent;

const uint8_t kEndOfTrack[2] = {0x2F, 0x00};

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t BigEndian16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

void PutBigEndian32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

long SystemMessageLength(uint8_t status)
{
    switch (status) {
    case 0xF1: case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;  // F4-F6 and the real-time messages F8-FE carry no data
    }
}

// Events of one track chunk [p, end) until its end-of-track event, added to `track`. A track that
// runs out of bytes, or meets a data byte without a status to run on, is cut where its valid
// events end. Gives the tick at which the track ends.
uint64_t ParseTrack(const uint8_t* p, const uint8_t* end, std::vector<TrackEvent>& track)
{
    uint64_t tick = 0;
    uint8_t running = 0;
    while (p < end) {
        uint32_t delta = 0;
        int n = ReadVarLen(p, end, &delta);
        if (n == 0 || p + n >= end)
            break;
        p += n;
        uint8_t status = *p;
        if (status & 0x80) {
            ++p;
            if (status < 0xF0)
                running = status;
        } else if (running) {
            status = running;
        } else {
            break;
        }
        long length = MidiDataLength(status, p, end);
        if (length < 0)
            break;
        tick += delta;
        if (status == 0xFF && length >= 2 && p[0] == 0x2F && p[1] == 0x00)
            return tick;
        track.push_back({tick, status, p, uint32_t(length)});
        p += length;
    }
    return tick;
}

// Every event in tick order; at equal ticks the lower track number goes first. The list holds
// the tracks one after another, each in tick order, so a stable sort by tick is that merge, at a
// logarithm per event however many tracks there are.
std::vector<const TrackEvent*> MergeTracks(const std::vector<TrackEvent>& events)
{
    std::vector<const TrackEvent*> merged;
    merged.reserve(events.size());
    for (const TrackEvent& event : events)
        merged.push_back(&event);
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TrackEvent* a, const TrackEvent* b) { return a->tick < b->tick; });
    return merged;
}

}  // namespace

int ReadVarLen(const uint8_t* p, const uint8_t* end, uint32_t* value)
{
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        if (p + i >= end)
            return 0;
        result = (result << 7) | (p[i] & 0x7F);
        if (!(p[i] & 0x80)) {
            *value = result;
            return i + 1;
        }
    }
    return 0;
}

int WriteVarLen(uint8_t* out, uint32_t value)
{
    if (value > 0x0FFFFFFF)
        return 0;
    int count = 1;
    for (uint32_t rest = value >> 7; rest; rest >>= 7)
        ++count;
    for (int i = 0; i < count; ++i) {
        uint8_t group = uint8_t((value >> (7 * (count - 1 - i))) & 0x7F);
        out[i] = uint8_t(group | (i + 1 < count ? 0x80 : 0));
    }
    return count;
}

long MidiDataLength(uint8_t status, const uint8_t* p, const uint8_t* end)
{
    long length;
    if (status >= 0xC0 && status <= 0xDF) {
        length = 1;
    } else if (status < 0xF0) {
        length = 2;
    } else if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
        const uint8_t* q = p;
        if (status == 0xFF) {
            if (q >= end)
                return -1;
            ++q;
        }
        uint32_t count = 0;
        int n = ReadVarLen(q, end, &count);
        if (n == 0)
            return -1;
        length = long(q - p) + n + long(count);
        if (count > uint32_t(end - q))
            return -1;
    } else {
        length = SystemMessageLength(status);
    }
    return length <= end - p ? length : -1;
}

cMidiData::cMidiData(const char* path) { Load(path); }

cMidiData::~cMidiData() { FreeImage(); }

void cMidiData::FreeImage()
{
    delete[] m_lpImage;
    m_lpImage = nullptr;
    m_nImageSize = 0;
}

void cMidiData::Play(int) {}
void cMidiData::Stop(int) {}

uint16_t cMidiData::Division() const { return m_lpImage ? BigEndian16(m_lpImage + 12) : 0; }

bool cMidiData::Load(const char* path)
{
    m_strPath = path ? path : "";
    FreeImage();
    FILE* file = std::fopen(m_strPath.c_str(), "rb");
    if (!file) {
        ReportLogPrintfEC("Midi %s Create ファイルが開けません", m_strPath.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return Parse(bytes.data(), bytes.size());
}

void cMidiData::BuildFormat0(const std::vector<const TrackEvent*>& merged, const uint8_t* source)
{
    uint8_t quantity[4];
    uint64_t previous = 0;
    uint32_t size = kMidiImageHeaderSize;
    for (const TrackEvent* e : merged) {
        size += uint32_t(WriteVarLen(quantity, uint32_t(e->tick - previous))) + 1 + e->size;
        previous = e->tick;
    }
    m_lpImage = new uint8_t[size];
    m_nImageSize = size;
    std::memcpy(m_lpImage, "MThd\0\0\0\x06\0\0\0\x01", 12);
    m_lpImage[12] = source[12];
    m_lpImage[13] = source[13];
    std::memcpy(m_lpImage + 14, "MTrk", 4);
    PutBigEndian32(m_lpImage + 18, size - kMidiImageHeaderSize);
    uint8_t* out = m_lpImage + kMidiImageHeaderSize;
    previous = 0;
    for (const TrackEvent* e : merged) {
        out += WriteVarLen(out, uint32_t(e->tick - previous));
        previous = e->tick;
        *out++ = e->status;
        std::memcpy(out, e->data, e->size);
        out += e->size;
    }
}

bool cMidiData::Parse(const uint8_t* bytes, size_t size)
{
    FreeImage();
    const char* path = m_strPath.c_str();
    if (size < 8 || std::memcmp(bytes, "MThd", 4) != 0) {
        ReportLogPrintfEC("Midi %s Init 標準MIDIでない(4)", path);
        return false;
    }
    if (BigEndian32(bytes + 4) != 6 || size < 14) {
        ReportLogPrintfEC("Midi %s Init 標準MIDIでない(6)", path);
        return false;
    }
    uint16_t format = BigEndian16(bytes + 8);
    if (format == 2) {
        ReportLogPrintfEC("Midi %s Init 対応フォーマットが2でない", path);
        return false;
    }
    if (format > 2) {
        ReportLogPrintfEC("Midi %s Init 対応フォーマットが0または1でない", path);
        return false;
    }
    if (size < 22 || std::memcmp(bytes + 14, "MTrk", 4) != 0) {
        ReportLogPrintfEC("Midi %s Init 標準MIDIでない(4)", path);
        return false;
    }

    // Chunks by their lengths: other chunks are passed over, a chunk longer than the file is cut.
    const uint8_t* end = bytes + size;
    const uint8_t* p = bytes + 14;
    unsigned trackCount = BigEndian16(bytes + 10);
    // The events of every track in one list, track after track: one list, not one per track,
    // as a file may hold 65,535 tiny tracks.
    std::vector<TrackEvent> events;
    unsigned tracks = 0;
    uint64_t lastTick = 0;
    while (tracks < trackCount && end - p >= 8) {
        uint32_t length = BigEndian32(p + 4);
        const uint8_t* body = p + 8;
        const uint8_t* chunkEnd = length <= uint32_t(end - body) ? body + length : end;
        if (std::memcmp(p, "MTrk", 4) == 0) {
            ++tracks;
            uint64_t trackEnd = ParseTrack(body, chunkEnd, events);
            if (trackEnd > lastTick)
                lastTick = trackEnd;
        }
        p = chunkEnd;
    }
    events.push_back({lastTick, 0xFF, kEndOfTrack, 2});

    std::vector<const TrackEvent*> merged = MergeTracks(events);
    BuildFormat0(merged, bytes);
    return true;
}
