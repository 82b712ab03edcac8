// Drawing the ranking screen and the result panel through the draw sink.
#include "game/stage/RankingScreen.h"

#include "common/EditText.h"
#include "common/ValueFormat.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/records/Ranking.h"
#include "game/stage/DrawSink.h"
#include "game/stage/SceneValues.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/SystemData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kColumns = 5;
constexpr int kCell = 16;                 // the 16-dot font's cell
constexpr int kFontIndex = 1;             // the 16-dot font of g_Fonts
constexpr int kClearTimeColumn = 2;
constexpr int kTimeDigits = 8;            // "MM:SS.hh"
constexpr int kFirstColumnTerm = 5;       // System texts 5..9: the column headings
constexpr int kSwitchHintTerm = 24;       // "Vキーでジャンルの切り替え"
constexpr int kMarkX = 16, kMarkY = 48;   // the mark in bmp\Accessory.bmp

// Gives the shared font itself, not a copy, so a flag changed through it affects later text until
// it is put back.
cFont& PanelFont()
{
    return g_Fonts[kFontIndex];
}

const std::string& Term(int index)
{
    return g_System.m_vTexts.At(index);
}

// At least two digits of |value|, with a minus sign before a negative value.
std::string TwoDigits(int value)
{
    const int magnitude = std::abs(value);
    std::string digits;
    // Two is only the minimum width: a larger number widens the field instead of losing digits.
    FormatInt(digits, magnitude, std::max(2, CountDigits(magnitude)), 1, 0);
    return value < 0 ? "-" + digits : digits;
}

void Text(DDSURFACEDATA* target, int x, int y, const std::string& text)
{
    DrawSink().Text(target, PanelFont(), x, y, text.c_str());
}

void DrawMark(DDSURFACEDATA* target, int x, int y)
{
    DrawSink().Blt(target, x, y, kCell, kCell, &g_Surfaces[IMG_ACCESSORY], kMarkX, kMarkY, 1);
}

std::string ValueText(int column, int value)
{
    if (column == kClearTimeColumn) {
        std::string time;
        FormatTimeScore(time, value);
        return time;
    }
    return std::to_string(value);
}

// A name as the player typed it: its letters never turn into the symbol pictures, and its glyphs
// are proportional while the System spaces characters evenly. The font's flags are put back after.
void DrawName(DDSURFACEDATA* target, int x, int y, const std::string& name)
{
    cFont& font = PanelFont();
    const int letters = font.m_bLetter;
    // True only when centring is really on, so the restore below can write 1 without switching it
    // on for a font that had it off.
    const int even = g_System.m_bEvenPitch && font.m_bCenter;
    font.m_bLetter = 0;
    if (even)
        font.m_bCenter = 0;
    Text(target, x, y, name);
    font.m_bLetter = letters;
    if (even)
        font.m_bCenter = 1;
}

// The run's sum for a ranking column.
int RunValue(int column)
{
    const cPlayState& play = g_PlayState;
    // The order is the column number: the clear time must stay at index 2 (kClearTimeColumn), and
    // the headings from kFirstColumnTerm follow the same order.
    const int values[kColumns] = {play.m_nTotalScore, play.m_nSumTimeLeft, play.m_nSumClearTime, play.m_nSumHp,
                                  play.m_nSumSp};
    return values[column];
}

bool IsColumnShown(int column)
{
    if (!g_StageLoadBuffer.m_vRankingColumns.At(column))
        return false;
    return g_bTestPlay || g_System.m_vModeRules.At(g_nRuleMode).m_bbColumns.At(column);
}

} // namespace

void FormatTimeScore(std::string& out, int hundredths)
{
    // Whole units are split off in turn: 754321 gives 7543 seconds, then 125 minutes, 43 seconds
    // and 21 hundredths, shown as "125:43.21".
    const int seconds = hundredths / 100;
    const int minutes = seconds / 60;
    std::string fraction;
    FormatInt(fraction, hundredths % 100, 2, 1, 0);
    out = TwoDigits(minutes) + ":" + TwoDigits(seconds % 60) + "." + fraction;
}

