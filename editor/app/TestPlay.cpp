// Test play: the game program's finder, its command line, its start and the watch on its process.
#include "editor/app/TestPlay.h"

#include "base/ReportLog.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "records/EdPrjOption.h"

#include <shellapi.h>
#include <mmsystem.h>

#include <atomic>

// Finds the game program, builds its command line, starts it and watches its process until it
// ends. FindGameProgram gives the path that BuildGameLaunch combines with the stage, LaunchGame
// passes the result to the current launcher, and the handle it returns goes to WatchTestPlay,
// which owns it from then on. The watch state is shared with a system wait thread, which does no
// more than post a numbered message to the frame. The number lets the UI thread tell a message of
// the present watch from one left over by an earlier watch.
const wchar_t* const kGameMarker = L"GAME";

namespace {

constexpr unsigned kStringsPerBlock = 16;
const char* const kStringTableType = MAKEINTRESOURCEA(6);  // RT_STRING

bool ShellLaunch(HWND owner, const GameLaunch& launch, HANDLE& process)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // Without this flag the shell returns no process handle, and there would be nothing to watch.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpVerb = "open";
    info.lpFile = launch.m_strProgram.c_str();
    info.lpParameters = launch.m_strParameters.empty() ? nullptr : launch.m_strParameters.c_str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteExA(&info)) {
        ReportLogPrintf("ShellExecuteEx %s : error %lu", launch.m_strProgram.c_str(), GetLastError());
        return false;
    }
    process = info.hProcess;
    return true;
}

uint32_t SystemClock() { return timeGetTime(); }

GameLauncher s_launcher = ShellLaunch;
TestPlayClock s_clock = SystemClock;

// The watch: the process handle, the system's wait on it and the number its message carries.
// The wait thread reads only the frame and the number, both atomics.
struct TestPlayWatch {
    HANDLE m_hProcess = nullptr;
    HANDLE m_hWait = nullptr;
    std::atomic<HWND> m_hFrame{nullptr};
    std::atomic<WPARAM> m_nNumber{0};
};
TestPlayWatch s_watch;

// Runs on a wait thread. The number comes from the registration, not from s_watch, so a late
// message still carries the number of the watch it belongs to.
void CALLBACK OnProcessEnded(void* number, BOOLEAN)
{
    const HWND frame = s_watch.m_hFrame.load();
    if (frame)
        PostMessageA(frame, UM_TESTPLAY_ENDED, reinterpret_cast<WPARAM>(number), 0);
}

// The parameter is unsigned so that bytes from 0x80 up, as in Japanese path names, do not turn
// negative and count as control bytes.
bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

} // namespace

TestPlayRefusal TestPlayRefusalAt(bool running, uint32_t started, uint32_t now)
{
    if (!running)
        return TestPlayRefusal::None;
    // Started at 0xFFFFFF00 and asked at 0x00000100, the difference is 0x200, or 512 ms, so the
    // answer is Quiet despite the wrap. A difference of exactly 3000 already gives Box.
    return now - started < kTestPlayQuietMs ? TestPlayRefusal::Quiet : TestPlayRefusal::Box;
}

bool BuildGameLaunch(const std::string& program, const std::string& stagePath, GameLaunch& launch)
{
    if (stagePath.empty()) {
        launch = {program, std::string()};
        return true;
    }
    for (unsigned char c : stagePath)
        if (c == '"' || IsControlByte(c))
            return false;
    // This looks at the last byte, not the last character, so a double-byte character whose second
    // byte is 0x5C is refused as well.
    if (stagePath.back() == '\\')
        return false;
    launch = {program, "\"" + stagePath + "\""};
    return true;
}

void SetGameLauncher(GameLauncher launcher) { s_launcher = launcher ? launcher : ShellLaunch; }

bool LaunchGame(HWND owner, const GameLaunch& launch, HANDLE& process)
{
    // Cleared first, so that a launcher that fails without setting it leaves null and no stale
    // handle.
    process = nullptr;
    return s_launcher(owner, launch, process);
}

void SetTestPlayClock(TestPlayClock clock) { s_clock = clock ? clock : SystemClock; }

uint32_t TestPlayNow() { return s_clock(); }

// Entries have no index, so the earlier ones are skipped by their length words. With the words 0,
// 4, G, A, M, E and index 1, the skip moves at from 0 to 1, the length there is 4, and the text is
// words 2 to 5.
std::wstring StringFromBlock(const uint16_t* words, size_t count, unsigned index)
{
    if (!words || index >= kStringsPerBlock)
        return std::wstring();
    size_t at = 0;
    for (unsigned k = 0; k < index; ++k) {
        // A skipped length can carry at beyond the block, so it is tested before each read.
        if (at >= count)
            return std::wstring();
        at += 1 + size_t(words[at]);
    }
    if (at >= count)
        return std::wstring();
    const size_t length = words[at];
    // Since at is below count here, the subtraction cannot wrap. Adding length to at instead would
    // need its own overflow check.
    if (length > count - at - 1)
        return std::wstring();
    std::wstring text;
    for (size_t i = 0; i < length; ++i)
        text.push_back(wchar_t(words[at + 1 + i]));
    return text;
}

