// Threaded stage load: the repair of a damaged stage file before the load, the boxes the user
// sees, numbered files, and a quit request or a second load arriving while the thread reads.
#include "editor/app/StageLoad.h"

#include "base/ReportLog.h"
#include "editor/app/EditorGlobals.h"
#include "records/EdStage.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace {

const char* const kStagePath = "data\\stg4\\Stage1.stg4_668";
// Same file name as the stage, in the work folder; this is where the repair finds its copy.
const char* const kBackupPath = "data\\work\\Stage1.stg4_668";
// Spells out kStagePath, so the two have to be changed together.
const std::string kFailureText = "ステージファイル data\\stg4\\Stage1.stg4_668 の読み込みに失敗しました！";

// Messages are removed without being dispatched, WM_QUIT included. A quit left over from one test
// would otherwise make the next load give up.
void DrainQueue()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ;
}

struct LoadFixture {
    TempDir dir;
    MessageBoxAnswerer answerer{IDOK};

    LoadFixture()
    {
        ReportLogInit("report.txt");
        std::filesystem::create_directories("data/stg4");
        std::filesystem::create_directories("data/work");
        DrainQueue();
        // g_Stage is shared by all the tests, so what an earlier load left in it is cleared here.
        g_Stage.SetDefaults();
        g_Stage.m_strPath.clear();
    }
    // This body runs before the members are destroyed, so the report log is reset while the
    // temporary folder still exists. The reader is reset too, or a test's substitute would serve
    // the next test.
    ~LoadFixture()
    {
        SetStageReader(nullptr);
        DrainQueue();
        ReportLogInit(nullptr);
    }
};

// Saves a stage told apart by its name and time limit; gives the file's bytes.
Bytes SaveStage(const char* path, const char* name, int32_t timeLimit)
{
    cEdStage stage;
    stage.m_strName = name;
    stage.m_nTimeLimit = timeLimit;
    // A marked block lets a test check that the cells were read, not only the header values.
    stage.m_vBlockLayer[static_cast<size_t>(stage.CellIndex(1, 1))].m_sGraphic = 3;
    REQUIRE(stage.Save(path));
    return ReadFileBytes(path);
}

// Ten bytes are more than the four-byte end marker, so the marker is surely lost. The file must
// hold at least ten bytes, or the size would wrap round.
Bytes CutShort(const char* path)
{
    Bytes bytes = ReadFileBytes(path);
    bytes.resize(bytes.size() - 10);
    WriteFileBytes(path, bytes);
    return bytes;
}

// Removes one message of the given kind and leaves wParam alone if there is none. Windows returns
// a pending WM_QUIT whatever the filter, so a test expecting both must take WM_QUIT first.
bool TakeMessage(UINT message, WPARAM& wParam)
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, message, message, PM_REMOVE))
        return false;
    wParam = msg.wParam;
    return true;
}

} // namespace

TEST_CASE_FIXTURE(LoadFixture, "an intact stage file loads unchanged and silently")
{
    const Bytes saved = SaveStage(kStagePath, "intact", 123);
    // Guards the step back of four bytes from the end on the next line.
    REQUIRE(saved.size() >= 4);
    CHECK(Bytes(saved.end() - 4, saved.end()) == Bytes{0x15, 0xCD, 0x5B, 0x07});
    cEdStage target;

    CHECK(LoadStageThreaded(kStagePath, 0, &target) == 1);

    CHECK(answerer.Boxes().empty());
    CHECK(ReadFileBytes(kStagePath) == saved);
    CHECK(g_Stage.m_strName == "intact");
    CHECK(g_Stage.m_strPath == kStagePath);
    CHECK(g_Stage.m_bNumbered == 0);
    CHECK(g_Stage.m_bLoadDone == 1);
    CHECK(g_Stage.m_vBlockLayer[static_cast<size_t>(g_Stage.CellIndex(1, 1))].m_sGraphic == 3);
    CHECK(target.m_strName == "intact");
    CHECK(target.m_nTimeLimit == 123);
    // A new cEdStage does have cells, as SaveStage relies on, so an empty layer means the load
    // emptied it. The target gets the header values while the cells are kept in g_Stage alone.
    CHECK(target.m_vBlockLayer.empty());
    CHECK_FALSE(g_StageLoadThread.HasThread());
}

