// An X display of a test's own beside the one its Wine desktop is on, for a program the test
// starts there: the place a program lands when it is started with a display of its own while
// another run's program holds the prefix's desktop on another display. Under Wine only: the X
// server is a Unix program, which Wine starts like a Windows one. Windows builds only.
#pragma once

#include "tests/support/ProgramProcess.h"

#include <windows.h>

#include <fstream>
#include <optional>
#include <string>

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

// A variable of this process's environment set for as long as the scope lasts, then as it was:
// a program started meanwhile receives it (Wine passes DISPLAY on to the program's X connection).
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const std::string& value) : m_name(name)
    {
        char previous[1024];
        const DWORD length = GetEnvironmentVariableA(name, previous, sizeof previous);
        if (length > 0 && length < sizeof previous)
            m_previous = std::string(previous, length);
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~EnvironmentScope() { SetEnvironmentVariableA(m_name, m_previous ? m_previous->c_str() : nullptr); }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};
