// The ranking screen and the result panel as drawing calls, and the MM:SS.hh form of clear times.
#include "game/records/GameGlobals.h"
#include "game/stage/RankingScreen.h"
#include "game/stage/SceneValues.h"
#include "records/SystemData.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Font.h"
#include "game/stage/DeviceDrawSink.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/DrawLog.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The rule, stage switches, play state and the 16-dot font's flags the panels read, put back after.
struct cPanelSettings {
    // Member initialisers run before the constructor's body, so these copies hold the values from
    // before the body changes them. A setting that a test newly changes needs a copy here and a
    // line in the destructor.
    cEdSystem savedSystem = g_System;
    cPlayState savedPlay = g_PlayState;
    cCheckedVector<int32_t> savedColumns = g_StageLoadBuffer.m_vRankingColumns;
    int32_t savedRule = g_nRuleMode, savedTest = g_bTestPlay;
    int savedLetters = g_Fonts[1].m_bLetter, savedCenter = g_Fonts[1].m_bCenter;

    cPanelSettings()
    {
        g_nRuleMode = kModeFree;
        g_bTestPlay = 0;
        g_System.m_bEvenPitch = 0;
        Rule().m_bRanking = 1;
        Rule().m_bbColumns.assign(5, 1);
        g_StageLoadBuffer.m_vRankingColumns.assign(5, 1);
    }
    ~cPanelSettings()
    {
        // Putting the whole system record back also undoes the changes made through Rule() and to
        // the even-pitch setting.
        g_System = savedSystem;
        g_PlayState = savedPlay;
        g_StageLoadBuffer.m_vRankingColumns = savedColumns;
        g_nRuleMode = savedRule;
        g_bTestPlay = savedTest;
        g_Fonts[1].m_bLetter = savedLetters;
        g_Fonts[1].m_bCenter = savedCenter;
    }
    cPanelSettings(const cPanelSettings&) = delete;
    cPanelSettings& operator=(const cPanelSettings&) = delete;
    // Looks the rule up in g_System at each call. The destructor assigns the whole record, so a
    // reference taken here should not be kept beyond the scope.
    static cEdSysModeRule& Rule() { return g_System.m_vModeRules.At(kModeFree); }
};

// The same, drawn into a draw log.
struct cPanelScope : cPanelSettings {
    // As a member of the derived struct, the log is built after the settings are in force and
    // destroyed before they are put back.
    cDrawLog log;
};

// A draw log that also notes, per text, the font's symbol-picture and even-spacing flags.
class cFontFlagLog : public cDrawLog {
public:
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override
    {
        // The flags are read at the moment of the call, since the drawing code changes them
        // between one text and the next. An entry looks like "ab! L0 C0".
        m_Flags.push_back(std::string(text) + " L" + std::to_string(font.m_bLetter) + " C" +
                          std::to_string(font.m_bCenter));
        cDrawLog::Text(dst, font, x, y, text);
    }
    std::vector<std::string> m_Flags;
};

// Fills entries from 0 in the order given, without sorting, so a test decides which name stands in
// which row. Entries beyond the list stay as Reset leaves them.
cRankingTable TableOf(std::initializer_list<std::pair<const char*, int>> rows)
{
    cRankingTable table;
    table.Reset();
    int i = 0;
    for (const auto& row : rows) {
        cRankingEntry& entry = table.m_Entries.At(i++);
        entry.m_bUsed = 1;
        entry.m_strName = row.first;
        entry.m_nValue = row.second;
    }
    return table;
}

// The two colours differ from each other and from the font's white, so a single pixel tells
// whether a symbol picture was drawn there.
constexpr uint32_t kSymbolPicture = 0xFFAA00, kSymbolBackground = 0x202040;