TEST_CASE_FIXTURE(LoadFixture, "a cut stage file is restored from its backup, the user is told, the backup loads")
{
    // The two files differ in name and time limit, so the checks can tell which one was loaded.
    const Bytes backup = SaveStage(kBackupPath, "backup", 321);
    SaveStage(kStagePath, "newer", 5);
    CutShort(kStagePath);
    cEdStage target;

    CHECK(LoadStageThreaded(kStagePath, 0, &target) == 1);

    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].caption == "ファイルの復旧");
    CHECK(answerer.Boxes()[0].text ==
          "破損ファイル data\\stg4\\Stage1.stg4_668 を復旧しました！\n"
          "※ただし、前回の更新内容が保存されていない可能性があります…");
    CHECK(ReadFileBytes(kStagePath) == backup);
    // The repair uses the backup up; afterwards the only intact copy is the stage file itself.
    CHECK_FALSE(FileExists(kBackupPath));
    CHECK(g_Stage.m_strName == "backup");
    CHECK(target.m_strName == "backup");
    CHECK(target.m_nTimeLimit == 321);
}

TEST_CASE_FIXTURE(LoadFixture, "a cut stage file without an intact backup survives and the load fails")
{
    SaveStage(kStagePath, "newer", 5);
    const Bytes damaged = CutShort(kStagePath);
    // The empty subcase gives a run with no backup at all, as doctest repeats the test once per
    // subcase.
    SUBCASE("no backup") {}
    SUBCASE("the backup is cut too")
    {
        SaveStage(kBackupPath, "backup", 321);
        CutShort(kBackupPath);
    }
    cEdStage target;
    target.m_strName = "untouched";

    CHECK(LoadStageThreaded(kStagePath, 0, &target) == 0);

    // A repair that fails must not destroy what is left of the stage, so the cut bytes stay as
    // they were.
    CHECK(ReadFileBytes(kStagePath) == damaged);
    // The failed repair reports first, then the failed load.
    REQUIRE(answerer.Boxes().size() == 2);
    CHECK(answerer.Boxes()[0].caption == "エラー");
    CHECK(answerer.Boxes()[0].text.rfind("破損ファイル data\\stg4\\Stage1.stg4_668 を復旧できませんでした！\n", 0) == 0);
    CHECK(answerer.Boxes()[1].caption == "エラー");
    CHECK(answerer.Boxes()[1].text == kFailureText);
    CHECK(g_Stage.m_bLoadDone == 0);
    CHECK(target.m_strName == "untouched");
}

TEST_CASE_FIXTURE(LoadFixture, "a missing stage file gives the failure box and leaves the stage as it was")
{
    g_Stage.m_strName = "before";

    CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 0);

    // A single box: a file that is missing, unlike a damaged one, brings no message about a
    // repair.
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].text == kFailureText);
    CHECK(g_Stage.m_strName == "before");
}

TEST_CASE_FIXTURE(LoadFixture, "a version-173 stage file is not checked for the end marker")
{
    // Eight bytes with no end marker, which in a current file would count as damage.
    Bytes old;
    PutU32(old, 173);
    PutU32(old, 20);
    WriteFileBytes(kStagePath, old);
    // An intact backup lies ready, so a mistaken repair would replace the stage file and use up
    // the backup; both are compared below.
    const Bytes backup = SaveStage(kBackupPath, "backup", 321);
    // These eight bytes are no loadable stage, so the reader just reports success and only the
    // check before it is tested.
    SetStageReader([](cEdStage&, const char*) { return 1; });

    CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 1);

    CHECK(answerer.Boxes().empty());
    CHECK(ReadFileBytes(kStagePath) == old);
    CHECK(ReadFileBytes(kBackupPath) == backup);
}

TEST_CASE_FIXTURE(LoadFixture, "a numbered load takes the newest numbered file, and none found gives 0 silently")
{
    SaveStage("data\\stg4\\Name.stg4_003", "three", 3);
    SaveStage("data\\stg4\\Name.stg4_012", "twelve", 12);

    // The path has no number; the load finds 003 and 012, takes 012 and records the full name in
    // m_strPath.
    CHECK(LoadStageThreaded("data\\stg4\\Name.stg4", 1, nullptr) == 1);
    CHECK(g_Stage.m_strPath == "data\\stg4\\Name.stg4_012");
    CHECK(g_Stage.m_bNumbered == 1);
    CHECK(g_Stage.m_strName == "twelve");

    // Finding no numbered file ends the call before the failure box, and g_Stage keeps the
    // previous load.
    CHECK(LoadStageThreaded("data\\stg4\\Other.stg4", 1, nullptr) == 0);
    CHECK(answerer.Boxes().empty());
    CHECK(g_Stage.m_strName == "twelve");
}

namespace {

DWORD g_nUiThread = 0;
// Atomic because the reading thread sets it and the UI thread reads it.
std::atomic<bool> g_bReaderFinished{false};

// Asks the UI thread to quit, then goes on reading well past the stop protocol's 200 ms.
int QuitThenReadSlowly(cEdStage& stage, const char* path)
{
    // The value 9 differs from the 7 used for the quit posted before the call, so each subcase
    // recognises its own message.
    PostThreadMessageA(g_nUiThread, WM_QUIT, 9, 0);
    Sleep(400);
    const int loaded = stage.Load(path);
    g_bReaderFinished = true;
    return loaded;
}

} // namespace

