// editor.exe run as a program on a fixture project: its report log, its hidden frame, a second
// instance that is turned away, and what it keeps when it ends.
#include "editor/app/EditorFrame.h"
#include "editor/app/EditorMain.h"

#include "tests/editor/app/EditorFixture.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <sstream>

namespace {

// editor.exe, started as a user starts it.
struct EditorProcess : ProgramProcess {
    EditorProcess() : ProgramProcess(WindowsPath(KIT_EDITOR_EXE), "", std::nullopt) {}
};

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
    EditorProcess editor;
    REQUIRE(editor.Started());
    HWND frame = WaitWindow(editor, kEditorFrameClass, kEditorFrameTitle, TitleMatch::Start);
    REQUIRE(frame);
    // The stage edit window, once its title names the reopened stage.
    const std::string stageTitle = std::string("Tarvell4  ") + kFixtureStagePath;
    HWND stageWindow = WaitWindow(editor, "#32770", stageTitle.c_str(), TitleMatch::Start);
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
        EditorProcess second;
        REQUIRE(second.Started());
        HWND box = WaitWindow(second, "#32770", "二重起動", TitleMatch::Start);
        REQUIRE(box);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        CHECK(second.WaitExit() == 0);
    }

    DeleteFileA("e_data\\EditConfig.dat");
    DeleteFileA("data\\GValInfo.dat");
    CHECK(editor.Close(stageWindow) == 0);
    cEditConfig config;
    REQUIRE(config.Load("e_data\\EditConfig.dat"));
    CHECK(config.m_strLastStage == kFixtureStagePath);
    CHECK(config.m_WindowPos[WINDOW_STAGE_EDIT].m_bStored == 1);
    CHECK(FileExists("data\\GValInfo.dat"));
}
