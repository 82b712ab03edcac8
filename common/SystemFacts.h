// The machine facts of the report log's system lines and the pure rules that produce them.
#pragma once

#include <cstdint>
#include <string>

// Name of a Windows version by platform id, major and minor version; empty when unknown.
const char* OSNameFor(unsigned nPlatformId, unsigned nMajor, unsigned nMinor);

// The version the rest of the program compares against: 5.1 by default, 1.0 for Win32s,
// 1.minor for Windows 9x, the real version for NT.
void OSVersionFor(unsigned nPlatformId, unsigned nMajor, unsigned nMinor, int& nOutMajor,
                  int& nOutMinor);

// "name service-pack PID platform Build build".
std::string FormatOSText(unsigned nPlatformId, unsigned nMajor, unsigned nMinor,
                         const char* szServicePack, unsigned nBuild);

// True when (nMajor, nMinor) is at most the running version (nRunMajor, nRunMinor).
bool VersionAtLeast(int nRunMajor, int nRunMinor, int nMajor, int nMinor);

// Clock in Hz from the two time-stamp readings and three performance-counter readings
// around a wait; the cost of the second counter reading is taken off the elapsed count.
double CpuClockFromCounters(uint64_t s0, uint64_t s1, int64_t c0, int64_t c1, int64_t c2,
                            int64_t nFrequency);

// Free bytes as the report gives them: clamped to 2147483647.
int ClampFreeBytes(uint64_t nBytes);

// Everything the system lines say.
struct SystemFacts {
    std::string strOS;
    std::string strVendor;
    std::string strBrand;
    double dClockHz = 0;
    double dMemTotal = 0, dMemFree = 0, dVirTotal = 0, dVirFree = 0;  // bytes
    int nDiskFree = 0;                                                // bytes
};

// Writes the OS, CPU, memory and disk lines to the report log. 0 when the log cannot be
// written, else 1.
int WriteSystemLines(const SystemFacts& facts);
