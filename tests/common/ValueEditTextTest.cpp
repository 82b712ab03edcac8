// The text side of a value edit without a window: which characters get in, how a text reads as
// a number within the type's limits, what is shown for a value, and spin steps.
#include "common/ValueEditText.h"

#include <doctest/doctest.h>

#include <string>

namespace {
// Builds a text object with its range and step set and nothing parsed yet. For double, the step
// also decides how many decimals are kept.
template <typename T>
cValueEditText<T> MakeText(T minimum, T maximum, T step)
{
    cValueEditText<T> text;
    text.SetRange(minimum, maximum);
    text.SetStep(step);
    return text;
}
}

TEST_CASE("typed characters: digits, '-', '.' and the control codes 1..39 get in")
{
    // The apostrophe is code 39 and '(' is code 40, so these two mark the upper end of the low
    // codes let in. Backspace (8), Enter (13) and Escape (27) lie below it and must pass for the
    // edit to stay usable, while 0 is kept out.
    struct Case {
        unsigned code;
        bool in;
    } cases[] = {{'0', true}, {'9', true}, {'-', true}, {'.', true}, {8, true},  {13, true}, {27, true},
                 {' ', true}, {'\'', true}, {'(', false}, {'a', false}, {'+', false}, {0, false}, {0x82, false}};
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CHECK(IsValueEditChar(c.code) == c.in);
    }
}

TEST_CASE("an IME result gives only its full-width digits, minus and full stop, as ASCII")
{
    CHECK(ImeResultToValueChars("１２") == "12");
    CHECK(ImeResultToValueChars("－３．５") == "-3.5");
    CHECK(ImeResultToValueChars("０９") == "09");
    CHECK(ImeResultToValueChars("ＡＢ１あ") == "1");
    CHECK(ImeResultToValueChars("12") == "");  // single-byte characters are dropped too
}

TEST_CASE("cleaning keeps digits, a leading '-' and every '.'")
{
    // A minus counts as leading as long as nothing has been kept before it: in "a-5" the letter is
    // dropped first, so the minus stays, while in "--5" the second one goes. A full-width digit is
    // dropped whole, and a lone byte 0x82 at the end of the text must not make the scan read past
    // it.
    struct Case {
        const char* text;
        const char* cleaned;
    } cases[] = {{"12a3", "123"}, {"-5", "-5"}, {"5-", "5"},  {"--5", "-5"}, {"1.2.3", "1.2.3"},
                 {"１2", "2"},    {"a-5", "-5"}, {" 7 ", "7"}, {"\x82", ""},   {"", ""}};
    for (const Case& c : cases) {
        CAPTURE(c.text);
        std::string text = c.text;
        CleanNumberText(text);
        CHECK(text == c.cleaned);
    }
}

TEST_CASE("whole-number texts read within the type's limits; '-' and '-0' stay pending")
{
    struct Case {
        const char* name;
        const char* text;
        long long value;
        const char* pending;
        int empty;
    };
    SUBCASE("int 1..119")
    {
        // Parse applies the type's limits but not the range: 500 stays 500 although the maximum is
        // 119, while 99999999999 is held at the largest int. Clamping to the range is left to
        // Show. An empty text is the exception, as it reads as the minimum.
        const Case cases[] = {
            {"a number", "42", 42, "", 0},
            {"zero reads as zero (shown as 1)", "0", 0, "", 0},
            {"beyond the range reads as typed", "500", 500, "", 0},
            {"empty reads as the minimum", "", 1, "", 1},
            {"letters alone read as empty", "ab", 1, "", 1},
            {"a lone minus", "-", 0, "-", 0},
            {"a negative zero", "-00", 0, "-0", 0},
            {"a decimal point ends the number", "12.7", 12, "", 0},
            {"beyond int", "99999999999", 2147483647, "", 0},
            {"below int", "-99999999999", -2147483647LL - 1, "", 0},
        };
        for (const Case& c : cases) {
            CAPTURE(c.name);
            // A new object for each case, because Parse leaves its results in m_strPending and
            // m_bEmpty.
            auto text = MakeText<int>(1, 119, 1);
            CHECK(text.Parse(c.text) == c.value);
            CHECK(text.m_strPending == c.pending);
            CHECK(text.m_bEmpty == c.empty);
        }
    }
    SUBCASE("narrow types clamp to their own limits")
    {
        auto s = MakeText<short>(0, 1000, 1);
        CHECK(s.Parse("99999") == 32767);
        auto c = MakeText<char>(-10, 100, 1);
        CHECK(c.Parse("300") == 127);
        // -128 is the limit of a signed char, so these checks count on char being signed.
        CHECK(c.Parse("-300") == -128);
        auto u = MakeText<unsigned char>(0, 255, 1);
        CHECK(u.Parse("300") == 255);
        CHECK(u.Parse("-5") == 0);
        // Must stay 200 and not turn into -56, as it would by way of a signed byte.
        CHECK(u.Parse("200") == 200);
        CHECK(u.m_strPending.empty());
    }
    SUBCASE("an empty text of a range below zero reads as 0")
    {
        // The minimum is -5, yet the empty text gives 0: the minimum stands in for an empty text
        // only when it is not below zero.
        auto text = MakeText<int>(-5, 5, 1);
        CHECK(text.Parse("") == 0);
    }
}

