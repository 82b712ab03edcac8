// The small number routines of the bound controls.
#include "common/ValueFormat.h"

#include "base/StringUtil.h"

#include <climits>
#include <cstdio>

namespace {
// Holds the limits of the whole-number types in a table indexed by type code, and turns numbers
// into text and digit counts. The routines build on each other: FormatInt takes its least width
// from CountDigits, and CountDecimals reads the text FormatDecimals writes. Nothing is kept
// between calls.
struct TypeLimits {
    long long max, min;
};

// Indexed by type code 0..5.
constexpr TypeLimits kLimits[] = {
    {127, -128}, {255, 0}, {32767, -32768}, {65535, 0}, {INT_MAX, INT_MIN}, {4294967295LL, 0},
};

// Guards the table: codes 6, 7 and -1 fail here and get -1 as both limits.
bool IsWholeCode(int code) { return code >= 0 && code < int(sizeof kLimits / sizeof kLimits[0]); }

// The number of decimal digits, dividing at most ten times.
template <typename N>
int CountDigitsOf(N value)
{
    int count = 0;
    // The body runs before the test, so 0 counts as one digit. Division truncates towards zero, so
    // a negative value needs no negation and INT_MIN gives 10.
    do {
        value /= 10;
        ++count;
    } while (value != 0 && count < 10);
    return count;
}
}

long long TypeMaxOf(int code) { return IsWholeCode(code) ? kLimits[code].max : -1; }

long long TypeMinOf(int code) { return IsWholeCode(code) ? kLimits[code].min : -1; }

int CountDigits(int value) { return CountDigitsOf(value); }

int CountDigits(unsigned value) { return CountDigitsOf(value); }

std::string FormatDecimals(double value, int decimals)
{
    int places = decimals < 0 ? 0 : decimals > 10 ? 10 : decimals;
    // A large value takes far more characters than its decimals: size the text to it.
    int length = std::snprintf(nullptr, 0, "%.*f", places, value);
    if (length <= 0)
        return std::string();
    // One character more than the text, for the terminating zero snprintf writes; the resize below
    // cuts it off.
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", places, value);
    text.resize(std::size_t(length));
    return text;
}

int CountDecimals(double value)
{
    std::string text = FormatDecimals(value, 10);
    std::size_t point = text.find('.');
    if (point == std::string::npos)
        return 0;  // not a finite number
    std::size_t end = text.size();
    // 0.25 arrives as "0.2500000000": end moves from 12 back to 4, and 4 - 1 - 1 gives 2.
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    return int(end - point - 1);
}

void FormatInt(std::string& out, int value, int digits, int zeroPad, int plusSign)
{
    int count = CountDigits(value);
    if (digits > count)
        count = digits < int(kStringBufferSize) - 2 ? digits : int(kStringBufferSize) - 2;
    // Negated as unsigned, because -INT_MIN does not fit an int; here it gives 2147483648.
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
    // The sign comes on top of the width, before the padding: -7 in 3 digits gives "-007" or "-
    // 7".
    if (value < 0)
        text.insert(0, 1, '-');
    else if (plusSign)
        text.insert(0, 1, '+');
    out = text;
}

void FormatIntZeroPad(std::string& out, int value, int digits) { FormatInt(out, value, digits, 1, 0); }
