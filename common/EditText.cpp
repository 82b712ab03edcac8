// Shift-JIS counting and the edit box's limits check.
#include "common/EditText.h"

#include <algorithm>
#include <cstring>

namespace {
// Keeps an edit box's Shift-JIS text within its limits, working on plain strings and byte offsets.
// An edit goes through ApplyEditLimits: a Backspace join is tested against the previous text, then
// long lines are wrapped, the line count is checked and the selection is repaired. Wrapping
// changes the text's size, so the join test has to come before it. Counting, cutting and
// converting positions all step from the start of the text by whole characters, as the pair test
// finds them.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Bytes of the character at text[i] (1, or 2 for a lead+trail pair).
std::size_t CharBytes(const std::string& text, std::size_t i)
{
    return i + 1 < text.size() && IsDbcsPair(text.c_str() + i) ? 2 : 1;
}

int CharCount(const std::string& text, std::size_t i, std::size_t bytes, bool countChars)
{
    if (!countChars)
        return int(bytes);
    // A CR LF break therefore adds 1 with countChars, through its CR, and 2 when bytes are
    // counted.
    return bytes == 1 && text[i] == '\n' ? 0 : 1;
}

int Length(const std::string& text, bool countChars)
{
    return countChars ? CountChars(text) : int(text.size());
}

void ShiftSelection(EditChange& c, std::size_t at, int delta)
{
    if (c.selStart >= int(at))
        c.selStart += delta;
    if (c.selEnd >= int(at))
        c.selEnd += delta;
}

// A join shows as a text exactly two bytes shorter (the lost CR LF) with fewer lines. With perLine
// 4, "abcd\r\nef" before the edit and the caret at 4, the part before the caret measures 4, so the
// join is undone.
bool UndoBackspaceJoin(const EditChange& c, const EditLimits& limits)
{
    if (!c.backspaceDown || c.selStart != c.selEnd || c.previous.size() != c.text.size() + 2 ||
        CountLines(c.text) >= CountLines(c.previous))
        return false;
    std::string before = c.previous.substr(0, std::min<std::size_t>(std::size_t(std::max(c.selEnd, 0)), c.previous.size()));
    std::size_t cr = before.rfind('\r');
    if (cr != std::string::npos)
        before = before.substr(cr);
    return Length(before, limits.countChars) >= limits.perLine;
}

void WrapLines(EditChange& c, const EditLimits& limits)
{
    std::string& text = c.text;
    std::size_t lineStart = 0;
    for (int visited = 0; visited < limits.lines; ++visited) {
        std::size_t lineEnd = text.find('\r', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        if (Length(line, limits.countChars) > limits.perLine) {
            std::size_t cut = lineStart + FitPrefix(line, limits.perLine, limits.countChars);
            text.insert(cut, "\r\n");
            ShiftSelection(c, cut, 2);
            // The moved part joins the following line.
            std::size_t joined = lineEnd + 2;
            // With perLine 4, "abcdef\r\ngh" has become "abcd\r\nef\r\ngh"; dropping the old break
            // at 8 gives "abcd\r\nefgh". A caret after the f moves from 6 to 8 and stays there.
            if (text.compare(joined, 2, "\r\n") == 0) {
                text.erase(joined, 2);
                ShiftSelection(c, joined + 2, -2);
            }
            lineStart = cut + 2;
            continue;
        }
        if (lineEnd >= text.size())
            return;
        lineStart = lineEnd + 1;
        if (lineStart < text.size() && text[lineStart] == '\n')
            ++lineStart;
    }
}

void RepairSelection(EditChange& c)
{
    // The cut at the first NUL comes first because the clamp below uses the resulting length. A
    // position between CR and LF moves past the LF: 3 in "ab\r\ncd" becomes 4.
    std::size_t zero = std::strlen(c.text.c_str());
    c.text.resize(zero);
    int length = int(c.text.size());
    for (int* end : {&c.selStart, &c.selEnd}) {
        if (*end >= 0 && *end < length && c.text[std::size_t(*end)] == '\n')
            ++*end;
        *end = std::max(0, std::min(*end, length));
    }
}
}

bool IsDbcsPair(const char* text)
{
    // A lead byte at the end is followed by the terminating NUL, which is no trail byte, so scans
    // stop there.
    return text && text[0] && IsLeadByte((unsigned char)text[0]) && IsTrailByte((unsigned char)text[1]);
}

int CountChars(const char* text)
{
    int count = 0;
    for (std::size_t i = 0; text[i];) {
        if (IsDbcsPair(text + i)) {
            ++count;
            i += 2;
            continue;
        }
        if (text[i] != '\n')
            ++count;
        ++i;
    }
    return count;
}

int CountChars(const std::string& text) { return CountChars(text.c_str()); }

int CountLines(const std::string& text)
{
    if (text.empty())
        return 0;
    return 1 + int(std::count(text.begin(), text.end(), '\n'));
}

std::size_t FitPrefix(const std::string& text, int limit, bool countChars)
{
    std::size_t i = 0;
    int length = 0;
    while (i < text.size()) {
        std::size_t bytes = CharBytes(text, i);
        int add = CharCount(text, i, bytes, countChars);
        // A pair that would straddle the limit stays out whole: counting bytes, "a" and one pair
        // at limit 2 give 1.
        if (length + add > limit)
            break;
        length += add;
        i += bytes;
    }
    return i;
}

void TrimOrphanLead(std::string& text)
{
    // The walk starts at the front because one value can be lead or trail: bytes 83 83 (hex) are a
    // whole pair and stay, while 41 83 loses its last byte.
    std::size_t i = 0, last = 0;
    while (i < text.size()) {
        last = i;
        i += CharBytes(text, i);
    }
    if (!text.empty() && IsLeadByte((unsigned char)text[last]) && last + 1 == text.size())
        text.pop_back();
}

int CharPosToByte(const std::string& text, int chars)
{
    std::size_t i = 0;
    for (int n = 0; n < chars && i < text.size(); ++n)
        i += CharBytes(text, i);
    return int(i);
}

int BytePosToChar(const std::string& text, int bytes)
{
    int chars = 0;
    // A position inside a pair counts that pair: with "a" and one pair, byte 2 gives 2.
    for (std::size_t i = 0; i < text.size() && int(i) < bytes; ++chars)
        i += CharBytes(text, i);
    return chars;
}

void ApplyEditLimits(EditChange& change, const EditLimits& limits)
{
    if (limits.lines <= 0 && limits.perLine <= 0)
        return;
    if (UndoBackspaceJoin(change, limits)) {
        change.text = change.previous;
        return;
    }
    WrapLines(change, limits);
    if (CountLines(change.text) > limits.lines) {
        // On the first check the previous text may itself have too many lines, so its beginning is
        // kept: at most perLine in all, breaks counted.
        if (change.attaching) {
            const std::string& p = change.previous;
            change.text = p.substr(0, FitPrefix(p, limits.perLine, limits.countChars));
        } else {
            change.text = change.previous;
        }
    }
    RepairSelection(change);
}
