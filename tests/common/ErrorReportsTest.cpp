// The game's error box and fatal error-capture line: what is logged, shown and posted.
#include "common/ErrorReports.h"

#include "base/ReportLog.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

namespace {

// Checks what the error box and the fatal line write to the report and capture logs, show on
// screen and post to a window. Both logs are module-wide state, so the fixture opens the report
// log before each test and switches both off afterwards. Its destructor body runs before the dir
// member is destroyed, so the logs are let go while the folder still exists.
struct LogFixture {
    TempDir dir;
    LogFixture() { REQUIRE(ReportLogInit("Report_Game.txt")); }
    ~LogFixture()
    {
        ECLogInit(0, "EC_Game.txt");
        ReportLogInit(nullptr);
    }
};

// A window of this thread whose posted WM_CLOSE the test can pick up.
struct TestWindow {
    HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ~TestWindow() { DestroyWindow(window); }
    bool CloseWasPosted()
    {
        MSG message;
        // The filter takes WM_CLOSE alone and PM_REMOVE consumes it, so a second call is true only
        // if another close was posted in between.
        return PeekMessageA(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE) && message.wParam == 0 &&
               message.lParam == 0;
    }
};

} // namespace

TEST_CASE_FIXTURE(LogFixture, "the error box shows the logged line literally, with the error caption")
{
    MessageBoxAnswerer answerer(IDOK);
    CHECK(ReportErrorBox("%s の読み込みに失敗…", "data\\System.dat"));
    // The box must get the finished text: formatting "rate 50%" a second time would treat its
    // percent sign as the start of a specifier.
    CHECK(ReportErrorBox("rate %d%%", 50));
    REQUIRE(answerer.Boxes().size() == 2);
    CHECK(answerer.Boxes()[0].caption == "エラー");
    CHECK(answerer.Boxes()[0].text == "data\\System.dat の読み込みに失敗…");
    CHECK(answerer.Boxes()[1].text == "rate 50%");
    CHECK(ReadTextFile("Report_Game.txt") == "data\\System.dat の読み込みに失敗…\nrate 50%\n");
    CHECK_FALSE(FileExists("EC_Game.txt"));

    // Whether this run's first capture line was written already or not, an empty file ends the same.
    WriteFileBytes("EC_Game.txt", Bytes{});
    ECLogInit(1, "EC_Game.txt");
    CHECK(ReportErrorBox("%s のロードに失敗！", "bmp\\a.bmp"));
    CHECK(ReadTextFile("EC_Game.txt") == "bmp\\a.bmp のロードに失敗！\n");
}

TEST_CASE_FIXTURE(LogFixture, "without a report log the error box shows nothing")
{
    // The log was initialised successfully by the fixture, so it is the missing file that makes
    // the call return 0 without a box.
    std::remove("Report_Game.txt");
    MessageBoxAnswerer answerer(IDOK);
    CHECK(ReportErrorBox("System.ini の読み込みに失敗しました！") == 0);
    CHECK(answerer.Boxes().empty());
}

TEST_CASE_FIXTURE(LogFixture, "the fatal line closes the window whether the capture log is on or off")
{
    TestWindow window;
    REQUIRE(window.window);
    ECLogInit(0, "EC_Game.txt");
    ECLogFatal(window.window, "%s", "thrown text");
    CHECK(window.CloseWasPosted());
    CHECK_FALSE(FileExists("EC_Game.txt"));

    WriteFileBytes("EC_Game.txt", Bytes{});
    ECLogInit(1, "EC_Game.txt");
    // The percent sign arrives as an argument and must come out unchanged. The line goes to the
    // capture log alone; the report log stays empty.
    ECLogFatal(window.window, "scene %d: %s", 3, "100%");
    CHECK(window.CloseWasPosted());
    CHECK(ReadTextFile("EC_Game.txt") == "scene 3: 100%\n");
    CHECK(ReadTextFile("Report_Game.txt").empty());
}