TEST_CASE_FIXTURE(LoadFixture, "a quit request abandons the load but stays in the queue, as do other messages")
{
    SaveStage(kStagePath, "intact", 123);
    g_nUiThread = GetCurrentThreadId();
    g_bReaderFinished = false;
    // Already waiting when the load starts; the load must neither take nor dispatch it, and the 5
    // identifies it at the end.
    PostThreadMessageA(g_nUiThread, WM_APP, 5, 0);
    WPARAM wParam = 0;

    SUBCASE("posted before the call")
    {
        PostQuitMessage(7);
        CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 0);
        CHECK(TakeMessage(WM_QUIT, wParam));
        CHECK(wParam == 7);
    }
    SUBCASE("posted while the thread reads")
    {
        SetStageReader(QuitThenReadSlowly);
        CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 0);
        CHECK(g_bReaderFinished);  // not cut off by the stop protocol
        CHECK(TakeMessage(WM_QUIT, wParam));
        CHECK(wParam == 9);
    }
    CHECK(answerer.Boxes().empty());
    // Even where the reader has read the file to its end, an abandoned load is not marked as done.
    CHECK(g_Stage.m_bLoadDone == 0);
    CHECK_FALSE(g_StageLoadThread.HasThread());
    CHECK(TakeMessage(WM_APP, wParam));
    CHECK(wParam == 5);
}

namespace {

HWND g_hRequestWindow = nullptr;
// -1 is neither of the results 0 and 1, so it shows when the second load was never asked for.
int g_nSecondResult = -1;

// Runs on the UI thread while that thread waits inside the first LoadStageThreaded, so the call
// here is a nested one.
LRESULT CALLBACK RequestWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 1) {
        g_nSecondResult = LoadStageThreaded(kStagePath, 0, nullptr);
        return 1;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// Sends the UI thread a request that starts a second load, then reads.
int SendSecondLoadThenRead(cEdStage& stage, const char* path)
{
    // SendMessageA holds the reading thread until the window procedure returns. If the second load
    // waited for the first, each thread would wait for the other for ever, hence the need for an
    // immediate 0.
    SendMessageA(g_hRequestWindow, WM_APP + 1, 0, 0);
    return stage.Load(path);
}

// Posts the UI thread a message, then takes its time.
int PostThenReadSlowly(cEdStage& stage, const char* path)
{
    PostThreadMessageA(g_nUiThread, WM_APP + 2, 0, 0);
    Sleep(800);
    return stage.Load(path);
}

// FILETIME counts in units of 100 ns, so 10000 of them make a millisecond: 1500000 ticks are 150
// ms. Kernel and user time are added, as a polling loop could spend its time in either.
double ThreadCpuMs()
{
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

} // namespace

TEST_CASE_FIXTURE(LoadFixture, "a second load asked for by a message delivered during the wait gives 0 at once")
{
    SaveStage(kStagePath, "intact", 123);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RequestWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "StageLoadRequestWindow";
    RegisterClassA(&wc);
    // A message-only window is never shown but can receive sent messages. It must be created on
    // this thread, since its procedure runs on the thread that made it.
    g_hRequestWindow = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    REQUIRE(g_hRequestWindow != nullptr);
    g_nSecondResult = -1;
    SetStageReader(SendSecondLoadThenRead);

    CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 1);

    CHECK(g_nSecondResult == 0);
    CHECK(answerer.Boxes().empty());
    CHECK(g_Stage.m_strName == "intact");
    DestroyWindow(g_hRequestWindow);
    g_hRequestWindow = nullptr;
}

TEST_CASE_FIXTURE(LoadFixture, "the wait sleeps instead of polling and keeps what arrives meanwhile")
{
    SaveStage(kStagePath, "intact", 123);
    g_nUiThread = GetCurrentThreadId();
    SetStageReader(PostThenReadSlowly);
    const DWORD start = GetTickCount();
    const double cpuBefore = ThreadCpuMs();

    CHECK(LoadStageThreaded(kStagePath, 0, nullptr) == 1);

    const double cpuMs = ThreadCpuMs() - cpuBefore;
    // The reader sleeps 800 ms; the limit of 750 leaves room for the coarse steps of GetTickCount.
    CHECK(GetTickCount() - start >= 750);
    // A loop that polled through the 800 ms would use far more processor time than this. The
    // message posted at the start also must not keep waking the wait while it lies unread.
    CHECK(cpuMs < 150.0);
    WPARAM wParam = 0;
    CHECK(TakeMessage(WM_APP + 2, wParam));
}