TEST_CASE("decimal texts keep only the step's decimals and stay pending as cleaned")
{
    auto text = MakeText<double>(0.0, 10.0, 0.1);
    CHECK(text.m_nDecimals == 1);
    // One decimal is kept: 1.26 is nearer to 1.3 than to 1.2. The pending text keeps the digits as
    // typed, so the edit need not change under the user.
    CHECK(text.Parse("1.26") == doctest::Approx(1.3));
    CHECK(text.m_strPending == "1.26");
    CHECK(text.Parse("1.27x") == doctest::Approx(1.3));
    CHECK(text.m_strPending == "1.27");
    CHECK(text.Parse("-") == 0.0);
    CHECK(text.Parse("") == 0.0);
    CHECK(text.m_bEmpty == 1);
    // A step of 0.25 has two decimals, so 1.2345 is rounded to 1.23 and not moved to a multiple of
    // the step.
    auto quarter = MakeText<double>(0.0, 10.0, 0.25);
    CHECK(quarter.Parse("1.2345") == doctest::Approx(1.23));
}

TEST_CASE("what is shown for a value")
{
    struct Case {
        const char* name;
        double value;
        int force;
        const char* pending;
        bool written;
        const char* shown;
    };
    SUBCASE("whole numbers are always written, within the range, the pending text first")
    {
        // The last case has a value below the range and force set, and the pending minus still
        // comes first. Without it, 0 would show as 1.
        const Case cases[] = {
            {"in range", 42, 0, "", true, "42"},
            {"below", 0, 0, "", true, "1"},
            {"above", 500, 0, "", true, "119"},
            {"pending minus, even when clamped", 0, 1, "-", true, "-"},
        };
        for (const Case& c : cases) {
            CAPTURE(c.name);
            auto text = MakeText<int>(1, 119, 1);
            // Set directly instead of through Parse, so that a case can pair any value with any
            // pending text.
            text.m_strPending = c.pending;
            std::string shown;
            CHECK(text.Show(int(c.value), c.force, shown) == c.written);
            CHECK(shown == c.shown);
        }
    }
    SUBCASE("decimals are written when forced or clamped, else the pending text")
    {
        // Force wins over the pending text, and so does a clamp: 12 shows as 9.9 although "12" is
        // pending. Otherwise the typed "1.20" is kept with its last zero. With nothing pending,
        // Show returns false and leaves the output string untouched.
        const Case cases[] = {
            {"forced", 2, 1, "", true, "2.0"},
            {"forced rounds to the step", 1.5, 1, "1.5", true, "1.5"},
            {"clamped", 12, 0, "12", true, "9.9"},
            {"typing keeps the typed text", 1.2, 0, "1.20", true, "1.20"},
            {"nothing pending: unchanged", 1.2, 0, "", false, ""},
        };
        for (const Case& c : cases) {
            CAPTURE(c.name);
            auto text = MakeText<double>(0.5, 9.9, 0.1);
            text.m_strPending = c.pending;
            std::string shown;
            CHECK(text.Show(c.value, c.force, shown) == c.written);
            CHECK(shown == c.shown);
        }
    }
    SUBCASE("an empty text is left empty")
    {
        auto text = MakeText<int>(1, 119, 1);
        // Sets m_bEmpty, which holds Show back even though force is 1 below. Without this, a user
        // who clears the edit would see a number come back at once.
        text.Parse("");
        std::string shown;
        CHECK_FALSE(text.Show(5, 1, shown));
    }
    SUBCASE("a step of 1 shows whole decimals without a point; unsigned bytes never negative")
    {
        auto whole = MakeText<double>(0, 100, 1);
        std::string shown;
        whole.Show(3.0, 1, shown);
        CHECK(shown == "3");
        auto byte = MakeText<unsigned char>(0, 255, 1);
        byte.Show(200, 1, shown);
        CHECK(shown == "200");
    }
}

TEST_CASE("a spin step adds step × delta in full width, then clamps to the range")
{
    // Traced: 7 + 5 = 12 is held at 10, and 7 - 10 = -3 at 0. For the narrow types the sum must be
    // made in a wider type before the clamp: 127 + 1 = 128 gives 127, -120 - 10 = -130 gives -128,
    // and 255 + 1 = 256 gives 255. Cut down to the type first, these would wrap to values that
    // pass the range check.
    CHECK(MakeText<int>(0, 10, 5).StepFrom(7, 1) == 10);
    CHECK(MakeText<int>(0, 10, 5).StepFrom(7, -2) == 0);
    CHECK(MakeText<char>(1, 127, 1).StepFrom(127, 1) == 127);  // no wrap past the char limit
    CHECK(MakeText<char>(-128, 127, 10).StepFrom(-120, -1) == -128);
    CHECK(MakeText<unsigned char>(0, 255, 1).StepFrom(255, 1) == 255);
    CHECK(MakeText<unsigned char>(0, 255, 1).StepFrom(0, -1) == 0);
    CHECK(MakeText<double>(0, 9.9, 0.1).StepFrom(9.9, 1) == doctest::Approx(9.9));
    CHECK(MakeText<double>(0, 9.9, 0.1).StepFrom(1.5, 1) == doctest::Approx(1.6));
}
