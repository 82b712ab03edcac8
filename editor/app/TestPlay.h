// Test play: finding the game program (the project's setting, or the program of the working
// folder whose string 1 is "GAME"), the command line that hands it the stage, the start through
// the shell behind a replaceable launcher, and the watch that notices when the game has ended.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cEdPrjOption;

// String 1 of the game program's string table.
extern const wchar_t* const kGameMarker;

// The frame receives this (wParam: the watch's number) when a watched game process has ended.
enum { UM_TESTPLAY_ENDED = WM_APP + 1 };
// The frame posts this to itself when the game's end notice says it ended abnormally: the box
// that says so comes after the notice has returned, so the game is not held while it shows.
enum { UM_TESTPLAY_ABNORMAL = WM_APP + 2 };

// A second start within this many ms of the first is refused without a word.
constexpr uint32_t kTestPlayQuietMs = 3000;

enum class TestPlayRefusal {
    None,    // no test play runs: start
    Quiet,   // one was started less than kTestPlayQuietMs ago: refuse silently
    Box,     // one runs and was started earlier: refuse with the double-start box
};
// Counts in unsigned differences, so that the wrap of the millisecond clock after 49 days does
// not refuse a start for ever.
TestPlayRefusal TestPlayRefusalAt(bool running, uint32_t started, uint32_t now);

// What the shell is asked to start: the program and its parameters ("" for none).
struct GameLaunch {
    std::string m_strProgram;
    std::string m_strParameters;
};

// The launch of program with the stage path as its one argument, in double quotes so that
// blanks and the characters a command line treats specially stay inside it; an empty stage path
// gives no parameters (whole-game test play). False, launch untouched, for a path the game
// could not read back as that one argument: one holding '"' or a control character, or ending
// in a '\' byte (which would escape the closing quote).
bool BuildGameLaunch(const std::string& program, const std::string& stagePath, GameLaunch& launch);

// Starts the launch with owner as the owner of any box the system shows. True when the program
// started; process is then its handle (the caller owns it) or null when the system gave none.
using GameLauncher = bool (*)(HWND owner, const GameLaunch& launch, HANDLE& process);
// Null restores the shell's start ("open", SW_SHOW, the current folder).
void SetGameLauncher(GameLauncher launcher);
bool LaunchGame(HWND owner, const GameLaunch& launch, HANDLE& process);

// The millisecond clock of the double-start guard (timeGetTime); null restores it.
using TestPlayClock = uint32_t (*)();
void SetTestPlayClock(TestPlayClock clock);
uint32_t TestPlayNow();

// Entry `index` (0..15) of one block of a string table: `count` 16-bit words holding 16
// length-prefixed UTF-16 strings. Empty when the entry is empty or the block is too short for it.
std::wstring StringFromBlock(const uint16_t* words, size_t count, unsigned index);
// String `id` of a module's string table, read within the resource's size; empty when missing.
std::wstring LoadStringResource(HMODULE module, unsigned id);
// The file is a program whose string 1 is exactly "GAME". It is opened as data only: none of
// its code runs.
bool IsGameProgram(const char* path);
// The *.exe files of the current folder, names only, in the order the system lists them; false
// when there are none.
bool ListExeFiles(std::vector<std::string>& names);
// The first of names that is the game program; false when none is.
bool FirstGameProgram(const std::vector<std::string>& names, std::string& program);
// The automatic search: FirstGameProgram over ListExeFiles.
bool SearchGameProgram(std::string& program);
// By the project options: the automatic search, or the configured path when a file is there.
// False (program empty) when nothing is found.
bool FindGameProgram(const cEdPrjOption& options, std::string& program);

// Keeps the started game's process (taking ownership; null watches nothing) and posts
// UM_TESTPLAY_ENDED with the watch's number to frame when the process ends. Replaces an earlier
// watch. UI thread only; the system's wait thread only posts the message.
void WatchTestPlay(HANDLE process, HWND frame);
// Whether number names the current watch.
bool IsCurrentTestPlayWatch(WPARAM number);
// Whether window belongs to the watched game's process: the sender of a notice, which a late
// notice of an earlier game or another program's is not. False when nothing is watched, for a
// window that no longer exists, and for a watch whose handle names no process.
bool IsWatchedGameWindow(HWND window);
// The exit status of the watched game's process; STILL_ACTIVE while it runs, when nothing is
// watched and when the status cannot be read.
DWORD WatchedGameExitCode();
// Ends the watch and closes the process handle; a message already posted is then stale.
void StopWatchingTestPlay();
