// Vox.dll as the music front end uses it: the exports, the slot layout with one-byte results,
// playing a file through the binding, the wave driver it keeps until the process ends, a feed
// thread that does not stop: given up after the stop's wait, and the program ended without release,
// and a Vox.dll of another make whose Stop gives 0, under which the program goes on.
#include "common/Vox.h"

#include "base/ReportLog.h"
#include "base/ThreadStop.h"
#include "common/ProcessEnd.h"
#include "tests/support/HeldThread.h"
#include "tests/support/ProgramProcess.h"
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
    // Ours says that its Stop gives 0 only for a feed thread that did not end.
    void* tells = reinterpret_cast<void*>(GetProcAddress(dll, "VoxStopTellsFeedEnd"));
    REQUIRE(tells != nullptr);
    CHECK(reinterpret_cast<VoxStopTellsFeedEndFn>(tells)() != 0);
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
int g_nAbnormalEndNotices = 0;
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
    g_nAbnormalEndNotices = 0;
    SetAbnormalEndNotice([] { ++g_nAbnormalEndNotices; });
    vox.Stop();
    CHECK_FALSE(held.LetGoByWatchdog());
    CHECK(g_vProcessEnds == std::vector<unsigned>{kExitThreadNotEnded});
    CHECK(g_nAbnormalEndNotices == 1);
    CHECK(ReadTextFile("report.txt") == "Vox : the feed thread of player 0 did not end within 10000 ms\n");
    // Let go, the thread ends and the player is released as usual.
    CHECK(vox.Release());
    CHECK(VoxThreads().empty());
    SetProcessEnd(nullptr);
    SetAbnormalEndNotice(nullptr);
    g_pHeld = nullptr;
    ReportLogInit(nullptr);
}

namespace {

constexpr const char* kOwnProcessVariable = "KIT_VOX_OWN_PROCESS";

bool InOwnProcess() { return std::getenv(kOwnProcessVariable) != nullptr; }

// The program's last word before an end without its release, left where the test finds it.
void WriteAbnormalEndNotice()
{
    const std::string notice = "abnormal end\n";
    WriteFileBytes("AbnormalEnd.txt", Bytes(notice.begin(), notice.end()));
}

}  // namespace

// Run only by the case below, in a process of its own beside the stand-in: a 0 from Stop taken for
// a feed thread left running would end it at the first stop, with the notice and exit status 3.
TEST_CASE("own process: music changes, stops and a release over a Vox.dll of another make" *
          doctest::skip(!InOwnProcess()))
{
    ReportLogInit("report.txt");
    SetAbnormalEndNotice(WriteAbnormalEndNotice);
    cVox vox;
    REQUIRE(vox.Init());
    REQUIRE(vox.Create(2));
    CHECK(vox.Play(0, "bgm\\Title.ogg", 1));
    CHECK(vox.Play(1, "bgm\\Stage.ogg", 1));
    vox.Stop();
    CHECK(vox.Play(0, "bgm\\Title.ogg", 0));
    CHECK(vox.Release());
    SetAbnormalEndNotice(nullptr);
    ReportLogInit(nullptr);
}

// A Vox.dll that keeps the slot layout but says nothing of what Stop gives, found beside the
// program as a user's own would be: a 0 from its Stop is no feed thread left running.
TEST_CASE("a Vox.dll of another make whose Stop gives 0 leaves the program running to its normal end")
{
    char exe[MAX_PATH] = "";
    REQUIRE(GetModuleFileNameA(nullptr, exe, MAX_PATH) > 0);
    TempDir dir;
    REQUIRE(CopyFileA(exe, "VoxTest.exe", FALSE));
    REQUIRE(CopyFileA(WindowsPath(KIT_VOX_STAND_IN).c_str(), "Vox.dll", FALSE));
    SetEnvironmentVariableA(kOwnProcessVariable, "1");
    const ProgramProcess program(dir.Path() + "\\VoxTest.exe",
                                 "--source-file=*/VoxTest.cpp --test-case=\"own process:*\" --no-version "
                                 "--out=own_process.txt",
                                 std::nullopt);
    SetEnvironmentVariableA(kOwnProcessVariable, nullptr);
    REQUIRE(program.Started());
    const long code = program.WaitExit();
    const std::string output = FileExists("own_process.txt") ? ReadTextFile("own_process.txt") : "no output";
    INFO(output);
    CHECK(code == 0);
    CHECK_FALSE(FileExists("AbnormalEnd.txt"));
    CHECK(ReadTextFile("report.txt").empty());
    // Every call after each stop was made: the music change, the stop, the play after it, the release.
    CHECK(ReadTextFile("StandInCalls.txt") ==
          "0.Close\n0.Open(bgm\\Title.ogg)\n0.SetLoop(2147483647)\n0.Play\n"
          "0.Stop\n1.Close\n1.Open(bgm\\Stage.ogg)\n1.SetLoop(2147483647)\n1.Play\n"
          "1.Stop\n"
          "0.Close\n0.Open(bgm\\Title.ogg)\n0.SetLoop(0)\n0.Play\n"
          "0.Stop\n0.Release\n1.Release\n");
}
