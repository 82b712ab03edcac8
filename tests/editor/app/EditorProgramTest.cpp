// editor.exe run as a program on a fixture project: its report log, its hidden frame, a second
// instance that is turned away, and what it keeps when it ends.
#include "editor/app/EditorFrame.h"
#include "editor/app/EditorMain.h"

#include "tests/editor/app/EditorFixture.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <sstream>

namespace {

constexpr DWORD kStartTimeoutMs = 30000;

std::string EditorProgramPath() { return fixture::BuildPath(KIT_EDITOR_EXE); }

struct Process {
    PROCESS_INFORMATION info = {};
    bool started = false;

    Process()
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + EditorProgramPath() + "\"";
        started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &info) != 0;
    }
    ~Process()
    {
        if (!started)
            return;
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 99);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    // The exit code, or -1 when it has not ended within the time.
    long WaitExit(DWORD ms)
    {
        if (WaitForSingleObject(info.hProcess, ms) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return long(code);
    }
};

struct FoundWindow {
    DWORD process;
    const char* className;
    const char* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto* wanted = reinterpret_cast<FoundWindow*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[128] = "", title[128] = "";
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, title, sizeof title);
    if (process == wanted->process && std::string(name) == wanted->className &&
        (!wanted->title || std::string(title).rfind(wanted->title, 0) == 0)) {
        wanted->found = window;
        return FALSE;
    }
    return TRUE;
}

// Polls for a top-level window of the process; null after the time.
HWND WaitWindow(const Process& process, const char* className, const char* title)
{
    for (DWORD waited = 0; waited < kStartTimeoutMs; waited += 50) {
        FoundWindow wanted = {process.info.dwProcessId, className, title, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&wanted));
        if (wanted.found)
            return wanted.found;
        Sleep(50);
    }
    return nullptr;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_CASE("editor.exe on a fixture project: log, hidden frame, one instance, and what it keeps")
{
    EditorProject project(true);
    Process editor;
    REQUIRE(editor.started);
    HWND frame = WaitWindow(editor, kEditorFrameClass, kEditorFrameTitle);
    REQUIRE(frame);
    // The stage edit window, once its title names the reopened stage.
    const std::string stageTitle = std::string("Tarvell4  ") + kFixtureStagePath;
    HWND stageWindow = WaitWindow(editor, "#32770", stageTitle.c_str());
    REQUIRE(stageWindow);

    CheckFrameWindow(frame);

    const std::vector<std::string> log = Lines(ReadTextFile(kEditorReportLog));
    REQUIRE(log.size() >= 8);
    CHECK(log[0] == "App : ver 668");
    const char* const systemLines[] = {"OS : ", "CPU : ", "Mem Total : ", "Mem Free : ",
                                       "Vir Total : ", "Vir Free : ", "HD Free : "};
    for (int i = 0; i < 7; ++i) {
        CAPTURE(i);
        CHECK(log[size_t(i) + 1].rfind(systemLines[i], 0) == 0);
    }

    {
        Process second;
        REQUIRE(second.started);
        HWND box = WaitWindow(second, "#32770", "二重起動");
        REQUIRE(box);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        CHECK(second.WaitExit(kStartTimeoutMs) == 0);
    }

    DeleteFileA("e_data\\EditConfig.dat");
    DeleteFileA("data\\GValInfo.dat");
    PostMessageA(stageWindow, WM_CLOSE, 0, 0);
    CHECK(editor.WaitExit(kStartTimeoutMs) == 0);
    cEditConfig config;
    REQUIRE(config.Load("e_data\\EditConfig.dat"));
    CHECK(config.m_strLastStage == kFixtureStagePath);
    CHECK(config.m_WindowPos[WINDOW_STAGE_EDIT].m_bStored == 1);
    CHECK(FileExists("data\\GValInfo.dat"));
}
