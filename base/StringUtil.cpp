// String helpers shared by records and dialogs.
#include "base/StringUtil.h"

#include "base/ReportLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

// Assigns, formats, cleans and cuts byte strings held in std::string. Both formatters print into a
// stack buffer through FormatBounded before they touch the target, so an argument may point into
// the target's own characters. One then replaces the target through AssignCStr, the other appends.
const char* AssignCStr(std::string& target, const char* text)
{
    if (!text) {
        target.clear();
        return nullptr;
    }
    target = text;
    return target.c_str();
}

void CopyString(std::string& target, const std::string& source) { target = source; }

const char* CStrOrEmpty(const std::string& text) { return text.empty() ? "" : text.c_str(); }

void FormatString(std::string& target, const char* format, ...)
{
    char buffer[kStringBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, sizeof buffer, format, args);
    va_end(args);
    AssignCStr(target, buffer);
}

void StrFormat(std::string& target, const char* format, ...)
{
    char buffer[kStringBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, sizeof buffer, format, args);
    va_end(args);
    target += buffer;
}

int StrFixLength(std::string& text)
{
    // c_str() ends in a NUL, so strlen stops at the string's end at the latest; the five bytes
    // "ab\0cd" give 2 and the resize drops the rest.
    const std::size_t length = std::strlen(text.c_str());
    if (length != text.size())
        text.resize(length);
    return static_cast<int>(length);
}

bool IsStringNonEmpty(const std::string& text) { return !text.empty(); }

// CR is no trail byte in Shift-JIS, so erasing it splits no double-byte character.
void StripCR(std::string& text) { text.erase(std::remove(text.begin(), text.end(), '\r'), text.end()); }

std::string SafeSubstr(const std::string& text, int start, int length)
{
    // 64-bit values keep first + count from overflowing for large int arguments.
    const long long size = static_cast<long long>(text.size());
    long long first = start;
    long long count = length;
    if (first < 0) {
        // Only a window given with a length can end before the text begins; -1 still means
        // "the rest".
        if (count >= 0 && count + first <= 0)
            return std::string();
        // Start -2 with length 5 leaves the first 3 bytes.
        if (count >= 0)
            count += first;
        first = 0;
    }
    // substr throws when first lies beyond the size; first equal to it passes and gives "".
    if (first > size || count == 0)
        return std::string();
    if (count < 0 || first + count > size)
        return text.substr(static_cast<size_t>(first));
    return text.substr(static_cast<size_t>(first), static_cast<size_t>(count));
}
