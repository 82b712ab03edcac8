// The expansion of the '#' escapes of a message and the measuring of its text.
#include "game/flow/MessageText.h"

#include "common/EditText.h"
#include "common/WndClass.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <windows.h>

namespace {

constexpr int kMessageTextMessageFont = 1;       // the 16-dot font
constexpr int kMaxVariable = 255;
constexpr int kEmptyLineHeight = 20;  // an empty line measured through GDI
constexpr int kMargin = 2;

struct MessageEscape {
    int nNumber = 0;       // saturates above 255
    bool bDigits = false;
    bool bCommon = false, bStage = false;
    int nMinDigits = 0;
    bool bZeroFill = false, bPlus = false;
    std::size_t nLength = 1;  // the '#'
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the escape whose '#' is at `at`.
MessageEscape ReadEscape(const std::string& text, std::size_t at)
{
    MessageEscape e;
    bool options = false;
    std::size_t i = at + 1;
    for (; i < text.size(); ++i, ++e.nLength) {
        const char c = text[i];
        if (!options && IsDigit(c)) {
            e.nNumber = std::min(e.nNumber * 10 + (c - '0'), kMaxVariable + 1);
            e.bDigits = true;
        } else if (!options && (c == 'C' || c == 'c')) {
            e.bCommon = true;
        } else if (!options && (c == 'S' || c == 's')) {
            e.bStage = true;
        } else if (!options && c == '_') {
            options = true;
        } else if (options && IsDigit(c)) {
            e.nMinDigits = c - '0';
        } else if (options && (c == 'Z' || c == 'z')) {
            e.bZeroFill = true;
        } else if (options && (c == 'P' || c == 'p')) {
            e.bPlus = true;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.')
        ++e.nLength;
    return e;
}

// The last w digits of |value| (w at least its digit count and the escape's minimum), leading
// zeros as spaces without zero fill, and the sign.
std::string FormatValue(int value, const MessageEscape& e)
{
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    const std::size_t width = std::max<std::size_t>(digits.size(), static_cast<std::size_t>(e.nMinDigits));
    digits.insert(0, width - digits.size(), '0');
    if (!e.bZeroFill)
        for (std::size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i)
            digits[i] = ' ';
    if (value < 0)
        return "-" + digits;
    return e.bPlus ? "+" + digits : digits;
}

std::vector<std::string> SplitLines(const char* text)
{
    std::vector<std::string> lines(1);
    for (const char* c = text; *c; ++c) {
        if (*c == '\n')
            lines.emplace_back();
        else
            lines.back() += *c;
    }
    return lines;
}

// The counting form: the longest line in characters × the cell width, the lines × line height.
void CountedExtent(const std::vector<std::string>& lines, int cellWidth, int lineHeight, int& width, int& height)
{
    int longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, CountChars(line));
    width = longest * cellWidth;
    height = static_cast<int>(lines.size()) * lineHeight;
}

// The GDI form: each line through GetTextExtentPoint32A with the message font selected; an empty
// line adds 20 dots of height.
void GdiExtent(const std::vector<std::string>& lines, const cFont& font, int& width, int& height)
{
    width = height = 0;
    HDC dc = GetDC(g_hMainWnd);
    if (!dc)
        return;
    HGDIOBJ previous = font.m_hFont ? SelectObject(dc, font.m_hFont) : nullptr;
    for (const std::string& line : lines) {
        SIZE size = {0, 0};
        if (!line.empty())
            GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
        width = std::max(width, static_cast<int>(size.cx));
        height += size.cx != 0 ? font.m_nCellH : kEmptyLineHeight;
    }
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(g_hMainWnd, dc);
}

} // namespace

void FormatMessageText(std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsDbcsPair(text.c_str() + i)) {
            i += 2;
            continue;
        }
        if (text[i] != '#') {
            ++i;
            continue;
        }
        const MessageEscape e = ReadEscape(text, i);
        if (!(e.bCommon || e.bStage) || !e.bDigits || e.nNumber < 1 || e.nNumber > kMaxVariable) {
            ++i;
            continue;
        }
        const int value =
            e.bCommon ? g_PlayState.m_vCommonVars.At(e.nNumber) : g_pStageScene->m_StageVars.At(e.nNumber);
        const std::string replacement = FormatValue(value, e);
        text.replace(i, e.nLength, replacement);
        i += replacement.size();
    }
}

void MeasureText(int& width, int& height, const char* text)
{
    const cFont& font = g_Fonts[kMessageTextMessageFont];
    const std::vector<std::string> lines = SplitLines(text ? text : "");
    width = height = 0;
    if (font.m_nCellW != 0)
        CountedExtent(lines, font.m_nCellW, font.m_nCellH, width, height);
    else if (!DDIsD3D())
        GdiExtent(lines, font, width, height);
    width += kMargin;
    height += kMargin;
}
