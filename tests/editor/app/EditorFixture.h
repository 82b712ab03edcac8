// The editor started in-process on a fixture project: the frame and the stage edit window up,
// torn down again afterwards, so that each test starts from a fresh project folder.
#pragma once

#include "common/Dlg.h"
#include "common/Hook.h"
#include "editor/app/EditorFlags.h"
#include "editor/app/EditorFrame.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorMain.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "records/EditConfig.h"
#include "tests/editor/app/ProjectFixture.h"
#include "tests/support/BmpFile.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/ProgramProcess.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

// The stage the fixture can have open: 40 × 20 cells, three undo steps, one block at (2, 3).
constexpr const char* kFixtureStagePath = "data\\stg4\\Stage1.stg4_668";
constexpr int kFixtureStageWidth = 40;
constexpr int kFixtureStageHeight = 20;

namespace fixture {

// The player library a shipped project holds beside the programs.
inline void CopyVox()
{
    REQUIRE(CopyFileA(WindowsPath(KIT_VOX_DLL).c_str(), "Vox.dll", FALSE));
}

inline void WriteToolbarPictures()
{
    CreateDirectoryA("e_bmp", nullptr);
    WriteBmp24("e_bmp\\ToolBar_Palette.bmp", 48, 15, [](int x, int) { return 0x102030u * unsigned(x / 16 + 1); });
    WriteBmp24("e_bmp\\ToolBar_TestPlay.bmp", 32, 15, [](int x, int) { return 0x302010u * unsigned(x / 16 + 1); });
    WriteBmp24("e_bmp\\ToolBar_Pen.bmp", 80, 15, [](int x, int) { return 0x203010u * unsigned(x / 16 + 1); });
    WriteBmp24("e_bmp\\ToolBar_PltEdit.bmp", 32, 15, [](int x, int) { return 0x102030u * unsigned(x / 16 + 3); });
    WriteBmp24("e_bmp\\ToolBar_WorldPalette.bmp", 32, 15, [](int x, int) { return 0x203010u * unsigned(x / 16 + 1); });
}

inline void WriteFixtureStage()
{
    cEdStage stage;
    stage.SetSize(kFixtureStageWidth, kFixtureStageHeight, 0, 0);
    stage.m_nUndoCount = 3;
    stage.m_vBlockLayer.At(stage.CellIndex(2, 3)).m_sGraphic = 5;
    REQUIRE(stage.Save(kFixtureStagePath));
}

// EditConfig naming the last stage ("" for none).
inline void WriteEditConfig(const std::string& lastStage)
{
    CreateDirectoryA("e_data", nullptr);
    cEditConfig config;
    config.m_strLastStage = lastStage;
    REQUIRE(config.Save("e_data\\EditConfig.dat"));
}

// The last write of a file that exists.
inline FILETIME WriteTime(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    REQUIRE(GetFileAttributesExA(path, GetFileExInfoStandard, &data));
    return data.ftLastWriteTime;
}

// Messages of the thread, until the queue is empty.
inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        if (!g_WndManager.PreTranslate(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

} // namespace fixture

// Serves the in-process editor's messages until done() or the program wait's time has passed;
// false when the time ran out first.
template <typename Done>
bool PumpEditorUntil(Done done)
{
    return PumpUntil(done, kProgramTimeoutMs, fixture::Pump);
}

// Captions and texts of the message boxes an answerer saw, without the editor's own windows
// (which the answerer sees activated too).
inline std::vector<AnsweredBox> MessageBoxesOf(const MessageBoxAnswerer& answerer)
{
    std::vector<AnsweredBox> boxes;
    for (const AnsweredBox& box : answerer.Boxes())
        if (box.caption != "Tarvell4" && box.caption.rfind("Tarvell4  ", 0) != 0)
            boxes.push_back(box);
    return boxes;
}

// The frame: class Tarvell4_Editor, title Tarvell4, shown off the screen at (9999, 9999).
inline void CheckFrameWindow(HWND frame)
{
    REQUIRE(frame);
    RECT placed;
    GetWindowRect(frame, &placed);
    CHECK(placed.left == 9999);
    CHECK(placed.top == 9999);
    char text[64] = "";
    GetClassNameA(frame, text, sizeof text);
    CHECK(std::string(text) == "Tarvell4_Editor");
    GetWindowTextA(frame, text, sizeof text);
    CHECK(std::string(text) == "Tarvell4");
    CHECK(IsWindowVisible(frame));
}

// Resets the editor's process-wide state after a start-up that ran in this test.
inline void TearDownEditor()
{
    if (g_hMainWnd && IsWindow(g_hMainWnd))
        DestroyWindow(g_hMainWnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            DispatchMessageA(&msg);
    SetMainWindow(nullptr);
    g_bEditorStarted = false;
    g_bTestPlayRunning = 0;
    g_bAppActive = 0;
    g_EditState.Reset();
    g_EditState.ClearHistory();
    g_Mci.Uninit();
    g_Bgm.Release();
    cHook::Unhook();
}

// A fixture project in a fresh folder; with a stage, the editor reopens kFixtureStagePath.
struct EditorProject {
    explicit EditorProject(bool withStage)
    {
        WriteFixtureProject();
        fixture::CopyVox();
        fixture::WriteToolbarPictures();
        CreateDirectoryA("data\\stg4", nullptr);
        if (withStage)
            fixture::WriteFixtureStage();
        fixture::WriteEditConfig(withStage ? kFixtureStagePath : "");
        REQUIRE(RegisterEditorFrameClass(GetModuleHandleA(nullptr)));
        DLG_CLASS::SetBuiltInScrollIds(kStageHScrollId, kStageVScrollId);
    }
    TempDir dir;
};

// The editor started on a fixture project, its windows up.
struct RunningEditor {
    explicit RunningEditor(bool withStage = true) : project(withStage)
    {
        REQUIRE(EditorStartup());
        REQUIRE(g_pStageEditWindow);
        window = g_pStageEditWindow;
        fixture::Pump();
    }
    ~RunningEditor() { TearDownEditor(); }
    RunningEditor(const RunningEditor&) = delete;
    RunningEditor& operator=(const RunningEditor&) = delete;

    void Command(WORD id) { SendMessageA(g_pStageEditWindow->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    EditorProject project;
    cStageEditWindow* window = nullptr;
};
