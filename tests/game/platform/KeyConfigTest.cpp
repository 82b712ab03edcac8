// KeyConfig.dat: defaults, raw reading of whole and short files, clamping of counts and devices.
#include "game/platform/KeyConfig.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

namespace {

Bytes ConfigBytes(uint32_t bindCount, uint32_t joyCount, uint32_t useBind, uint32_t device = 8)
{
    Bytes out;
    for (int i = 0; i < 12; ++i) {
        PutU32(out, device);
        PutU16(out, uint16_t(100 + i));
        PutU16(out, 0x7777);
    }
    PutU32(out, bindCount);
    PutU32(out, joyCount);
    PutU32(out, useBind);
    return out;
}

}  // namespace

TEST_CASE("the default configuration: arrows and ZXCVASDF, built-in mapping")
{
    KEYCONFIGDATA config = {};
    config.Bind[3].wReserved = 9;
    SetDefaultKeyConfig(&config);
    const uint16_t codes[] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
    for (int i = 0; i < 12; ++i) {
        CHECK(config.Bind[i].dwDevice == 8u);
        CHECK(config.Bind[i].wCode == codes[i]);
    }
    CHECK(config.Bind[3].wReserved == 9);
    CHECK(config.dwBindCount == 12u);
    CHECK(config.dwJoyCount == 1u);
    CHECK(config.dwUseBind == 0u);
}

TEST_CASE("LoadKeyConfig reads the raw image, clamping what would index past the arrays")
{
    TempDir dir;
    struct Case { const char* name; Bytes bytes; uint32_t bindCount, joyCount, useBind; };
    const Case cases[] = {
        {"whole", ConfigBytes(12, 1, 1), 12, 1, 1},
        {"counts too large", ConfigBytes(200, 9, 1), 12, 8, 1},
        {"huge counts", ConfigBytes(0xFFFFFFFF, 0x80000000, 1), 12, 8, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        WriteFileBytes("KeyConfig.dat", c.bytes);
        KEYCONFIGDATA config = {};
        REQUIRE(LoadKeyConfig("KeyConfig.dat", &config));
        CHECK(config.dwBindCount == c.bindCount);
        CHECK(config.dwJoyCount == c.joyCount);
        CHECK(config.dwUseBind == c.useBind);
        CHECK(config.Bind[11].wCode == 111);
        CHECK(config.Bind[11].wReserved == 0x7777);
    }
}

TEST_CASE("joystick bindings outside the joysticks read become keys that are never down")
{
    TempDir dir;
    Bytes bytes = ConfigBytes(12, 2, 1, 1);  // every binding on joystick 1
    bytes[0] = 2;                             // binding 0 on joystick 2: not read
    bytes[8] = 9;                             // binding 1 on device 9: no such device
    WriteFileBytes("KeyConfig.dat", bytes);
    KEYCONFIGDATA config = {};
    REQUIRE(LoadKeyConfig("KeyConfig.dat", &config));
    CHECK((config.Bind[0].dwDevice == 8 && config.Bind[0].wCode == 0));
    CHECK((config.Bind[1].dwDevice == 8 && config.Bind[1].wCode == 0));
    CHECK((config.Bind[2].dwDevice == 1 && config.Bind[2].wCode == 102));
}

TEST_CASE("a short file fills only its bytes; a missing one leaves the configuration alone")
{
    TempDir dir;
    KEYCONFIGDATA config = {};
    SetDefaultKeyConfig(&config);
    CHECK_FALSE(LoadKeyConfig("none.dat", &config));
    CHECK(config.Bind[0].wCode == 37);
    Bytes bytes = ConfigBytes(12, 1, 1);
    bytes.resize(10);  // binding 0 and the code of binding 1 (its device's low half)
    WriteFileBytes("KeyConfig.dat", bytes);
    REQUIRE(LoadKeyConfig("KeyConfig.dat", &config));
    CHECK(config.Bind[0].wCode == 100);
    CHECK(config.Bind[1].dwDevice == 8u);
    CHECK(config.Bind[1].wCode == 39);
    CHECK(config.dwBindCount == 12u);
    CHECK(config.dwUseBind == 0u);
}
