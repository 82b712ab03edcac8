// The test hook answers message boxes, so headless runs never block on one.
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

TEST_CASE("message boxes are answered and recorded")
{
    MessageBoxAnswerer answerer(IDNO);
    int result = MessageBoxA(nullptr, "データが存在しません！", "デフォルトデータ作成の確認", MB_YESNO);
    CHECK(result == IDNO);
    answerer.SetAnswer(IDYES);
    CHECK(MessageBoxA(nullptr, "二つ目", "確認", MB_YESNO) == IDYES);
    REQUIRE(answerer.Boxes().size() == 2);
    CHECK(answerer.Boxes()[0].caption == "デフォルトデータ作成の確認");
    CHECK(answerer.Boxes()[0].text == "データが存在しません！");
    CHECK(answerer.Boxes()[1].text == "二つ目");
}