// The 16-dot font of g_Fonts created on the open display with symbol pictures (each a plain
// kSymbolPicture cell), drawn through the device; released after.
class cSymbolFontOnDisplay {
public:
    cSymbolFontOnDisplay()
    {
        // The font below is given colour index 241, so that palette entry is made white first.
        g_DD.palSource[241] = {255, 255, 255, 0};
        // A strip of 26 cells, 16 dots each, in one colour throughout: whichever cell a letter
        // takes, its centre shows kSymbolPicture.
        WriteBmp24("letters.bmp", 26 * 16, 16, [](int, int) { return kSymbolPicture; });
        REQUIRE(DDCreateSurfaceFromFile(&m_Letters, "letters.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        FONTDESC desc = {};
        std::snprintf(desc.szFace, sizeof desc.szFace, "%s", "ＭＳ ゴシック");
        desc.nHeight = desc.nCellW = desc.nCellH = 16;
        desc.nColorIndex = 241;
        REQUIRE(g_Fonts[1].Create(desc, 1, nullptr, &m_Letters));
        // Without this flag no text would use the pictures, and the check that a name has none
        // would pass for nothing.
        REQUIRE(g_Fonts[1].m_bLetter == 1);
        SetDrawSink(&m_Sink);
    }
    ~cSymbolFontOnDisplay()
    {
        // The sink is detached before the member it points to goes away. The font is released and
        // its pointer to m_Letters cleared before that surface is released, so the global font
        // keeps no pointer into this object.
        SetDrawSink(nullptr);
        g_Fonts[1].Release();
        g_Fonts[1].m_lpLetterSD = nullptr;
        DDReleaseSurface(&m_Letters);
    }
    cSymbolFontOnDisplay(const cSymbolFontOnDisplay&) = delete;
    cSymbolFontOnDisplay& operator=(const cSymbolFontOnDisplay&) = delete;

private:
    DDSURFACEDATA m_Letters;
    cDeviceDrawSink m_Sink;
};

} // namespace

TEST_CASE("FormatTimeScore: minutes, seconds and hundredths, two digits at least")
{
    struct Case {
        int time;
        const char* text;
    };
    // Times count hundredths of a second: 123456 is 1234 seconds and 56 hundredths, and 1234
    // seconds are 20 minutes 34. From 600000 on, the minutes take a third digit instead of
    // stopping at 99.
    const Case cases[] = {
        {123456, "20:34.56"}, {599999, "99:59.99"}, {0, "00:00.00"},
        {6000, "01:00.00"},   {7, "00:00.07"},      {600000, "100:00.00"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.time);
        std::string out;
        FormatTimeScore(out, c.time);
        CHECK(out == c.text);
    }
}

TEST_CASE("ranking screen: three rows used draw three lines, numbers end with row 0's, the hint and the mark")
{
    cPanelScope scope;
    const cRankingTable table = TableOf({{"abc", 12345}, {"de", 987}, {"f", 5}});
    DrawRankingScreen(table, &BackBuffer, 100, 50, 0, 1);
    // Row n lies at y + 16 × (n + 1), with its number at x + 16 and its name at x + 64. Characters
    // are 16 dots wide, so "12345" from 244 and "987" from 276 both end at 324. The mark for row 1
    // is at y 50 + 32 = 82.
    const std::vector<std::string> expected = {
        "box BB 101,51 270x350 F1",
        "text BB 100,50 F1 \"ランキング    スコア\"",
        "text BB 116,66 F1 \"1\"",
        "text BB 164,66 F1 \"abc\"",
        "text BB 244,66 F1 \"12345\"",
        "text BB 116,82 F1 \"2\"",
        "text BB 164,82 F1 \"de\"",
        "text BB 276,82 F1 \"987\"",
        "text BB 116,98 F1 \"3\"",
        "text BB 164,98 F1 \"f\"",
        "text BB 308,98 F1 \"5\"",
        // Below the 20th line, centred on x + 136 (13 characters).
        "text BB 132,386 F1 \"Vキーでジャンルの切り替え\"",
        "blt BB 100,82 16x16 <- S49 16,48 f1",
    };
    CHECK(scope.log.Lines() == expected);
}

TEST_CASE("ranking screen: clear times left-aligned as MM:SS.hh; no hint with one column; no mark for -1")
{
    cPanelScope scope;
    cPanelScope::Rule().m_bbColumns.assign(5, 0);
    // A single enabled column leaves nothing to switch to, hence no hint line in the expected
    // calls.
    cPanelScope::Rule().m_bbColumns.At(2) = 1;
    const cRankingTable table = TableOf({{"a", 1234}, {"b", 123456}});
    DrawRankingScreen(table, &BackBuffer, 0, 0, 2, -1);
    const std::vector<std::string> expected = {
        "box BB 1,1 270x350 F1",
        "text BB 0,0 F1 \"ランキング    クリア時間\"",
        "text BB 16,16 F1 \"1\"",
        "text BB 64,16 F1 \"a\"",
        "text BB 144,16 F1 \"00:12.34\"",
        "text BB 16,32 F1 \"2\"",
        "text BB 64,32 F1 \"b\"",
        "text BB 144,32 F1 \"20:34.56\"",
    };
    CHECK(scope.log.Lines() == expected);

    // With the rule's ranking off no hint either.
    scope.log.Clear();
    // All five columns are enabled again, so only the rule's ranking flag can keep the hint away.
    cPanelScope::Rule().m_bbColumns.assign(5, 1);
    cPanelScope::Rule().m_bRanking = 0;
    // This draws the global table, which the test does not fill; the count of two holds only while
    // that table has no used rows.
    DrawRankingTable(g_Ranking, &BackBuffer, 0, 0, 0, -1);
    CHECK(scope.log.Lines().size() == 2);  // the box and the heading of an empty table
}

TEST_CASE("result panel: shown columns by stage and rule, widths, values and the stacked marks")
{
    cPanelScope scope;
    cPlayState& play = g_PlayState;
    play.m_nTotalScore = 1234;
    play.m_nSumTimeLeft = 56;
    play.m_nSumClearTime = 6000;
    play.m_nSumHp = 7;
    play.m_nSumSp = 0;
    cCheckedVector<int> ranks;
    // Places in columns 1 and 3 give two marks. They stack from the panel's top, at y 224 and 240,
    // not beside their own columns' lines at 240 and 272, and places 3 and 0 use the same picture.
    ranks.assign({-1, 3, -1, 0, -1});
    DrawResultPanel(&BackBuffer, 336, 224, ranks);
    // Label width 5 ("クリア時間"), value width 8 (the time).
    const std::vector<std::string> all = {
        "box BB 336,224 256x80 F1",
        "text BB 352,224 F1 \"スコア\"",       "text BB 448,224 F1 \"1234\"",
        "text BB 352,240 F1 \"残り時間\"",     "text BB 448,240 F1 \"56\"",
        "text BB 352,256 F1 \"クリア時間\"",   "text BB 448,256 F1 \"01:00.00\"",
        "text BB 352,272 F1 \"残りHP\"",       "text BB 448,272 F1 \"7\"",
        "text BB 352,288 F1 \"残りSP\"",       "text BB 448,288 F1 \"0\"",
        "blt BB 336,224 16x16 <- S49 16,48 f1", "blt BB 336,240 16x16 <- S49 16,48 f1",
    };
    CHECK(scope.log.Lines() == all);

    // Only the clear time: (8 + 5 + 3) × 16 wide, one line.
    scope.log.Clear();
    // The value starts at 16 + 5 × 16 + 16 = 112: a margin, the five-character label and a gap.
    g_StageLoadBuffer.m_vRankingColumns.assign(5, 0);
    g_StageLoadBuffer.m_vRankingColumns.At(2) = 1;
    ranks.assign(5, -1);
    DrawResultPanel(&BackBuffer, 0, 0, ranks);
    CHECK(scope.log.Lines() == std::vector<std::string>{"box BB 0,0 256x16 F1", "text BB 16,0 F1 \"クリア時間\"",
                                                      "text BB 112,0 F1 \"01:00.00\""});

    // The rule's column flags decide outside the command-line test play, not in it.
    scope.log.Clear();
    // The stage now allows every column and the rule none, so the two sources disagree and the
    // result shows which one counts. With no column left, not even the box is drawn.
    g_StageLoadBuffer.m_vRankingColumns.assign(5, 1);
    cPanelScope::Rule().m_bbColumns.assign(5, 0);
    DrawResultPanel(&BackBuffer, 0, 0, ranks);
    CHECK(scope.log.Lines().empty());
    g_bTestPlay = 1;
    DrawResultPanel(&BackBuffer, 0, 0, ranks);
    // The box and five pairs of label and value make 11 calls; the ranks are all -1, so no mark is
    // added.
    CHECK(scope.log.Lines().size() == 11);
}

TEST_CASE("ranking screen: a name is drawn without symbol pictures and even spacing, and the font's flags come back")
{
    struct Case {
        int symbols, evenPitch;
    };
    // All four combinations are run because a drawing routine that put back fixed values instead
    // of the earlier ones would still pass in one of them.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        CAPTURE(c.symbols);
        CAPTURE(c.evenPitch);
        cPanelSettings settings;
        g_System.m_bEvenPitch = c.evenPitch;
        g_Fonts[1].m_bLetter = c.symbols;
        g_Fonts[1].m_bCenter = c.evenPitch;
        cFontFlagLog log;
        DrawRankingScreen(TableOf({{"ab!", 5}}), &BackBuffer, 0, 0, 0, -1);
        // For symbols 1 and even pitch 0 the other texts must carry " L1 C0", while the name
        // between them has both flags at 0. The value after the name shows that the flags return
        // at once, not just at the end of the screen.
        const std::string others = " L" + std::to_string(c.symbols) + " C" + std::to_string(c.evenPitch);
        const std::vector<std::string> expected = {
            "ランキング    スコア" + others,
            "1" + others,
            "ab! L0 C0",
            "5" + others,
            "Vキーでジャンルの切り替え" + others,
        };
        CHECK(log.m_Flags == expected);
        CHECK(g_Fonts[1].m_bLetter == c.symbols);
        CHECK(g_Fonts[1].m_bCenter == c.evenPitch);
    }
}

