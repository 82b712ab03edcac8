// KeyConfig.dat: defaults, reading a whole image, and refusing short, long and damaged ones.
#include "game/platform/KeyConfig.h"

#include "base/ReportLog.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstring>

namespace {

// Builds KeyConfig.dat images byte by byte and checks what LoadKeyConfig makes of them. An image
// is twelve bindings of 8 bytes and three 32-bit numbers, 108 bytes in all; the cases vary its
// counts, a device byte or its length. Each load begins from the defaults, so a refused file can
// be shown to have changed nothing.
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
    // A mark that must come through: the defaults fill in device and code but not wReserved.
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

TEST_CASE("LoadKeyConfig reads a whole image and refuses a damaged one, reported, changing nothing")
{
    TempDir dir;
    ReportLogInit("report.txt");
    struct Case {
        const char* name;
        Bytes bytes;
        bool loads;
    };
    Bytes onUnreadJoystick = ConfigBytes(12, 2, 1, 1);
    onUnreadJoystick[0] = 7;  // binding 0 on joystick 7, which is not read: never down
    Bytes noDevice = ConfigBytes(12, 2, 1, 1);
    noDevice[8] = 9;  // binding 1 on device 9: no such device
    Bytes shortFile = ConfigBytes(12, 1, 1);
    // Ends inside the second binding, after 10 of 108 bytes.
    shortFile.resize(10);
    Bytes longFile = ConfigBytes(12, 1, 1);
    longFile.push_back(0);
    // The limits are 12 bindings and 8 joysticks, so 13 and 9 are refused. The huge counts would
    // be negative as signed numbers and must not slip under the limits that way.
    const Case cases[] = {
        {"whole", ConfigBytes(12, 1, 1), true},
        {"joystick bindings", ConfigBytes(6, 8, 1, 3), true},
        {"a binding on a joystick not read", onUnreadJoystick, true},
        {"too many bindings", ConfigBytes(13, 1, 1), false},
        {"huge counts", ConfigBytes(0xFFFFFFFF, 0x80000000, 1), false},
        {"too many joysticks", ConfigBytes(12, 9, 1), false},
        {"a binding on no device", noDevice, false},
        {"short", shortFile, false},
        {"empty", Bytes{}, false},
        {"long", longFile, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        WriteFileBytes("KeyConfig.dat", c.bytes);
        KEYCONFIGDATA config = {};
        SetDefaultKeyConfig(&config);
        const KEYCONFIGDATA defaults = config;
        // The log grows from case to case, so its size now marks where this case's report has to
        // begin.
        const size_t reported = ReadTextFile("report.txt").size();
        CHECK(LoadKeyConfig("KeyConfig.dat", &config) == c.loads);
        if (c.loads) {
            CHECK(std::memcmp(&config, c.bytes.data(), sizeof config) == 0);
            CHECK(ReadTextFile("report.txt").size() == reported);
        } else {
            // Compares the whole structure, so a partly copied file would show.
            CHECK(std::memcmp(&config, &defaults, sizeof config) == 0);
            CHECK(ReadTextFile("report.txt").find("KeyConfig.dat is damaged", reported) != std::string::npos);
        }
    }
    ReportLogInit(nullptr);
}

TEST_CASE("a missing file leaves the configuration alone and reports nothing")
{
    TempDir dir;
    ReportLogInit("report.txt");
    KEYCONFIGDATA config = {};
    SetDefaultKeyConfig(&config);
    // A missing file is silent, unlike an empty one, which the cases above expect to be reported
    // as damaged.
    CHECK_FALSE(LoadKeyConfig("none.dat", &config));
    CHECK(config.Bind[0].wCode == 37);
    CHECK(ReadTextFile("report.txt").empty());
    ReportLogInit(nullptr);
}
