// The '#' escapes of a message text and the measuring of a text in the message font.
#include "game/flow/MessageText.h"

#include "base/CheckedAccess.h"
#include "game/records/GameGlobals.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>

namespace {

constexpr int kMessageTextMessageFont = 1;

// The message font's cell width and line height for a test, put back after.
class cMessageFontCells {
public:
    cMessageFontCells(int cellWidth, int lineHeight)
        : m_nWidth(g_Fonts[kMessageTextMessageFont].m_nCellW), m_nHeight(g_Fonts[kMessageTextMessageFont].m_nCellH)
    {
        g_Fonts[kMessageTextMessageFont].m_nCellW = cellWidth;
        g_Fonts[kMessageTextMessageFont].m_nCellH = lineHeight;
    }
    ~cMessageFontCells()
    {
        g_Fonts[kMessageTextMessageFont].m_nCellW = m_nWidth;
        g_Fonts[kMessageTextMessageFont].m_nCellH = m_nHeight;
    }
    cMessageFontCells(const cMessageFontCells&) = delete;
    cMessageFontCells& operator=(const cMessageFontCells&) = delete;

private:
    int m_nWidth, m_nHeight;
};

int g_nMessageBadIndexes = 0;

} // namespace

TEST_CASE("FormatMessageText expands common and stage variables with their options")
{
    cStageFixture stage({"P.", "##"});
    g_nMessageBadIndexes = 0;
    SetCloseRequestHandler([] { ++g_nMessageBadIndexes; });
    g_PlayState.m_vCommonVars.At(1) = 42;
    g_PlayState.m_vCommonVars.At(2) = 5;
    g_PlayState.m_vCommonVars.At(3) = 0;
    g_PlayState.m_vCommonVars.At(255) = 9;
    stage.Scene().m_StageVars.At(4) = -7;
    stage.Scene().m_StageVars.At(1) = 123456;
    stage.Scene().m_StageVars.At(255) = 11;

    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"#C1.", "42"},                        // the '.' goes with the escape
        {"HP:#C1. left", "HP:42 left"},
        {"#C2_3z.", "005"},
        {"#C2_3.", "  5"},                     // leading zeros become spaces
        {"#C2_3zp.", "+005"},
        {"#C3_p.", "+0"},
        {"#S4.", "-7"},
        {"#S4_3.", "-  7"},
        {"#S4_3z.", "-007"},
        {"#S1_2z.", "123456"},                 // never fewer digits than the value has
        {"#C2_12z.", "05"},                    // a later option digit replaces an earlier one
        {"#C1x", "42x"},                       // ended by another letter, which stays
        {"#C1", "42"},                         // at the very end
        {"#1C.", "42"},                        // digits before the flag count too
        {"#CS1.", "42"},                       // common wins over stage
        {"#C1S2.", "0"},                       // every digit of the number part counts: 12
        {"#c1.#s4.", "42-7"},
        {"#C255.", "9"},
        {"#S255.", "11"},                      // the last stage variable
        {"#S256.", "#S256."},
        {"#C0.", "#C0."},                      // number 0
        {"#C256.", "#C256."},                  // above 255
        {"#C99999999999.", "#C99999999999."},  // far above: no overflow
        {"#X1.", "#X1."},                      // neither C nor S
        {"#C.", "#C."},                        // no digits
        {"#", "#"},
        {"##C1.", "#42"},
        {"\x82\xa0#C1.\x82\xa0", "\x82\xa0" "42" "\x82\xa0"},  // double-byte characters stay whole
        {"\x83#C1.", "\x83" "42"},               // '#' is never a trail byte: after a lone lead it starts one
        {"a\nb#C2_2z.", "a\nb05"},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        CAPTURE(text);
        std::string expanded = c.text;
        FormatMessageText(expanded);
        CHECK(expanded == c.shown);
    }
    CHECK(g_nMessageBadIndexes == 0);
    SetCloseRequestHandler(nullptr);
    g_PlayState.m_vCommonVars.assign(g_PlayState.m_vCommonVars.size(), 0);
}

TEST_CASE("a replaced value is not scanned again")
{
    cStageFixture stage({"P.", "##"});
    stage.Scene().m_StageVars.At(1) = 7;
    std::string text = "#S1.#S1.";
    FormatMessageText(text);
    CHECK(text == "77");
}

TEST_CASE("MeasureText counts characters with a cell width, adding 2 dots on each axis")
{
    cMessageFontCells cells(8, 16);
    struct Case {
        const char* text;
        int width, height;
    };
    const Case cases[] = {
        {"abc", 3 * 8 + 2, 16 + 2},
        {"", 2, 16 + 2},
        {"ab\nabcd\n", 4 * 8 + 2, 3 * 16 + 2},
        {"\x82\xa0\x82\xa2", 2 * 8 + 2, 16 + 2},  // a double-byte pair counts once
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        CAPTURE(text);
        int width = 0, height = 0;
        MeasureText(width, height, c.text);
        CHECK(width == c.width);
        CHECK(height == c.height);
    }
}

TEST_CASE("MeasureText through GDI: each non-empty line adds the line height, an empty one 20 dots")
{
    DisplayTest display;
    REQUIRE(display.Start(TestBackEnd::Memory));
    cMessageFontCells cells(0, 16);
    int width = 0, height = 0;
    MeasureText(width, height, "abc\n\nabcdef");
    CHECK(height == 16 + 20 + 16 + 2);
    int single = 0, singleHeight = 0;
    MeasureText(single, singleHeight, "abcdef");
    CHECK(width == single);  // the widest line
    CHECK(single > 2);
    CHECK(singleHeight == 16 + 2);
}
