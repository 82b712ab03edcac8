// Queries about the machine and the report log's system lines.
#include "common/SystemInfo.h"

#include "base/ReportLog.h"

#include <windows.h>
#include <cpuid.h>
#include <x86intrin.h>

#include <cstdio>
#include <cstring>

namespace {

// Asks the system and the processor for machine facts and leaves the arithmetic and formatting to
// the SystemFacts functions. SystemInfoDump collects the version text, processor data, memory and
// disk figures into one SystemFacts and passes it to WriteSystemLines. GetCpuName measures the
// clock through this shared pointer, so a probe must be installed before that call to have effect.
// With the default probe, GetCpuName and therefore SystemInfoDump block for the length of the
// sample.
CpuClockFn g_pfnCpuClock = GetCpuClock;

// How long the clock is sampled. The time-stamp counter of every processor this runs on ticks at
// one rate whatever the load or sleep state, so a short sample with the thread asleep tells the
// rate well enough for the report's whole megahertz; a start-up waits this long, not a second.
constexpr DWORD kCpuClockSampleMs = 50;

// Whether the ID flag of EFLAGS can be toggled, i.e. CPUID exists (always on 64-bit).
bool HasCpuid()
{
#if defined(__i386__)
    unsigned long before, after;
    // Flips bit 0x200000 in the flags, reads them back to see whether the change held, then
    // restores the original flags from the second register.
    __asm__ volatile("pushfl\n\tpopl %0\n\tmovl %0, %1\n\txorl $0x200000, %0\n\tpushl %0\n\tpopfl\n\t"
                     "pushfl\n\tpopl %0\n\tpushl %1\n\tpopfl"
                     : "=&r"(after), "=&r"(before));
    return ((after ^ before) & 0x200000) != 0;
#else
    return true;
#endif
}

// Writes 16 bytes in argument order, so the caller chooses the register order and must provide
// that much room.
void CopyRegs(char* out, unsigned a, unsigned b, unsigned c, unsigned d)
{
    std::memcpy(out, &a, 4);
    std::memcpy(out + 4, &b, 4);
    std::memcpy(out + 8, &c, 4);
    std::memcpy(out + 12, &d, 4);
}

} // namespace

int GetOSName(char* text, int nSize, int* lpnMajor, int* lpnMinor)
{
    OSVERSIONINFOA info = {};
    // GetVersionExA requires the structure size to be set before the call.
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExA(&info);
#pragma GCC diagnostic pop
    std::string name = FormatOSText(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion,
                                    info.szCSDVersion, info.dwBuildNumber);
    // A null text or a size of 0 skips the text; IsWindowsVersionAtLeast uses this to get the
    // numbers alone.
    if (text && nSize > 0)
        std::snprintf(text, nSize, "%s", name.c_str());
    int major = 0, minor = 0;
    OSVersionFor(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, major, minor);
    if (lpnMajor) *lpnMajor = major;
    if (lpnMinor) *lpnMinor = minor;
    return 1;
}

bool IsWindowsVersionAtLeast(int nMajor, int nMinor)
{
    int major = 0, minor = 0;
    GetOSName(nullptr, 0, &major, &minor);
    return VersionAtLeast(major, minor, nMajor, nMinor);
}

// Replacing null with GetCpuClock keeps the pointer callable without a check in GetCpuName.
void SetCpuClockProbe(CpuClockFn fn) { g_pfnCpuClock = fn ? fn : GetCpuClock; }

void GetCpuName(CPUNAME* lpCpu)
{
    // Cleared first, so the early returns leave empty strings, zero flags and a zero clock.
    std::memset(lpCpu, 0, sizeof *lpCpu);
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!HasCpuid())
        return;
    __cpuid(0, a, b, c, d);
    if (a < 1)
        return;
    // CPUID leaf 0 spells the vendor in the order EBX, EDX, ECX: "Genu", "ineI", "ntel".
    CopyRegs(lpCpu->szVendor, b, d, c, 0);
    lpCpu->szVendor[12] = '\0';
    __cpuid(1, a, b, c, d);
    lpCpu->bMMX = (d >> 23) & 1;
    lpCpu->bSSE = (d >> 25) & 1;
    lpCpu->bSSE2 = (d >> 26) & 1;
    // The highest extended leaf is asked for first, since the leaves above it hold no valid data.
    unsigned maxExt = 0;
    __cpuid(0x80000000u, maxExt, b, c, d);
    if (maxExt >= 0x80000001u) {
        __cpuid(0x80000001u, a, b, c, d);
        lpCpu->b3DNow = (d >> 31) & 1;
        lpCpu->b3DNowExt = (d >> 30) & 1;
    }
    if (maxExt >= 0x80000004u) {
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            __cpuid(0x80000002u + leaf, a, b, c, d);
            // Three leaves of 16 bytes fill at most 48 of the 256 bytes, so the cleared rest ends
            // the string.
            CopyRegs(lpCpu->szBrand + leaf * 16, a, b, c, d);
        }
    }
    lpCpu->dClock = g_pfnCpuClock();
}

double GetCpuClock()
{
    LARGE_INTEGER c0, c1, c2, f;
    QueryPerformanceCounter(&c0);
    // Read straight after c0, so that the difference gives the cost of a counter reading, which
    // CpuClockFromCounters subtracts.
    QueryPerformanceCounter(&c1);
    unsigned long long s0 = __rdtsc();
    Sleep(kCpuClockSampleMs);
    QueryPerformanceCounter(&c2);
    // Taken after c2 just as s0 follows c1, so both time stamps trail their counter readings by a
    // similar delay.
    unsigned long long s1 = __rdtsc();
    QueryPerformanceFrequency(&f);
    return CpuClockFromCounters(s0, s1, c0.QuadPart, c1.QuadPart, c2.QuadPart, f.QuadPart);
}

int GetFreeDiskSpace(const char* directory)
{
    using GetDiskFreeSpaceExFn = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    // kernel32 is already loaded in the process and this call adds no reference, so there is
    // nothing to free.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto fn = kernel ? reinterpret_cast<GetDiskFreeSpaceExFn>(
                           reinterpret_cast<void*>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")))
                     : nullptr;
    ULARGE_INTEGER avail = {}, total = {}, free = {};
    // A failed query also gives 0, which the caller cannot tell from a full disk.
    if (!fn || !fn(directory, &avail, &total, &free))
        return 0;
    return ClampFreeBytes(avail.QuadPart);
}

int SystemInfoDump()
{
    SystemFacts facts;
    char os[1024];
    GetOSName(os, sizeof os, nullptr, nullptr);
    facts.strOS = os;
    CPUNAME cpu;
    GetCpuName(&cpu);
    facts.strVendor = cpu.szVendor;
    facts.strBrand = cpu.szBrand;
    facts.dClockHz = cpu.dClock;
    MEMORYSTATUS mem = {};
    mem.dwLength = sizeof mem;
    GlobalMemoryStatus(&mem);
    facts.dMemTotal = static_cast<double>(mem.dwTotalPhys);
    facts.dMemFree = static_cast<double>(mem.dwAvailPhys);
    facts.dVirTotal = static_cast<double>(mem.dwTotalVirtual);
    facts.dVirFree = static_cast<double>(mem.dwAvailVirtual);
    // Null asks about the disk of the current directory.
    facts.nDiskFree = GetFreeDiskSpace(nullptr);
    return WriteSystemLines(facts);
}
