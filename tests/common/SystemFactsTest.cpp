// Operating-system names, version test, processor clock and the exact system lines.
#include "common/SystemFacts.h"

#include "base/ReportLog.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

// Feeds fixed platform numbers, counter readings and byte counts to the functions that turn them
// into names, versions and log text, so the expected results don't depend on the running machine.
// The last test passes a hand-filled record to the report log, which has to be opened before the
// lines are written.
TEST_CASE("operating-system names by platform and version")
{
    struct Case { unsigned platform, major, minor; const char* name; };
    const Case cases[] = {
        {0, 3, 10, "Windows 3.1"}, {1, 4, 0, "Windows 95"}, {1, 4, 10, "Windows 98"},
        {1, 4, 90, "Windows Me"}, {1, 4, 50, ""}, {2, 3, 51, "Windows NT 3.51"},
        {2, 4, 0, "Windows NT 4.0"}, {2, 5, 0, "Windows 2000"}, {2, 5, 1, "Windows XP"},
        {2, 5, 2, "Windows XP Professional x64 Edition ?"}, {2, 6, 0, "Windows Vista"},
        {2, 6, 1, "Windows 7"}, {2, 6, 2, ""}, {2, 10, 0, ""}, {3, 5, 1, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.platform);
        CAPTURE(c.major);
        CAPTURE(c.minor);
        CHECK(std::string(OSNameFor(c.platform, c.major, c.minor)) == c.name);
    }
    // Version 10.0 has no name and the service pack is empty, but both separators stay, hence the
    // two leading spaces.
    CHECK(FormatOSText(2, 10, 0, "", 19045) == "  PID 2 Build 19045");
    CHECK(FormatOSText(2, 5, 1, "Service Pack 3", 2600) == "Windows XP Service Pack 3 PID 2 Build 2600");
}

TEST_CASE("the version the program compares against")
{
    struct Case { unsigned platform, major, minor; int outMajor, outMinor; };
    // Platform 1 reports major 1 and keeps its minor, so 4.10 becomes 1.10; platform 2 passes
    // through, and the unknown platform 7 yields 5.1.
    const Case cases[] = {{0, 3, 10, 1, 0}, {1, 4, 10, 1, 10}, {2, 6, 1, 6, 1}, {7, 9, 9, 5, 1}};
    for (const Case& c : cases) {
        int major = -1, minor = -1;
        OSVersionFor(c.platform, c.major, c.minor, major, minor);
        CHECK(major == c.outMajor);
        CHECK(minor == c.outMinor);
    }
    CHECK(VersionAtLeast(5, 1, 5, 1));
    CHECK(VersionAtLeast(6, 0, 5, 1));
    CHECK(VersionAtLeast(10, 0, 5, 1));
    CHECK_FALSE(VersionAtLeast(5, 0, 5, 1));
    // The major number decides first: 1.10 fails against 5.1 although its minor is larger.
    CHECK_FALSE(VersionAtLeast(1, 10, 5, 1));
}

TEST_CASE("processor clock takes the second counter reading's cost off the elapsed time")
{
    // 1000 counts per second; the wait lasted 1010 - 10 - 10 = 990 counts, 0.99 s.
    CHECK(CpuClockFromCounters(0, 990000000, 0, 10, 1010, 1000) == doctest::Approx(1e9));
    CHECK(CpuClockFromCounters(0, 5, 10, 10, 10, 1000) == 0); // no time passed: no division
}

TEST_CASE("free disk space is clamped to 2 GB")
{
    // 5 GB doesn't fit a signed 32-bit int, so the result stops at 2147483647.
    CHECK(ClampFreeBytes(5ull << 30) == 2147483647);
    CHECK(ClampFreeBytes(1048576) == 1048576);
}

TEST_CASE("system lines are written exactly")
{
    TempDir dir;
    REQUIRE(ReportLogInit("Report_Game.txt"));
    SystemFacts facts;
    facts.strOS = "Windows 7 Service Pack 1 PID 2 Build 7601";
    facts.strVendor = "GenuineIntel";
    facts.strBrand = ""; // no brand leaves: the brand is empty between vendor and MHz
    // The log shows whole MHz cut down, not rounded: 2999.999999 is written as 2999.
    facts.dClockHz = 2999999999.0;
    facts.dMemTotal = 2.5 * 1048576;
    // Free sizes are rounded to whole megabytes and padded to three columns, so 1.6 becomes "  2".
    facts.dMemFree = 1.6 * 1048576;
    facts.dVirTotal = 2048.0 * 1048576;
    facts.dVirFree = 100.4 * 1048576;
    // 3 GB is clamped to 2147483647 bytes, just under 2048 MB, which rounds up to the 2048 in the
    // log.
    facts.nDiskFree = ClampFreeBytes(3ull << 30);
    CHECK(WriteSystemLines(facts) == 1);
    CHECK(ReadTextFile("Report_Game.txt") ==
          "OS : Windows 7 Service Pack 1 PID 2 Build 7601\n"
          "CPU : GenuineIntel  2999\n"
          "Mem Total : 2.500MB\n"
          "Mem Free :   2MB\n"
          "Vir Total : 2048.000MB\n"
          "Vir Free : 100MB\n"
          "HD Free : 2048MB\n");
    // With the log closed, the same facts can't be written and the call reports 0.
    ReportLogInit(nullptr);
    CHECK(WriteSystemLines(facts) == 0);
}
