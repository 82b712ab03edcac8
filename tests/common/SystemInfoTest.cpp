// The report log's system lines on the running machine, with the clock measurement skipped.
#include "common/SystemInfo.h"

#include "base/ReportLog.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <chrono>
#include <regex>

// Runs the system queries on the real machine, so the checks compare shapes, ranges and relations
// between calls instead of fixed values. The first two tests put a fixed clock value in place of
// the measurement and take it out again afterwards, because the last test has to time the real
// one.
TEST_CASE("the report log begins with the system lines")
{
    TempDir dir;
    REQUIRE(ReportLogInit("Report_Game.txt"));
    SetCpuClockProbe([] { return 1234567890.0; });
    CHECK(SystemInfoDump() == 1);
    SetCpuClockProbe(nullptr);

    char os[1024];
    GetOSName(os, sizeof os, nullptr, nullptr);
    std::string log = ReadTextFile("Report_Game.txt");
    // Searching from position 0 only makes this a prefix test: the log must open with the same
    // name that GetOSName returns.
    CHECK(log.rfind(std::string("OS : ") + os + "\nCPU : ", 0) == 0);
    // The probe's 1234567890 Hz must appear as 1234, cut to whole MHz. The match covers the entire
    // log, so an extra or missing line fails too.
    std::regex shape("OS : [^\n]*\n"
                     "CPU : [^\n]* 1234\n"
                     "Mem Total : [0-9]+\\.[0-9]{3}MB\n"
                     "Mem Free : +[0-9]+MB\n"
                     "Vir Total : [0-9]+\\.[0-9]{3}MB\n"
                     "Vir Free : +[0-9]+MB\n"
                     "HD Free : +[0-9]+MB\n");
    CHECK(std::regex_match(log, shape));
    ReportLogInit(nullptr);
}

TEST_CASE("processor record and version queries")
{
    SetCpuClockProbe([] { return 2.0e9; });
    CPUNAME cpu;
    GetCpuName(&cpu);
    SetCpuClockProbe(nullptr);
    // CPUID delivers the vendor name as 12 characters.
    CHECK(std::string(cpu.szVendor).size() == 12);
    CHECK(cpu.dClock == 2.0e9);
    CHECK(cpu.bSSE2 == 1); // every x86-64 processor has it

    int major = 0, minor = 0;
    char os[1024];
    CHECK(GetOSName(os, sizeof os, &major, &minor) == 1);
    CHECK(std::string(os).find(" PID 2 Build ") != std::string::npos);
    CHECK(IsWindowsVersionAtLeast(5, 1));
    // The bound is inclusive: the running version satisfies itself, while the next major number
    // does not.
    CHECK(IsWindowsVersionAtLeast(major, minor));
    CHECK_FALSE(IsWindowsVersionAtLeast(major + 1, 0));
    CHECK(GetFreeDiskSpace(nullptr) > 0);
}

TEST_CASE("the processor clock is measured in a short sample, not a second of busy waiting")
{
    TempDir dir;
    REQUIRE(ReportLogInit("Report_Game.txt"));
    const auto start = std::chrono::steady_clock::now();
    CHECK(SystemInfoDump() == 1);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    ReportLogInit(nullptr);

    // The old measure waited a full second of tick counts; the bound leaves a loaded machine room.
    CHECK(spent.count() < 800);
    std::smatch cpu;
    const std::string log = ReadTextFile("Report_Game.txt");
    // The greedy part runs up to the last space on the line, so digits inside the brand name
    // aren't taken for the clock.
    REQUIRE(std::regex_search(log, cpu, std::regex("\nCPU : [^\n]* ([0-9]+)\n")));
    const int mhz = std::stoi(cpu[1].str());
    CHECK(mhz >= 100);
    CHECK(mhz <= 20000);
}
