// Report log and error-capture log: exact lines, literal '%', truncation, switch.
#include "base/ReportLog.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>
#include <thread>
#include <vector>


// Checks the report log and the error-capture log by the exact bytes they leave on disk.
// ReportLogInit empties its file and must succeed before lines can be added, while ECLogInit
// switches the second log on or off. ReportLogPrintfEC writes to both when capture is on. Both
// logs keep global state, so cases detach or switch them off at the end.
TEST_CASE("the report log is emptied at start and appended line by line")
{
    TempDir dir;
    WriteFileBytes("Report_Game.txt", Bytes{'o', 'l', 'd'});
    REQUIRE(ReportLogInit("Report_Game.txt"));
    CHECK(ReadTextFile("Report_Game.txt").empty());
    CHECK(ReportLogPrintf("App : ver %s", "668"));
    CHECK(ReportLogPrintf("x=%d", 3));
    CHECK(ReportLogPrintf("OS : %s\n", "Windows"));
    // A newline is left out only when the format itself ends with one; here it comes from the
    // argument, so the file gets two.
    CHECK(ReportLogPrintf("%s", "ends\n"));
    CHECK(ReadTextFile("Report_Game.txt") == "App : ver 668\nx=3\nOS : Windows\nends\n\n");

    std::remove("Report_Game.txt");
    // Appending must not create the file again, so the call returns 0.
    CHECK(ReportLogPrintf("lost") == 0);
    CHECK_FALSE(FileExists("Report_Game.txt"));
    ReportLogInit(nullptr);
}

TEST_CASE("a report log that cannot be created fails")
{
    TempDir dir;
    CHECK(ReportLogInit("missing_folder/Report.txt") == 0);
    CHECK(ReportLogPrintf("nothing") == 0);
}

TEST_CASE("error-capture log: silent while off, truncates once, then appends")
{
    TempDir dir;
    REQUIRE(ReportLogInit("r.txt"));
    ECLogInit(0, "EC_Game.txt");
    ECLogWrite("a");
    ECLogPrintf("%d", 1);
    CHECK(ReportLogPrintfEC("%s", "to report only"));
    CHECK_FALSE(FileExists("EC_Game.txt"));

    WriteFileBytes("EC_Game.txt", Bytes{'o', 'l', 'd', '\n'});
    ECLogInit(1, "EC_Game.txt");
    // The text is written as it stands, not used as a format, so a lone '%' survives.
    ECLogWrite("100%");
    ECLogWrite("second");
    CHECK(ReportLogPrintfEC("rate %d%%", 50));
    CHECK(ReadTextFile("EC_Game.txt") == "100%\nsecond\nrate 50%\n");
    CHECK(ReadTextFile("r.txt") == "to report only\nrate 50%\n");
    ECLogInit(0, "EC_Game.txt");
    ReportLogInit(nullptr);
}

TEST_CASE("formatted report lines stop at 1023 bytes, and threads never interleave lines")
{
    TempDir dir;
    REQUIRE(ReportLogInit("r.txt"));
    std::string big(3000, 'z');
    CHECK(ReportLogPrintfEC("%s", big.c_str()));
    // The newline is added after the cut, so the line takes 1024 bytes.
    CHECK(ReadTextFile("r.txt") == std::string(1023, 'z') + "\n");

    REQUIRE(ReportLogInit("r.txt"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                ReportLogPrintf("thread %d line %03d ----------------------------------------", t, i);
        });
    for (auto& thread : threads)
        thread.join();
    std::string text = ReadTextFile("r.txt");
    size_t lines = 0, start = 0;
    // Each line is 18 characters of text and 40 dashes; the padded line number keeps that length
    // fixed, so a torn or merged line shows.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        CHECK(end - start == 58);
    CHECK(lines == 200);
    ReportLogInit(nullptr);
}
