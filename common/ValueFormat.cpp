// The small number routines of the bound controls.
#include "common/ValueFormat.h"

#include "common/StringUtil.h"

#include <climits>
#include <cstdio>

namespace {
struct TypeLimits {
    long long max, min;
};

// Indexed by type code 0..5.
constexpr TypeLimits kLimits[] = {
    {127, -128}, {255, 0}, {32767, -32768}, {65535, 0}, {INT_MAX, INT_MIN}, {4294967295LL, 0},
};

bool IsWholeCode(int code) { return code >= 0 && code < int(sizeof kLimits / sizeof kLimits[0]); }

// "%.10lf" can be far longer than a number of ten digits: size the text to what it needs.
std::string FormatTenDecimals(double value)
{
    int length = std::snprintf(nullptr, 0, "%.10lf", value);
    if (length <= 0)
        return std::string();
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.10lf", value);
    text.resize(std::size_t(length));
    return text;
}
}

long long TypeMaxOf(int code) { return IsWholeCode(code) ? kLimits[code].max : -1; }

long long TypeMinOf(int code) { return IsWholeCode(code) ? kLimits[code].min : -1; }

int CountDigits(int value)
{
    int count = 0;
    do {
        value /= 10;
        ++count;
    } while (value != 0 && count < 10);
    return count;
}

int CountDigits(unsigned value)
{
    int count = 0;
    do {
        value /= 10;
        ++count;
    } while (value != 0 && count < 10);
    return count;
}

int CountDecimals(double value)
{
    std::string text = FormatTenDecimals(value);
    std::size_t point = text.find('.');
    if (point == std::string::npos)
        return 0;  // not a finite number
    std::size_t end = text.size();
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    return int(end - point - 1);
}

void FormatInt(std::string& out, int value, int digits, int zeroPad, int plusSign)
{
    int count = CountDigits(value);
    if (digits > count)
        count = digits < int(kStringBufferSize) - 2 ? digits : int(kStringBufferSize) - 2;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string text(std::size_t(count), '0');
    for (int i = count - 1; i >= 0; --i) {
        text[std::size_t(i)] = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (!zeroPad)
        for (int i = 0; i < count - 1 && text[std::size_t(i)] == '0'; ++i)
            text[std::size_t(i)] = ' ';
    if (value < 0)
        text.insert(0, 1, '-');
    else if (plusSign)
        text.insert(0, 1, '+');
    out = text;
}

void FormatIntZeroPad(std::string& out, int value, int digits) { FormatInt(out, value, digits, 1, 0); }
