// Vox.dll as the music front end uses it: the export, the slot layout with one-byte results,
// playing a file through the binding, the wave driver it keeps until the process ends, and a feed
// thread that does not stop: given up after the stop's wait, and the program ended without release.
#include "common/Vox.h"

#include "base/ReportLog.h"
#include "base/ThreadStop.h"
#include "common/ProcessEnd.h"
#include "tests/support/HeldThread.h"
#include "tests/support/TempDir.h"

#include <windows.h>
#include <tlhelp32.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Fixture(const char* name)
{
    const char* root = std::getenv("KIT_SOURCE_DIR");
    return std::string(root ? root : ".") + "\\tests\\vox\\" + name;
}

// Slot n of a player's table called as its users do, the object passed first.
using OpenSlot = unsigned char(VOXCALL*)(void* self, const char* path);
using VoidSlot = unsigned char(VOXCALL*)(void* self);

void** Table(cVoxPlayer* player) { return *reinterpret_cast<void***>(player); }

// The ids of this process's threads, sorted.
std::vector<DWORD> OwnThreads()
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST_CASE("CreateVox makes players whose table answers in slot order with one-byte results")
{
    HMODULE dll = LoadLibraryA("Vox.dll");
    REQUIRE(dll != nullptr);
    FARPROC address = GetProcAddress(dll, "CreateVox");
    REQUIRE(reinterpret_cast<void*>(address) != nullptr);
    auto create = reinterpret_cast<CreateVoxFn>(reinterpret_cast<void*>(address));
    cVoxPlayer* player = create();
    REQUIRE(player != nullptr);
    void** table = Table(player);
    auto open = reinterpret_cast<OpenSlot>(table[0]);
    CHECK(open(player, "missing.ogg") == 0);
    CHECK(open(player, Fixture("VoxTest.cpp").c_str()) == 0);  // not an Ogg file
    CHECK(open(player, Fixture("tone.ogg").c_str()) == 1);
    reinterpret_cast<VoidSlot>(table[3])(player);  // Close
    reinterpret_cast<VoidSlot>(table[9])(player);  // Release
    CHECK(FreeLibrary(dll));
}

TEST_CASE("the binding loads Vox.dll and plays an Ogg file, looping until stopped")
{
    cVox vox;
    REQUIRE(vox.Init());
    REQUIRE(vox.Create(2));
    CHECK_FALSE(vox.Play(0, "missing.ogg", 1));
    CHECK(vox.Current() == -1);
    REQUIRE(vox.Play(1, Fixture("tone.ogg").c_str(), 1));
    CHECK(vox.Current() == 1);
    const char* listen = std::getenv("KIT_VOX_LISTEN_MS");
    Sleep(listen ? DWORD(std::atoi(listen)) : 1200);
    vox.Stop();
    CHECK(vox.Current() == -1);
    REQUIRE(vox.Play(0, Fixture("tone.ogg").c_str(), 0));  // once: ends by itself
    Sleep(800);
    CHECK(vox.Release());
}

// Under Wine the wave driver's own thread winds itself down once the last device closes; a process
// ending during that wind-down dies of a segmentation fault inside Wine's exit, rarely and only
// after its checks passed. The library keeps the driver's thread for the whole process, so no
// thread that ran before a stop ends because of a later play and stop (each stop ends our feeding
// thread and the driver's timer for that play, which started after the first snapshot).
TEST_CASE("stopping and playing again ends none of the threads the sound system had before")
{
    cVox vox;
    REQUIRE(vox.Init());
    REQUIRE(vox.Create(1));
    const std::string tone = Fixture("tone.ogg");
    REQUIRE(vox.Play(0, tone.c_str(), 1));
    Sleep(200);
    vox.Stop();
    const std::vector<DWORD> before = OwnThreads();
    REQUIRE_FALSE(before.empty());
    for (int round = 0; round < 3; ++round) {
        REQUIRE(vox.Play(0, tone.c_str(), 1));
        Sleep(100);
        vox.Stop();
        Sleep(100);
    }
    const std::vector<DWORD> after = OwnThreads();
    std::vector<DWORD> ended;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(ended));
    CHECK(ended.empty());
    CHECK(vox.Release());
    CHECK(GetModuleHandleA("Vox.dll") != nullptr);  // kept, with the idle output it holds
}

namespace {

// The threads of this process that started in Vox.dll: the feed threads of its players.
std::vector<DWORD> VoxThreads()
{
    using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    constexpr int kStartAddress = 9;  // ThreadQuerySetWin32StartAddress
    const auto query = reinterpret_cast<QueryThread>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleA("Vox.dll"));
    std::vector<DWORD> found;
    if (!query || !base)
        return found;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const unsigned char* end = base + nt->OptionalHeader.SizeOfImage;
    for (DWORD id : OwnThreads()) {
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
        void* start = nullptr;
        if (thread && query(thread, kStartAddress, &start, sizeof start, nullptr) == 0 &&
            static_cast<const unsigned char*>(start) >= base && static_cast<const unsigned char*>(start) < end)
            found.push_back(id);
        if (thread)
            CloseHandle(thread);
    }
    return found;
}

// Far longer than the stop's wait: a stop let go by the watchdog waited without limit.
constexpr DWORD kHeldMs = DWORD(kThreadStopWaitMs) * 3;

std::vector<unsigned> g_vProcessEnds;
HeldThread* g_pHeld = nullptr;

}  // namespace

TEST_CASE("a feed thread that does not stop holds the stop only for the stop's wait, then ends the program")
{
    TempDir dir;
    ReportLogInit("report.txt");
    cVox vox;
    REQUIRE(vox.Init());
    REQUIRE(vox.Create(1));
    REQUIRE(vox.Play(0, Fixture("tone.ogg").c_str(), 1));
    // Long enough for the feed thread to start and fill its buffers: then it waits between buffers.
    Sleep(300);
    const std::vector<DWORD> feeds = VoxThreads();
    REQUIRE(feeds.size() == 1);
    // Held as a feed thread stuck inside the sound driver; the process end is recorded instead of
    // carried out, and lets the thread go, as the end of the process would leave it nothing to touch.
    HeldThread held(feeds[0], kHeldMs);
    REQUIRE(held.Held());
    g_vProcessEnds.clear();
    g_pHeld = &held;
    SetProcessEnd([](unsigned code) {
        g_vProcessEnds.push_back(code);
        g_pHeld->LetGo();
    });
    vox.Stop();
    CHECK_FALSE(held.LetGoByWatchdog());
    CHECK(g_vProcessEnds == std::vector<unsigned>{kExitThreadNotEnded});
    CHECK(ReadTextFile("report.txt") == "Vox : the feed thread of player 0 did not end within 10000 ms\n");
    // Let go, the thread ends and the player is released as usual.
    CHECK(vox.Release());
    CHECK(VoxThreads().empty());
    SetProcessEnd(nullptr);
    g_pHeld = nullptr;
    ReportLogInit(nullptr);
}
