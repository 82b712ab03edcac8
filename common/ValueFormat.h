// The small number routines of the bound controls: value type codes and their limits, digit and
// decimal counts, and integers formatted to a width. No window calls.
#pragma once

#include <string>
#include <type_traits>

// The code of a value type: char 0, unsigned char 1, short 2, unsigned short 3, int 4,
// unsigned int 5, float 6, double 7; any other type -1. Decided by type, so that every compiler
// gives the same code (signed char is not char).
template <typename T>
constexpr int ValueTypeCode()
{
    using U = std::remove_cv_t<T>;
    return std::is_same_v<U, char>             ? 0
           : std::is_same_v<U, unsigned char>  ? 1
           : std::is_same_v<U, short>          ? 2
           : std::is_same_v<U, unsigned short> ? 3
           : std::is_same_v<U, int>            ? 4
           : std::is_same_v<U, unsigned int>   ? 5
           : std::is_same_v<U, float>          ? 6
           : std::is_same_v<U, double>         ? 7
                                               : -1;
}

// Codes 6 and 7 are the decimal types.
constexpr bool IsDecimalTypeCode(int code) { return code == 6 || code == 7; }

// The largest and smallest value of the whole-number type with that code (unsigned int: 0 and
// 4294967295); any other code -1 for both.
long long TypeMaxOf(int code);
long long TypeMinOf(int code);

// The same limits as a value of the caller's type R (the low bits, as a conversion gives them:
// a char caller gets -1 for every maximum but that of char). A value edit asks only for the
// limits of its own type.
template <typename R>
R TypeMax(int code)
{
    return static_cast<R>(TypeMaxOf(code));
}
template <typename R>
R TypeMin(int code)
{
    return static_cast<R>(TypeMinOf(code));
}

// Decimal digits of the value's magnitude, 1 to 10 (0 has one digit).
int CountDigits(int value);
// The unsigned form, for row numbers.
int CountDigits(unsigned value);

// The value with that many decimal places (0 to 10), as "%.Nlf" writes it.
std::string FormatDecimals(double value, int decimals);

// Decimal places of a step as "%.10lf" shows it, trailing zeros not counted: 0.1 gives 1, 0.25
// gives 2, 2.0 gives 0; at most 10. Whole-number types always give 0.
int CountDecimals(double value);
template <typename T>
int CountDecimals(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return CountDecimals(static_cast<double>(value));
    (void)value;
    return 0;
}

// Writes the value with at least `digits` digits (0: as many as it has): leading zeros stay with
// zeroPad, else they become spaces (the last digit always stays); then a minus sign before a
// negative value, or with plusSign a plus sign before any other. 7 in 3 digits: "007" or "  7".
void FormatInt(std::string& out, int value, int digits, int zeroPad, int plusSign);
// FormatInt with zero padding and no plus sign.
void FormatIntZeroPad(std::string& out, int value, int digits);