TEST_CASE("ranking screen on the display: the name's letters are no symbol pictures; the font keeps drawing them after")
{
    OnEachStartedBackEnd(DrawingBackEnds(), [](TestBackEnd, DisplayTest&) {
        cPanelSettings settings;
        // Declared after the settings, so the font is released first and the saved flags are
        // written back last.
        cSymbolFontOnDisplay symbols;
        cFont& font = g_Fonts[1];
        DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF000000 | kSymbolBackground);
        DrawRankingScreen(TableOf({{"abc", 5}}), &BackBuffer, 100, 50, 0, -1);
        // The name's three cells at (164, 66).
        for (int cell = 0; cell < 3; ++cell) {
            CAPTURE(cell);
            // Samples each cell's centre, x 172, 188 and 204 at y 74. Either the background or the
            // white of a glyph may be there, so the check only rules out the picture's colour.
            CHECK((ReadPixel(&BackBuffer, 164 + 16 * cell + 8, 74) & 0xFFFFFF) != kSymbolPicture);
        }
        // The same letters drawn directly must show the pictures. This proves that the font had
        // them available all along and that the ranking screen turned them off for the name only.
        font.DrawText(&BackBuffer, 300, 400, "abc");
        CHECK((ReadPixel(&BackBuffer, 308, 408) & 0xFFFFFF) == kSymbolPicture);
    });
}
