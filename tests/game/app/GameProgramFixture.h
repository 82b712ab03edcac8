// What a test that runs game.exe itself needs: a copy of the shipped project to run it on, the
// process (its windows, waits and screen pixels are the shared ProgramProcess ones), and the
// game's report log.
#pragma once

#include "tests/support/ProgramProcess.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace game_program {

// A copy of project/ with data\ filled from default\ and a System.ini of the test's choice.
struct GameProject {
    TempDir dir;
    explicit GameProject(const std::string& systemIni)
    {
        CopyShippedProject(true);
        WriteFileBytes("System.ini", Bytes(systemIni.begin(), systemIni.end()));
        // A shipped project holds the Ogg player beside the programs.
        REQUIRE(CopyFileA(WindowsPath(KIT_VOX_DLL).c_str(), "Vox.dll", FALSE));
    }
};

inline const std::string kWindowIni =
    "Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\nVSync=0\r\nShowFps=0\r\nFreeStage=\r\nExit\r\n";

// game.exe; byEditor: shown with SW_SHOW, as the editor starts a test play.
struct GameProcess : ProgramProcess {
    GameProcess(const std::string& arguments, bool byEditor)
        : ProgramProcess(WindowsPath(KIT_GAME_EXE), arguments, WORD(byEditor ? SW_SHOW : SW_SHOWNORMAL))
    {
    }
};

inline std::vector<std::string> LogLines()
{
    std::vector<std::string> lines;
    const std::string text = ReadTextFile("Report_Game.txt");
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The log opens with the program's version and holds no error line.
inline void CheckCleanLog()
{
    const std::vector<std::string> lines = LogLines();
    REQUIRE_FALSE(lines.empty());
    CHECK(lines[0] == "App : ver 668");
    for (const std::string& line : lines) {
        CAPTURE(line);
        CHECK(line.find("err V[") == std::string::npos);
        CHECK(line.find("err L[") == std::string::npos);
    }
}

inline bool LogHas(const std::string& text)
{
    return ReadTextFile("Report_Game.txt").find(text) != std::string::npos;
}

// The game's report log, shown with a failed check.
inline std::string Log()
{
    return FileExists("Report_Game.txt") ? ReadTextFile("Report_Game.txt") : std::string("(no log)");
}

} // namespace game_program
