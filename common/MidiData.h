// Standard MIDI File reading: the tracks of a format 0 or 1 file merged into one format-0 image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Variable-length quantity: 7 bits per byte, most significant group first, at most 4 bytes.
// ReadVarLen gives the number of bytes read, 0 when four bytes all carry bit 7 or when the
// quantity runs past end.
int ReadVarLen(const uint8_t* p, const uint8_t* end, uint32_t* value);
// Writes 1 to 4 bytes and gives their number; nothing (0) for values above 0x0FFFFFFF.
int WriteVarLen(uint8_t* out, uint32_t value);

// Length of the data that follows status at p (for 0xF0, 0xF7 and 0xFF including the type byte
// and the length quantity), or -1 when it runs past end. System messages 0xF1-0xFE take the
// lengths the MIDI standard gives them.
long MidiDataLength(uint8_t status, const uint8_t* p, const uint8_t* end);

// Offsets of the format-0 image.
constexpr uint32_t kMidiImageHeaderSize = 22;

// A file and its format-0 image. Playback positions are byte offsets into the image; events
// start at kMidiImageHeaderSize. This class is also the player that makes no sound (the null
// driver): Play and Stop do nothing. Owner's thread only.
class cMidiData {
public:
    cMidiData() = default;
    // Loads the file (see Load).
    explicit cMidiData(const char* path);
    virtual ~cMidiData();
    cMidiData(const cMidiData&) = delete;
    cMidiData& operator=(const cMidiData&) = delete;

    // Reads the whole file and builds the image; on failure logs "Midi %s ..." and keeps no image.
    bool Load(const char* path);
    // Builds the image from the bytes of a file; gives false (logged) for a refused file.
    // Never reads outside [bytes, bytes + size).
    bool Parse(const uint8_t* bytes, size_t size);

    virtual void Play(int loop);
    virtual void Stop(int pause);

    bool HasImage() const { return m_lpImage != nullptr; }
    const uint8_t* Image() const { return m_lpImage; }
    uint32_t ImageSize() const { return m_nImageSize; }
    uint16_t Division() const;
    const std::string& Path() const { return m_strPath; }

    // One event of a track: its absolute tick, status and the data bytes as they stand in the file.
    struct TrackEvent {
        uint64_t tick;
        uint8_t status;
        const uint8_t* data;
        uint32_t size;
    };

protected:
    void FreeImage();
    // The 22-byte header (division from the source file) and every event with its own status.
    void BuildFormat0(const std::vector<const TrackEvent*>& merged, const uint8_t* source);

    uint8_t* m_lpImage = nullptr;  // owned, new[]
    uint32_t m_nImageSize = 0;
    std::string m_strPath;
};
