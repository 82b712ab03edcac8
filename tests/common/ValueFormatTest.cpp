// The bound controls' number routines: type codes by type (not by a compiler's type names),
// type limits, digit and decimal counts, and integers formatted to a width.
#include "common/ValueFormat.h"

#include <doctest/doctest.h>

#include <climits>
#include <string>

// Checks the number helpers against tables of inputs and expected results, with CAPTURE naming the
// row that fails. The code from ValueTypeCode ties the first helpers together: IsDecimalTypeCode,
// TypeMax and TypeMin take that code instead of a type. The digit, decimal and formatting helpers
// take plain values. The cases share no state, so they can run in any order.
TEST_CASE("ValueTypeCode gives 0..7 for the eight value types and -1 for any other")
{
    static_assert(ValueTypeCode<char>() == 0);
    static_assert(ValueTypeCode<unsigned char>() == 1);
    static_assert(ValueTypeCode<short>() == 2);
    static_assert(ValueTypeCode<unsigned short>() == 3);
    static_assert(ValueTypeCode<int>() == 4);
    static_assert(ValueTypeCode<unsigned int>() == 5);
    static_assert(ValueTypeCode<float>() == 6);
    static_assert(ValueTypeCode<double>() == 7);
    // C++ treats signed char as a type of its own, distinct from char even where char is signed,
    // so it must not get code 0.
    static_assert(ValueTypeCode<signed char>() == -1);
    static_assert(ValueTypeCode<long long>() == -1);
    static_assert(ValueTypeCode<std::string>() == -1);
    CHECK(IsDecimalTypeCode(ValueTypeCode<double>()));
    CHECK(IsDecimalTypeCode(ValueTypeCode<float>()));
    CHECK_FALSE(IsDecimalTypeCode(ValueTypeCode<int>()));
}

TEST_CASE("TypeMax and TypeMin give the whole-number limits of a code in the caller's type")
{
    struct Case {
        int code;
        long long max, min;
    } cases[] = {
        {0, 127, -128},       {1, 255, 0},           {2, 32767, -32768},
        {3, 65535, 0},        {4, INT_MAX, INT_MIN}, {5, 4294967295LL, 0},
        {6, -1, -1},          {7, -1, -1},           {-1, -1, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.code);
        // A double holds each of these limits exactly, so plain equality works. The codes without
        // whole-number limits, 6, 7 and -1, give -1 for both maximum and minimum.
        CHECK(TypeMax<double>(c.code) == double(c.max));
        CHECK(TypeMin<double>(c.code) == double(c.min));
    }
    // Narrower callers get the low bits: an int caller sees no maximum for unsigned int, a char
    // caller keeps only char's own limits.
    CHECK(TypeMax<int>(5) == -1);
    CHECK(TypeMax<short>(2) == 32767);
    CHECK(TypeMax<char>(0) == 127);
    CHECK(TypeMin<char>(0) == -128);
    // 255 is 0xFF, which a signed char reads as -1. In the next line INT_MIN is 0x80000000, whose
    // low byte is 0.
    CHECK(TypeMax<char>(1) == -1);
    CHECK(TypeMin<char>(4) == 0);
}

TEST_CASE("CountDigits counts the digits of the magnitude")
{
    struct Case {
        // INT_MIN has no positive int counterpart, so its magnitude 2147483648 needs care; it has
        // 10 digits.
        int value, digits;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {-5, 1}, {-10, 2}, {119, 3}, {2147483647, 10}, {INT_MIN, 10}};
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CHECK(CountDigits(c.value) == c.digits);
    }
    // Read as an int this value would be -1 and count one digit.
    CHECK(CountDigits(4294967295u) == 10);
    CHECK(CountDigits(120u) == 3);
}

TEST_CASE("CountDecimals counts the places of a step; whole-number types have none")
{
    struct Case {
        double step;
        int decimals;
    } cases[] = {{1.5, 1}, {2.0, 0}, {0.125, 3}, {0.1, 1}, {0.25, 2}, {1.0, 0},
                 {0.0, 0}, {0.0000000001, 10}, {1e300, 0}};
    for (const Case& c : cases) {
        // 0.1 has no exact binary form yet must count as one place.
        CAPTURE(c.step);
        CHECK(CountDecimals(c.step) == c.decimals);
    }
    CHECK(CountDecimals(5) == 0);
    CHECK(CountDecimals(short(3)) == 0);
}

TEST_CASE("FormatInt pads to the width with zeros or blanks and signs the value")
{
    struct Case {
        int value, digits, zeroPad, plusSign;
        const char* text;
    } cases[] = {
        {7, 3, 1, 0, "007"},   {7, 3, 0, 0, "  7"},   {-5, 2, 1, 0, "-05"}, {0, 0, 1, 1, "+0"},
        {0, 3, 0, 0, "  0"},   {123, 2, 1, 0, "123"}, {42, 0, 0, 1, "+42"}, {-7, 3, 0, 1, "-  7"},
        {INT_MIN, 0, 1, 0, "-2147483648"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.digits);
        // The old text must be replaced, not appended to. The width counts digits without the
        // sign: -5 at width 2 gives "-05".
        std::string out = "old";
        FormatInt(out, c.value, c.digits, c.zeroPad, c.plusSign);
        CHECK(out == c.text);
    }
    std::string out;
    FormatIntZeroPad(out, 1, 3);
    CHECK(out == "001");
}

TEST_CASE("FormatDecimals writes the places asked for, however long the number")
{
    CHECK(FormatDecimals(1.26, 1) == "1.3");
    CHECK(FormatDecimals(2.0, 1) == "2.0");
    CHECK(FormatDecimals(3.0, 0) == "3");
    CHECK(FormatDecimals(-0.5, 2) == "-0.50");
    CHECK(FormatDecimals(1.0, 12) == "1.0000000000");  // at most ten places
    // 1e300 has 301 digits before the point; the point and one decimal make 303.
    CHECK(FormatDecimals(1e300, 1).size() == 303);
}
