// Queries about the machine (operating system, processor, disk) and the report log's system
// lines written at start-up by both programs.
#pragma once

#include "common/SystemFacts.h"

struct CPUNAME {
    char szBrand[256];
    char szVendor[256];
    int bMMX, bSSE, bSSE2;
    int b3DNow, b3DNowExt;
    double dClock; // Hz
};

// text receives "name service-pack PID platform Build build"; major and minor may be null.
int GetOSName(char* text, int nSize, int* lpnMajor, int* lpnMinor);
bool IsWindowsVersionAtLeast(int nMajor, int nMinor);

void GetCpuName(CPUNAME* lpCpu);
// Measures the clock over a short sample (a twentieth of a second) without a busy wait.
double GetCpuClock();
// The clock measurement GetCpuName uses; tests install a quick one (null restores it).
using CpuClockFn = double (*)();
void SetCpuClockProbe(CpuClockFn fn);

// Bytes free to the caller on the directory's disk (null = current disk), clamped to 2^31-1.
int GetFreeDiskSpace(const char* directory);

// OS, CPU, memory and disk lines; 0 when the report log cannot be written.
int SystemInfoDump();
