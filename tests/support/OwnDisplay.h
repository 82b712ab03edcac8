// An X display of a test's own beside the one its Wine desktop is on, and a Windows program
// started on it: where tools/run puts a program while another run's program holds the prefix's
// desktop on another display. Under Wine only: the X server and the program's start are Unix
// commands, which Wine runs as it runs a Windows program. Windows builds only.
#pragma once

#include "tests/support/ProgramProcess.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The Unix path of a Windows path, through Wine's own conversion; empty where there is none (not
// under Wine).
inline std::string UnixPathOf(const std::string& windowsPath)
{
    using UnixNameFn = char*(CDECL*)(const WCHAR*);
    const auto unixName = reinterpret_cast<UnixNameFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return "";
    std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* converted = unixName(wide.c_str());
    if (!converted)
        return "";
    std::string path = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return path;
}

// Runs a Unix shell command line through Wine; false when it could not be started.
inline bool StartUnixCommand(const std::string& command)
{
    std::string commandLine = "Z:\\bin\\sh -c \"" + command + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    // A Unix program started this way has no handles to close but these, when Wine gives them.
    if (info.hThread)
        CloseHandle(info.hThread);
    if (info.hProcess)
        CloseHandle(info.hProcess);
    return true;
}

// A virtual X server on a display number it picks itself (Xvfb -displayfd), up once Name() is not
// empty. A shell beside it ends it once the file it wrote its number to is gone: the destructor
// removes the file. Started from a tools/test run both carry the run's mark, so the run ends them
// even when the test is killed.
class OwnDisplay {
public:
    // folder: a Windows path of a folder the test owns, for the file the server writes its number to.
    explicit OwnDisplay(const std::string& folder) : m_numberFile(folder + "\\display-number")
    {
        const std::string numberFile = UnixPathOf(m_numberFile);
        if (numberFile.empty()) {
            m_failure = "not under Wine: no X server can be started here";
            return;
        }
        const std::string quoted = "'" + numberFile + "'";
        // The shell and the server keep none of the test's output open. The file is made before the
        // server starts: the shell's watch must find it from its first look.
        if (!StartUnixCommand("exec </dev/null >/dev/null 2>&1; : >" + quoted +
                              "; Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + quoted +
                              " & server=$!; while [ -e " + quoted + " ]; do sleep 0.2; done; kill $server")) {
            m_failure = "Xvfb could not be started";
            return;
        }
        std::string number;
        PumpUntil([&] {
            std::ifstream file(m_numberFile);
            return static_cast<bool>(std::getline(file, number)) && !number.empty();
        });
        if (number.empty())
            m_failure = "Xvfb did not say its display within the time";
        else
            m_name = ":" + number;
    }
    ~OwnDisplay() { DeleteFileA(m_numberFile.c_str()); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // ":N"; empty when the server is not up (Failure() says why).
    const std::string& Name() const { return m_name; }
    const std::string& Failure() const { return m_failure; }

private:
    std::string m_numberFile;
    std::string m_name;
    std::string m_failure;
};

// The ids of the running processes of that file name ("editor.exe").
inline std::vector<DWORD> ProcessesNamed(const std::string& fileName)
{
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (_stricmp(entry.szExeFile, fileName.c_str()) == 0)
            found.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

// Starts a Windows program on the display, in the current folder, as tools/run starts one
// (tools/wine-run, on this test's Wine prefix and server): Wine takes a program's X display from
// the Unix environment it was started in, which a Windows parent cannot change. The id of the
// program's process once it runs (for ProgramProcess to take); 0 when it did not start.
inline DWORD StartOnDisplay(const OwnDisplay& display, const std::string& unixProgram)
{
    const char* source = std::getenv("KIT_SOURCE_DIR");
    const char* prefix = std::getenv("WINEPREFIX");
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    const std::string unixFolder = UnixPathOf(folder);
    const size_t slash = unixProgram.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? unixProgram : unixProgram.substr(slash + 1);
    const std::vector<DWORD> before = ProcessesNamed(fileName);
    if (!source || !prefix || unixFolder.empty() || display.Name().empty() ||
        !StartUnixCommand("cd '" + unixFolder + "' && exec env -u CTEST_RESOURCE_GROUP_0_SHARD DISPLAY='" +
                          display.Name() + "' KIT_WINEPREFIX='" + prefix + "' '" + source + "/tools/wine-run' '" +
                          unixProgram + "'"))
        return 0;
    DWORD id = 0;
    PumpUntil([&] {
        for (DWORD running : ProcessesNamed(fileName))
            if (std::find(before.begin(), before.end(), running) == before.end())
                id = running;
        return id != 0;
    });
    return id;
}
