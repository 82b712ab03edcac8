// The machine facts of the report log's system lines and the pure rules that produce them.
#include "common/SystemFacts.h"

#include "base/ReportLog.h"

#include <cstdio>

// Turns raw version numbers, counter readings and byte counts into the values and text of the
// report log. Everything except WriteSystemLines works from its arguments alone; FormatOSText
// takes its first part from OSNameFor, which returns an empty string, not null, for an unknown
// version. WriteSystemLines prints an already filled SystemFacts.
const char* OSNameFor(unsigned nPlatformId, unsigned nMajor, unsigned nMinor)
{
    if (nPlatformId == 0)
        return "Windows 3.1";
    if (nPlatformId == 1) {
        if (nMinor == 0) return "Windows 95";
        if (nMinor == 10) return "Windows 98";
        if (nMinor == 90) return "Windows Me";
        return "";
    }
    if (nPlatformId != 2)
        return "";
    if (nMajor == 3) return "Windows NT 3.51";
    if (nMajor == 4) return "Windows NT 4.0";
    if (nMajor == 5 && nMinor == 0) return "Windows 2000";
    if (nMajor == 5 && nMinor == 1) return "Windows XP";
    if (nMajor == 5 && nMinor == 2) return "Windows XP Professional x64 Edition ?";
    if (nMajor == 6 && nMinor == 0) return "Windows Vista";
    if (nMajor == 6 && nMinor == 1) return "Windows 7";
    return "";
}

void OSVersionFor(unsigned nPlatformId, unsigned nMajor, unsigned nMinor, int& nOutMajor,
                  int& nOutMinor)
{
    // A platform id that no branch below handles keeps this 5.1.
    nOutMajor = 5;
    nOutMinor = 1;
    if (nPlatformId == 0) {
        nOutMajor = 1;
        nOutMinor = 0;
    } else if (nPlatformId == 1) {
        nOutMajor = 1;
        nOutMinor = static_cast<int>(nMinor);
    } else if (nPlatformId == 2) {
        nOutMajor = static_cast<int>(nMajor);
        nOutMinor = static_cast<int>(nMinor);
    }
}

std::string FormatOSText(unsigned nPlatformId, unsigned nMajor, unsigned nMinor,
                         const char* szServicePack, unsigned nBuild)
{
    char text[1024];
    // An overlong service pack is cut to the buffer, and a null one becomes empty because %s needs
    // a string.
    std::snprintf(text, sizeof text, "%s %s PID %d Build %d", OSNameFor(nPlatformId, nMajor, nMinor),
                  szServicePack ? szServicePack : "", static_cast<int>(nPlatformId),
                  static_cast<int>(nBuild));
    return text;
}

bool VersionAtLeast(int nRunMajor, int nRunMinor, int nMajor, int nMinor)
{
    // The minor numbers count only when the majors are equal: a running 6.0 satisfies 5.1.
    return nMajor < nRunMajor || (nMajor == nRunMajor && nRunMinor >= nMinor);
}

double CpuClockFromCounters(uint64_t s0, uint64_t s1, int64_t c0, int64_t c1, int64_t c2,
                            int64_t nFrequency)
{
    // c1 - c0 is the cost of one counter reading. With counts 0, 1 and 52 at frequency 1000, (51 -
    // 1) / 1000 gives 0.05 s; 150000000 ticks in that time make 3 GHz.
    double dElapsed = static_cast<double>((c2 - c1) - (c1 - c0)) / static_cast<double>(nFrequency);
    if (dElapsed <= 0)
        return 0;
    return static_cast<double>(s1 - s0) / dElapsed;
}

int ClampFreeBytes(uint64_t nBytes)
{
    // Compared before narrowing, because 4294967296 cut to 32 bits would become 0.
    return nBytes > 2147483647u ? 2147483647 : static_cast<int>(nBytes);
}

int WriteSystemLines(const SystemFacts& facts)
{
    const double dMB = 1048576.0;
    int ok = ReportLogPrintf("OS : %s", facts.strOS.c_str());
    // The &= does not short-circuit, so the later lines are still attempted after one fails.
    ok &= ReportLogPrintf("CPU : %s %s %d", facts.strVendor.c_str(), facts.strBrand.c_str(),
                          static_cast<int>(facts.dClockHz * 1e-6));
    ok &= ReportLogPrintf("Mem Total : %.3fMB", facts.dMemTotal / dMB);
    ok &= ReportLogPrintf("Mem Free : %3.fMB", facts.dMemFree / dMB);
    ok &= ReportLogPrintf("Vir Total : %.3fMB", facts.dVirTotal / dMB);
    ok &= ReportLogPrintf("Vir Free : %3.fMB", facts.dVirFree / dMB);
    ok &= ReportLogPrintf("HD Free : %3.fMB", facts.nDiskFree / dMB);
    return ok;
}