std::wstring LoadStringResource(HMODULE module, unsigned id)
{
    // Block resources are numbered from 1: string 17 lies in block 17 / 16 + 1 = 2 at index 1, and
    // string 1 in block 1 at index 1.
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id / kStringsPerBlock + 1), kStringTableType);
    if (!info)
        return std::wstring();
    const DWORD bytes = SizeofResource(module, info);
    HGLOBAL data = LoadResource(module, info);
    const void* block = data ? LockResource(data) : nullptr;
    if (!block)
        return std::wstring();
    return StringFromBlock(static_cast<const uint16_t*>(block), bytes / sizeof(uint16_t), id % kStringsPerBlock);
}

bool IsGameProgram(const char* path)
{
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return false;
    // The text is copied and compared before FreeLibrary, because the resource memory goes away
    // with the module.
    const bool marked = LoadStringResource(module, 1) == kGameMarker;
    FreeLibrary(module);
    return marked;
}

bool ListExeFiles(std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    if (!ListFiles(paths, ".", "exe"))
        return false;
    for (std::string& path : paths) {
        GetFileNamePart(path);
        names.push_back(path);
    }
    return true;
}

// Stops at the first match, so the order of names decides between several game programs. When none
// matches, program is left as it was.
bool FirstGameProgram(const std::vector<std::string>& names, std::string& program)
{
    for (const std::string& name : names)
        if (IsGameProgram(name.c_str())) {
            program = name;
            return true;
        }
    return false;
}

bool SearchGameProgram(std::string& program)
{
    std::vector<std::string> names;
    return ListExeFiles(names) && FirstGameProgram(names, program);
}

bool FindGameProgram(const cEdPrjOption& options, std::string& program)
{
    program.clear();
    // The automatic search ignores the configured path. The configured path in turn is tested only
    // for being a file, not for the marker string.
    if (options.m_bAutoGameProgram)
        return SearchGameProgram(program);
    const std::string& configured = options.m_strGameProgram;
    if (configured.empty() || FileSystem().Kind(configured.c_str()) != PathKind::File)
        return false;
    program = configured;
    return true;
}

void WatchTestPlay(HANDLE process, HWND frame)
{
    // The earlier watch is ended first, even when process is null, so its wait and handle are
    // released before the fields are overwritten.
    StopWatchingTestPlay();
    if (!process)
        return;
    s_watch.m_hProcess = process;
    // Frame and number are set before the wait is registered, since a process that has already
    // ended can trigger the callback at once.
    s_watch.m_hFrame = frame;
    const WPARAM number = s_watch.m_nNumber.load() + 1;
    s_watch.m_nNumber = number;
    // If registration fails, the handle is still kept: the window and exit code queries go on
    // working, but no end message will be posted.
    if (!RegisterWaitForSingleObject(&s_watch.m_hWait, process, OnProcessEnded, reinterpret_cast<void*>(number),
                                     INFINITE, WT_EXECUTEONLYONCE)) {
        ReportLogPrintf("RegisterWaitForSingleObject : error %lu", GetLastError());
        s_watch.m_hWait = nullptr;
    }
}

bool IsCurrentTestPlayWatch(WPARAM number)
{
    // Stopping leaves the number unchanged, so the handle test is what makes a message stale
    // between a stop and the next watch.
    return s_watch.m_hProcess && number == s_watch.m_nNumber.load();
}

bool IsWatchedGameWindow(HWND window)
{
    DWORD process = 0;
    if (!s_watch.m_hProcess || !window || !GetWindowThreadProcessId(window, &process))
        return false;
    return process == GetProcessId(s_watch.m_hProcess);
}

DWORD WatchedGameExitCode()
{
    DWORD code = STILL_ACTIVE;
    if (!s_watch.m_hProcess || !GetExitCodeProcess(s_watch.m_hProcess, &code))
        return STILL_ACTIVE;
    return code;
}

void StopWatchingTestPlay()
{
    if (s_watch.m_hWait)
        UnregisterWaitEx(s_watch.m_hWait, INVALID_HANDLE_VALUE);
    s_watch.m_hWait = nullptr;
    if (s_watch.m_hProcess)
        CloseHandle(s_watch.m_hProcess);
    s_watch.m_hProcess = nullptr;
}
