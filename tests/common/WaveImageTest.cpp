// WAVE files: the header fields a loader reads, and the pad byte of an odd data chunk.
#include "common/WaveImage.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstring>

namespace {
// Encodes short runs of 8-bit mono samples and reads the header back at its fixed offsets. U32At
// and U16At put the little-endian fields together byte by byte, so neither alignment nor the
// machine's byte order matters. The file size is required first, as the reads after it index the
// buffer directly.
uint32_t U32At(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16At(const Bytes& b, std::size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
}

TEST_CASE("a WAVE file carries its format and data where a RIFF reader looks for them")
{
    struct Case {
        const char* name;
        std::size_t samples;
        uint32_t riffSize;
        std::size_t fileSize;
    };
    // The RIFF size leaves out the first 8 bytes: 3 samples give 36 + 3 + 1 pad byte = 40, in a
    // file of 48.
    const Case cases[] = {
        {"even data size", 4, 40, 48},
        {"odd data size gets a pad byte", 3, 40, 48},
        {"no samples", 0, 36, 44},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const Bytes samples(c.samples, 200);
        WaveFormat format;
        format.samplesPerSecond = 11025;
        const Bytes file = EncodeWave(format, samples.data(), samples.size());
        REQUIRE(file.size() == c.fileSize);
        CHECK(std::memcmp(file.data(), "RIFF", 4) == 0);
        CHECK(U32At(file, 4) == c.riffSize);
        CHECK(std::memcmp(file.data() + 8, "WAVEfmt ", 8) == 0);
        CHECK(U32At(file, 16) == 16);
        CHECK(U16At(file, 20) == 1);       // PCM
        CHECK(U16At(file, 22) == 1);       // mono
        CHECK(U32At(file, 24) == 11025);   // samples per second
        CHECK(U32At(file, 28) == 11025);   // bytes per second
        CHECK(U16At(file, 32) == 1);       // block align
        CHECK(U16At(file, 34) == 8);       // bits per sample
        CHECK(std::memcmp(file.data() + 36, "data", 4) == 0);
        // The data size counts samples without the pad byte: 3 in the odd case.
        CHECK(U32At(file, 40) == c.samples);
        CHECK(Bytes(file.begin() + 44, file.begin() + 44 + long(c.samples)) == samples);
    }
}
