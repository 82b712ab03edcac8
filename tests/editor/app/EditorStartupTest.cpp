// The start-up's branches (default data, missing configuration, a project that cannot be
// loaded) and what the shutdown keeps.
#include "editor/app/EditorMain.h"

#include "base/ReportLog.h"
#include "common/TimerResolution.h"
#include "records/GValInfo.h"
#include "tests/editor/app/EditorFixture.h"

#include <doctest/doctest.h>

#include <filesystem>

namespace {

// Leaves a project that has only default data. The old default folder goes first because a rename
// onto a folder with files in it fails.
void MoveDataToDefault()
{
    std::filesystem::remove_all("default");
    std::filesystem::rename("data", "default");
}

// Closes the stage edit window from inside the message loop, as the user would.
void CALLBACK CloseStageWindow(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The timer keeps firing until the stage edit window exists, so a tick that comes too early
    // does nothing and the next one tries again.
    if (!g_pStageEditWindow || !g_pStageEditWindow->m_hWnd)
        return;
    KillTimer(nullptr, timer);
    // Posted rather than sent, so the loop handles the close after this callback has returned;
    // with the timer already killed, it is posted once.
    PostMessageA(g_pStageEditWindow->m_hWnd, WM_CLOSE, 0, 0);
}

// Reads the file afresh instead of g_EditState, so a check sees what was really written.
std::string LastStageOnDisk()
{
    cEditConfig config;
    REQUIRE(config.Load("e_data\\EditConfig.dat"));
    return config.m_strLastStage;
}

} // namespace

TEST_CASE("start-up branches")
{
    // The answer goes to each message box of the case; captions lists the boxes expected, in
    // order, and empty means that none may appear.
    struct Case {
        const char* name;
        void (*prepare)();
        int answer;
        bool started;
        std::vector<std::string> captions;
        bool stageOpen;
    };
    const Case cases[] = {
        {"data present", [] {}, IDOK, true, {}, true},
        {"only default, Yes", MoveDataToDefault, IDYES, true, {"デフォルトデータ作成の確認"}, true},
        {"only default, No", MoveDataToDefault, IDNO, false, {"デフォルトデータ作成の確認"}, false},
        {"neither", [] { std::filesystem::remove_all("data"); std::filesystem::remove_all("default"); }, IDOK, false, {}, false},
        {"no EditConfig", [] { DeleteFileA("e_data\\EditConfig.dat"); }, IDOK, true, {}, false},
        {"the project does not load", [] { DeleteFileA("data\\System.dat"); }, IDOK, false, {"エラー", "エラー"}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        EditorProject project(true);
        // Runs once the fixture project is in place and before the start-up looks at it, since it
        // moves or deletes the project's files.
        c.prepare();
        MessageBoxAnswerer answerer(c.answer);
        const bool started = EditorStartup();
        CHECK(started == c.started);
        std::vector<std::string> captions;
        for (const AnsweredBox& box : MessageBoxesOf(answerer))
            captions.push_back(box.caption);
        CHECK(captions == c.captions);
        // A project that fails to load still leaves user_data behind, while a refused question or
        // a lack of both data folders ends the start-up before it is made.
        CHECK(std::filesystem::exists("user_data") == (c.started || std::string(c.name) == "the project does not load"));
        CHECK(g_EditState.g_bStageOpen == int(c.stageOpen));
        if (started) {
            CheckFrameWindow(g_hMainWnd);
            CHECK(g_bEditorStarted);
        }
        // Needed after a failed start too: the editor's state is global and would carry over into
        // the next case.
        TearDownEditor();
    }
}

TEST_CASE("a project that does not load forgets the last stage on disk")
{
    EditorProject project(true);
    DeleteFileA("data\\WorldMap.dat");
    MessageBoxAnswerer answerer(IDOK);
    CHECK_FALSE(EditorStartup());
    const std::vector<AnsweredBox> boxes = MessageBoxesOf(answerer);
    REQUIRE(boxes.size() == 2);
    CHECK(boxes[1].text == "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！");
    // No shutdown has run here, so the start-up itself must have emptied the stored path.
    CHECK(LastStageOnDisk().empty());
    TearDownEditor();
}

TEST_CASE("the shutdown keeps the last stage only after a successful start, and the variable names always")
{
    EditorProject project(true);
    {
        MessageBoxAnswerer answerer(IDOK);
        REQUIRE(EditorStartup());
    }
    // Differs from the fixture's stage, so finding it on disk proves that the shutdown wrote it.
    g_EditState.m_strStagePath = "data\\stg4\\Other.stg4_668";
    g_GValInfo.At(0).m_strName = "残り時間";
    EditorShutdown();
    CHECK(LastStageOnDisk() == "data\\stg4\\Other.stg4_668");
    cCheckedVector<cEdValInfo> names;
    REQUIRE(LoadGValInfo(names, "data\\GValInfo.dat"));
    CHECK(names.At(0).m_strName == "残り時間");
    TearDownEditor();

    // A third path: had this shutdown without a start saved it, the file would no longer name
    // Other.
    g_EditState.m_strStagePath = "data\\stg4\\Third.stg4_668";
    EditorShutdown();
    CHECK(LastStageOnDisk() == "data\\stg4\\Other.stg4_668");
    g_EditState.m_strStagePath.clear();
}

TEST_CASE("a whole run in-process ends with the timer resolution restored, started or not")
{
    struct Case {
        const char* name;
        bool withData;
        bool started;
    };
    const Case cases[] = {{"the loop runs until the stage window closes", true, true},
                          {"the start-up fails: no data and no default data", false, false}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        EditorProject project(true);
        if (!c.withData) {
            std::filesystem::remove_all("data");
            std::filesystem::remove_all("default");
        }
        MessageBoxAnswerer answerer(IDOK);
        // Set before the call below, which returns only when the run is over; the editor's own
        // message loop dispatches the ticks.
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseStageWindow);
        CHECK(EditorWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW) == 0);
        // When the start-up fails, no stage window appears and the callback never kills the timer;
        // after a full run this call finds it already gone.
        KillTimer(nullptr, timer);
        CHECK(RaisedTimerResolutions() == 0);
        CHECK(g_bEditorStarted == c.started);
        CHECK(MessageBoxesOf(answerer).empty());
        if (c.started)
            CHECK(LastStageOnDisk() == kFixtureStagePath);
        TearDownEditor();
        ReportLogInit(nullptr);
    }
}
