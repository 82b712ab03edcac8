// Scaled copies of the Direct3D back end: a scaled blit drawn from a kept copy shows its source as
// it is when drawn (a copy made before the source was written is never drawn again), a copy is
// kept for the next draw of the same rectangle and size, and a scaled blit the copies cannot serve
// (from a render target) still shows the dots the memory display picks.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Blit.h"
#include "game/platform/DrawBatch.h"

#include <doctest/doctest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
namespace {

constexpr uint32_t kKey = 0xFF00FF;

// An 8 × 8 picture of one colour with a transparent first column.
void WritePicture(const char* path, uint32_t rgb)
{
    WriteBmp24(path, 8, 8, [rgb](int x, int) { return x == 0 ? kKey : rgb; });
}

uint32_t At(int x, int y) { return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF; }

// Ways of writing the source after its first scaled draw; each leaves it blue.
struct SourceWrite {
    const char* name;
    std::function<void(DDSURFACEDATA&)> write;
};

void PaintBlue(DDSURFACEDATA& src)
{
    cSurfaceLock lock;
    REQUIRE(lock.Lock(&src, 32));
    for (int y = 0; y < 8; ++y)
        for (int x = 1; x < 8; ++x)
            *reinterpret_cast<uint32_t*>(lock.PixelAt(x, y)) = 0xFF0000FF;
}

void LoadBlueIntoSameRecord(DDSURFACEDATA& src)
{
    WritePicture("blue.bmp", 0x0000FF);
    DDReleaseSurface(&src);
    REQUIRE(DDCreateSurfaceFromFile(&src, "blue.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
}

const SourceWrite kSourceWrites[] = {
    {"a lock writes its texels", PaintBlue},
    {"the record is released and another picture loaded into it", LoadBlueIntoSameRecord},
};

} // namespace

TEST_CASE("a scaled blit after its source was written shows the source as written, queued or not")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSetTransmit(255, 0, 255);
    for (const SourceWrite& way : kSourceWrites) {
        for (bool bQueued : {false, true}) {
            const std::string wayName = way.name;
            CAPTURE(wayName);
            CAPTURE(bQueued);
            WritePicture("red.bmp", 0xFF0000);
            DDSURFACEDATA src;
            REQUIRE(DDCreateSurfaceFromFile(&src, "red.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
            DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
            if (bQueued)
                DDBeginBatch(0);
            DDBltEx(&BackBuffer, 0, 0, 16, 16, &src, 0, 0, 8, 8, 1);
            way.write(src);
            DDBltEx(&BackBuffer, 40, 0, 16, 16, &src, 0, 0, 8, 8, 1);
            if (bQueued)
                DDFlushBatch();
            CHECK(At(8, 8) == 0xFF0000);  // drawn before the write
            CHECK(At(48, 8) == 0x0000FF); // drawn after it
            CHECK(At(41, 8) == 0);        // the transparent column, scaled to two
            DDReleaseSurface(&src);
        }
    }
}

TEST_CASE("a scaled copy is kept for the next draw of the same rectangle and size, and read without a device lock")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSetTransmit(255, 0, 255);
    WritePicture("red.bmp", 0xFF0000);
    DDSURFACEDATA src;
    REQUIRE(DDCreateSurfaceFromFile(&src, "red.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    const long made = D3DScaledCopiesMade();
    DDBltEx(&BackBuffer, 0, 0, 16, 16, &src, 0, 0, 8, 8, 1);
    CHECK(D3DScaledCopiesMade() == made + 1);
    const int locks = D3DLockCount();
    for (int k = 0; k < 3; ++k)
        DDBltEx(&BackBuffer, 20 * k, 20, 16, 16, &src, 0, 0, 8, 8, 1);
    CHECK(D3DScaledCopiesMade() == made + 1);
    CHECK(D3DLockCount() == locks);
    DDBltEx(&BackBuffer, 0, 40, 24, 16, &src, 0, 0, 8, 8, 1);    // another size
    DDBltEx(&BackBuffer, 40, 40, 16, 16, &src, 8, 0, -8, 8, 1); // mirrored
    CHECK(D3DScaledCopiesMade() == made + 3);
    CHECK(At(8, 28) == 0xFF0000);
    CHECK(At(54, 48) == 0); // the transparent column, at the right when mirrored
    DDReleaseSurface(&src);
}

namespace {

// A 16 × 16 picture whose every dot differs from its neighbours, blitted into a blank surface
// (a render target under Direct3D), then that surface drawn scaled at several sizes; the screen's
// dots of the rows they cover.
std::vector<uint8_t> ScaledFromBlank()
{
    WriteBmp24("dots.bmp", 16, 16, [](int x, int y) {
        return static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16) << 8 | ((x + y) % 2 ? 0x80u : 0x20u);
    });
    DDSURFACEDATA dots, blank;
    REQUIRE(DDCreateSurfaceFromFile(&dots, "dots.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&blank, 16, 16, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDBlt(&blank, 0, 0, 16, 16, &dots, 0, 0, 0);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
    int x = 0;
    for (const int size : {19, 23, 32, 37}) {
        DDBltEx(&BackBuffer, x, 0, size, 40 - size, &blank, 0, 0, 16, 16, 0);
        x += size + 2;
    }
    std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 40);
    DDReleaseSurface(&blank);
    DDReleaseSurface(&dots);
    return rgb;
}

} // namespace

TEST_CASE("a scaled blit from a render target, which has no kept copy, shows the dots the memory display picks")
{
    std::vector<uint8_t> memory;
    {
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory));
        memory = ScaledFromBlank();
    }
    DisplayTest t;
    REQUIRE(t.Init(1));
    const long made = D3DScaledCopiesMade();
    const std::vector<uint8_t> device = ScaledFromBlank();
    CHECK(D3DScaledCopiesMade() == made);
    REQUIRE(device.size() == memory.size());
    size_t differing = 0;
    for (size_t k = 0; k < device.size(); k += 3)
        differing += std::memcmp(&device[k], &memory[k], 3) != 0;
    CHECK(differing == 0u);
}
#endif
