// Message boxes: captions, bounded formatting, the silent debug box, the full-screen seam.
#include "base/ReportLog.h"
#include "common/MessageBoxes.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <string>

namespace {
// Filled by FullScreenBox, which is passed as a plain function pointer and so can carry no state
// of its own.
std::string g_fullText, g_fullCaption;
int FullScreenBox(const char* text, const char* caption, UINT)
{
    g_fullText = text;
    g_fullCaption = caption;
    // Differs from the IDOK of the answerer, so the returned value tells which of the two ways a
    // box has taken.
    return IDCANCEL;
}
}

TEST_CASE("error, warning and topic boxes carry their captions and texts")
{
    MessageBoxAnswerer answerer(IDOK);
    CHECK(ErrorBox("読み込めません") == IDOK);
    CHECK(ErrorBoxF("%s が読み込めません！", "a.bmp") == IDOK);
    CHECK(ErrorBoxOnF(nullptr, "%d 件", 3) == IDOK);
    answerer.SetAnswer(IDYES);
    CHECK(MesBoxActive("保存しますか？", "警告", MB_YESNO) == IDYES);
    // The answerer returns its set answer whatever buttons the box has, hence IDYES from a box
    // with only OK.
    CHECK(MesBox(nullptr, "二重起動です", "二重起動", MB_OK) == IDYES);
    const auto& boxes = answerer.Boxes();
    REQUIRE(boxes.size() == 5);
    // ErrorBox and its formatting forms take no caption from the caller. MesBox and MesBoxActive
    // do.
    CHECK(boxes[0].caption == "エラー");
    CHECK(boxes[0].text == "読み込めません");
    CHECK(boxes[1].text == "a.bmp が読み込めません！");
    CHECK(boxes[2].caption == "エラー");
    CHECK(boxes[2].text == "3 件");
    CHECK(boxes[3].caption == "警告");
    CHECK(boxes[4].caption == "二重起動");
}

TEST_CASE("a formatted text longer than the buffer is cut, never overrun")
{
    MessageBoxAnswerer answerer(IDOK);
    std::string longText(3000, 'x');
    ErrorBoxF("%s", longText.c_str());
    REQUIRE(answerer.Boxes().size() == 1);
    // One place of the buffer goes to the terminating zero, so one character less than its size
    // remains of the 3000.
    CHECK(answerer.Boxes()[0].text == std::string(kMessageBufferSize - 1, 'x'));
}

TEST_CASE("the debug box appears only while the error-capture log is on")
{
    MessageBoxAnswerer answerer(IDOK);
    ECLogInit(0, "EC_Test.txt");
    // With the log off the result is 0, which is no button's id, and no box is opened.
    CHECK(DebugErrorBoxF("Err %s", "ImmGetContext") == 0);
    CHECK(answerer.Boxes().empty());
    ECLogInit(1, "EC_Test.txt");
    CHECK(DebugErrorBoxF("Err %s", "ImmGetContext") == IDOK);
    ECLogInit(0, "EC_Test.txt");
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].text == "Err ImmGetContext");
}

TEST_CASE("in full-screen mode boxes go through the display's message box")
{
    MessageBoxAnswerer answerer(IDOK);
    SetFullScreenMesBox(FullScreenBox);
    CHECK(ErrorBox("落ちました") == IDCANCEL);
    // Taken out before the checks, so the later boxes go to the answerer again even if a check
    // fails.
    SetFullScreenMesBox(nullptr);
    CHECK(answerer.Boxes().empty());
    CHECK(g_fullCaption == "エラー");
    CHECK(g_fullText == "落ちました");
    CHECK(ErrorBox("窓") == IDOK);
    CHECK(answerer.Boxes().size() == 1);
}

TEST_CASE("available memory is reported")
{
    CHECK(GetAvailMemory() > 0u);
}
