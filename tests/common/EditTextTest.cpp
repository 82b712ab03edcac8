// Shift-JIS counting and the edit box's limits: wrapping, line limit, Backspace joins.
#include "common/EditText.h"

#include <doctest/doctest.h>

namespace {
// Runs the Shift-JIS text helpers and ApplyEditLimits on literal strings and compares the
// resulting text and caret. An edit is described by the text after the keystroke, the selection as
// byte offsets and the text before the keystroke. Change builds one with a collapsed caret; a case
// then sets attaching, backspaceDown or a different selEnd before ApplyEditLimits rewrites the
// same object in place. A full-width character is two bytes in these literals, so the offsets
// passed and expected are byte counts.
EditChange Change(std::string text, int sel, std::string previous)
{
    EditChange c;
    c.text = std::move(text);
    c.selStart = c.selEnd = sel;
    c.previous = std::move(previous);
    return c;
}
}

TEST_CASE("CountChars and IsDbcsPair over Shift-JIS")
{
    struct Case {
        const char* text;
        int chars;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"ab" "あ" "\r\n", 4},  // the CR counts, the LF does not
        {"あいう", 3},
        {"ｱｲ", 2},              // half-width kana are single bytes
        {"表", 1},              // trail byte 0x5C (a backslash) belongs to the pair
        {"\x82", 1},            // an orphan lead byte at the end counts as one byte
        {"\x82\x0a", 1},        // a lead byte before a line feed is no pair
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(CountChars(c.text) == c.chars);
    }
    CHECK(IsDbcsPair("あ"));
    CHECK_FALSE(IsDbcsPair("a"));
    CHECK_FALSE(IsDbcsPair("\x82"));
    CHECK_FALSE(IsDbcsPair("\x82\x7f"));
    // A trailing line break opens one more line, so "a\r\nb\r\n" has 3, while an empty text has 0
    // rather than 1.
    CHECK(CountLines("") == 0);
    CHECK(CountLines("a") == 1);
    CHECK(CountLines("a\r\nb\r\n") == 3);
}

TEST_CASE("FitPrefix keeps whole characters, never half a pair")
{
    // The result is a byte length in both modes; the flag only says whether the limit counts
    // characters. Two characters here are 'a' and one pair, 1 + 2 = 3 bytes.
    CHECK(FitPrefix("aあい", 2, true) == 3);
    CHECK(FitPrefix("aあい", 2, false) == 1);  // 2 bytes would split the pair after 'a'
    CHECK(FitPrefix("aあい", 3, false) == 3);
    CHECK(FitPrefix("abc", 10, false) == 3);
}

TEST_CASE("an 11th character on a line of 10 moves to the next line with the caret")
{
    EditLimits limits{10, 5, true};
    // Eleven pairs put the caret at byte 22. The break goes in after 20 bytes, so the caret ends
    // at 20 + 2 + 2 = 24, still behind the moved character.
    EditChange c = Change("あいうえおかきくけこさ", 22, "あいうえおかきくけこ");
    ApplyEditLimits(c, limits);
    CHECK(c.text == "あいうえおかきくけこ\r\nさ");
    CHECK(c.selStart == 24);
    CHECK(c.selEnd == 24);
}

TEST_CASE("a wrapped part joins the following line, and wraps on from there")
{
    EditLimits limits{4, 5, false};
    // The "e" uses the line break already there instead of getting one of its own, so "efgh" just
    // fits and the caret moves from 5 to 4 + 2 + 1 = 7.
    EditChange c = Change("abcde\r\nfgh", 5, "abcd\r\nfgh");
    ApplyEditLimits(c, limits);
    CHECK(c.text == "abcd\r\nefgh");
    CHECK(c.selStart == 7);  // after "e"

    // "e" makes the second line "efghi", 5 bytes against a limit of 4, so "i" is pushed on in turn
    // to the front of "j".
    EditChange cascade = Change("abcde\r\nfghi\r\nj", 5, "");
    ApplyEditLimits(cascade, limits);
    CHECK(cascade.text == "abcd\r\nefgh\r\nij");
}

TEST_CASE("trimming by bytes never leaves an orphan lead byte")
{
    EditLimits limits{5, 3, false};
    EditChange c = Change("abcdあ", 6, "abcd");
    ApplyEditLimits(c, limits);
    CHECK(c.text == "abcd\r\nあ");
}

TEST_CASE("with a line limit of 1 Enter leaves the text unchanged")
{
    EditLimits limits{20, 1, true};
    EditChange c = Change("ab\r\ncd", 4, "abcd");
    ApplyEditLimits(c, limits);
    CHECK(c.text == "abcd");
    CHECK(c.selStart == 4);
}

TEST_CASE("too many lines while attaching cut the text to one line's length")
{
    EditLimits limits{4, 1, false};
    // The previous text has the same two lines, so going back to it could not meet the limit of 1;
    // with attaching set, the text is cut to 4 bytes instead.
    EditChange c = Change("abcdef\r\ngh", 0, "abcdef\r\ngh");
    c.attaching = true;
    ApplyEditLimits(c, limits);
    CHECK(c.text == "abcd");
}

TEST_CASE("Backspace joining onto a full line is undone; onto a shorter one it joins")
{
    EditLimits limits{4, 5, false};
    struct Case {
        const char* name;
        std::string previous, text;
        // Caret after the Backspace, which is the joining point: in "x\r\nabcd" the join lies
        // behind "c", at byte 6.
        int sel;
        std::string expected;
    } cases[] = {
        {"full first line", "abcd\r\nef", "abcdef", 4, "abcd\r\nef"},
        {"shorter first line", "ab\r\nef", "abef", 2, "abef"},
        {"full second line", "x\r\nabc\r\nd", "x\r\nabcd", 6, "x\r\nabc\r\nd"},  // CR LF and 3 bytes reach 4
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        EditChange change = Change(c.text, c.sel, c.previous);
        change.backspaceDown = true;
        ApplyEditLimits(change, limits);
        CHECK(change.text == c.expected);
    }
}

TEST_CASE("the selection never rests between CR and LF, nor past the end")
{
    EditLimits limits{10, 5, false};
    // Offset 3 lies behind the CR at 2 and moves on past the LF to 4; the end at 40 is pulled back
    // to the length, 6.
    EditChange c = Change("ab\r\ncd", 3, "ab\r\ncd");
    c.selEnd = 40;
    ApplyEditLimits(c, limits);
    CHECK(c.selStart == 4);
    CHECK(c.selEnd == 6);
}

TEST_CASE("selection positions convert between characters and bytes")
{
    const std::string text = "aあ\r\nい";
    struct Case {
        int chars, bytes;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 7}, {9, 7}};
    for (const Case& c : cases) {
        CAPTURE(c.chars);
        CHECK(CharPosToByte(text, c.chars) == c.bytes);
        // Character position 9 is past the end and clamps to byte 7, which converts back to 5, so
        // only positions up to 5 make the round trip.
        if (c.chars <= 5)
            CHECK(BytePosToChar(text, c.bytes) == c.chars);
    }
    CHECK(BytePosToChar(text, 2) == 2);  // inside a pair: counts the whole character
}

TEST_CASE("a text cut inside a double-byte character loses the orphan lead byte")
{
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"ab\x82", "ab"}, {"aあ", "aあ"}, {"\x82", ""}, {"", ""}, {"表", "表"}, {"あ\x82", "あ"},
    };
    for (Case& c : cases) {
        TrimOrphanLead(c.text);
        CHECK(c.text == c.expected);
    }
}