void DrawRankingScreen(const cRankingTable& table, DDSURFACEDATA* target, int x, int y, int column, int markRow)
{
    cDrawSink& sink = DrawSink();
    sink.Box(target, PanelFont(), x + 1, y + 1, 270, 350);
    char heading[256];
    std::snprintf(heading, sizeof heading, "ランキング    %s", Term(kFirstColumnTerm + column).c_str());
    Text(target, x, y, heading);
    const int rows = static_cast<int>(table.m_Entries.size());
    // Row 0 sets the digit width for the whole table, whether or not it is in use, and an empty
    // table falls back to 1.
    const int width = column == kClearTimeColumn ? kTimeDigits
                      : rows > 0                 ? CountDigits(table.m_Entries.At(0).m_nValue)
                                                 : 1;
    for (int i = 0; i < rows; ++i) {
        const cRankingEntry& entry = table.m_Entries.At(i);
        // An unused row is skipped but keeps its line, since rank and position both come from the
        // index.
        if (!entry.m_bUsed)
            continue;
        const int line = y + kCell * (i + 1);
        Text(target, x + 16, line, std::to_string(i + 1));
        DrawName(target, x + 64, line, entry.m_strName);
        // Moves shorter numbers right by one cell per missing digit: with 12000 in row 0, a value
        // of 800 is shifted 2 cells, 32 dots. Times start at a fixed position.
        const int shift = column == kClearTimeColumn ? 0 : kCell * (width - CountDigits(entry.m_nValue));
        Text(target, x + 144 + shift, line, ValueText(column, entry.m_nValue));
    }
    if (g_System.CountEnabledEntries(g_nRuleMode) >= 2) {
        const std::string& hint = Term(kSwitchHintTerm);
        // Half a cell per character centres the hint: 10 characters start at x + 56. The extra 1
        // in the line number steps over the heading.
        Text(target, x + 136 - 8 * CountChars(hint), y + kCell * (rows + 1), hint);
    }
    // The mark fills the free cell left of the rank number; markRow counts from 0, so 1 is added
    // for the heading line.
    if (markRow != -1)
        DrawMark(target, x, y + kCell * (markRow + 1));
}

void DrawRankingTable(cRanking& ranking, DDSURFACEDATA* target, int x, int y, int column, int markRow)
{
    // The column picks the table here and is passed on because the heading and the value format
    // depend on it too.
    DrawRankingScreen(ranking.m_Tables.At(column), target, x, y, column, markRow);
}

void DrawResultPanel(DDSURFACEDATA* target, int x, int y, cCheckedVector<int>& ranks)
{
    // The panel takes two passes, one to measure and one to draw. Both must use the same
    // IsColumnShown test, or the box would not fit its lines.
    int shown = 0, labelWidth = 1, valueWidth = 1;
    for (int i = 0; i < kColumns; ++i) {
        if (!IsColumnShown(i))
            continue;
        ++shown;
        labelWidth = std::max(labelWidth, CountChars(Term(kFirstColumnTerm + i)));
        valueWidth = std::max(valueWidth, i == kClearTimeColumn ? kTimeDigits : CountDigits(RunValue(i)));
    }
    if (shown == 0)
        return;
    // The 3 extra cells are the left margin, the gap between label and value, and the right
    // margin. A label of 4 and a value of 8 characters give 15 cells, 240 dots, with the value
    // starting at x + 96.
    DrawSink().Box(target, PanelFont(), x, y, (valueWidth + labelWidth + 3) * kCell, kCell * shown);
    int line = y;
    for (int i = 0; i < kColumns; ++i) {
        if (!IsColumnShown(i))
            continue;
        Text(target, x + 16, line, Term(kFirstColumnTerm + i));
        Text(target, x + 16 + kCell * (labelWidth + 1), line, ValueText(i, RunValue(i)));
        line += kCell;
    }
    int marks = 0;
    // Stops at the shorter of the column count and ranks, so a short or empty list is accepted.
    for (int i = 0; i < kColumns && i < static_cast<int>(ranks.size()); ++i) {
        // The counter moves on only when a mark is drawn, so marks stack from the top without
        // gaps: ranks of -1, 3, -1, 0 put them on the first two lines, not beside their columns.
        if (ranks.At(i) != -1)
            DrawMark(target, x, y + kCell * marks++);
    }
}
