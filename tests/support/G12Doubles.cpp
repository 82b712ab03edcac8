// Doubles of FormatMessageText and MeasureText: an expansion the test chooses, and the counting
// measure of the message font (8 × 16 dots a byte, 2 more on each axis).
#include "tests/support/G12Doubles.h"

#include "game/flow/MessageText.h"

#include <algorithm>
#include <cstring>

std::function<void(std::string&)> g_DoubleFormatMessageText;

void FormatMessageText(std::string& text)
{
    if (g_DoubleFormatMessageText)
        g_DoubleFormatMessageText(text);
}

void MeasureText(int& width, int& height, const char* text)
{
    int longest = 0, lines = 1, line = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            ++lines;
            line = 0;
            continue;
        }
        longest = std::max(longest, ++line);
    }
    width = longest * 8 + 2;
    height = lines * 16 + 2;
}
