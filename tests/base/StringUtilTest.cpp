// String helpers: assignment from C text, bounded formatting, NUL cutting, Shift-JIS literals.
#include "base/StringUtil.h"

#include <doctest/doctest.h>

TEST_CASE("Japanese literals are compiled to Shift-JIS")
{
    const char* text = "エラー";
    CHECK(std::string(text) == "\x83\x47\x83\x89\x81\x5B");
}

TEST_CASE("AssignCStr and CStrOrEmpty")
{
    std::string s = "old";
    CHECK(AssignCStr(s, nullptr) == nullptr);
    CHECK(s.empty());
    CHECK(std::string(AssignCStr(s, "new")) == "new");
    CHECK(std::string(CStrOrEmpty(std::string())) == "");
}

TEST_CASE("FormatString replaces, StrFormat appends, both stop at 5119 bytes")
{
    std::string s = "A";
    StrFormat(s, " %d", 5);
    CHECK(s == "A 5");
    FormatString(s, "%s-%d", "x", 3);
    CHECK(s == "x-3");
    std::string big(6000, 'y');
    FormatString(s, "%s", big.c_str());
    CHECK(s.size() == 5119);
    std::string percent = "100%";
    FormatString(s, "%s", percent.c_str());
    CHECK(s == "100%");
}

TEST_CASE("StrFixLength cuts at the first NUL")
{
    std::string s("ab\0cd", 5);
    CHECK(StrFixLength(s) == 2);
    CHECK(s == "ab");
    CHECK(IsStringNonEmpty(s));
    CHECK_FALSE(IsStringNonEmpty(std::string()));
}

TEST_CASE("SafeSubstr clamps its window to the text")
{
    struct Case {
        int start;
        int length;
        const char* expected;
    };
    const Case cases[] = {
        {2, -1, "cdef"},  // -1 takes the rest
        {-1, 3, "ab"},    // the window starts before the text
        {7, 2, ""},       // starts after the end
        {4, 10, "ef"},    // runs past the end
        {0, 0, ""},
        {3, 0, ""},
        {6, 3, ""},       // starts exactly at the end
        {6, -1, ""},
        {0, 6, "abcdef"},
        {1, 2, "bc"},
        {-3, 3, ""},      // ends where the text begins
        {-5, 3, ""},      // ends before the text begins
        {-2, -1, "abcdef"},
        {1, 2147483647, "bcdef"},
        {-2147483647 - 1, 5, ""},
    };
    const std::string text = "abcdef";
    for (const Case& c : cases) {
        CAPTURE(c.start);
        CAPTURE(c.length);
        CHECK(SafeSubstr(text, c.start, c.length) == c.expected);
    }
    CHECK(SafeSubstr("", 0, -1).empty());
}

TEST_CASE("SafeSubstr results stay valid across later calls")
{
    const std::string first = SafeSubstr("abcdef", 0, 2);
    const std::string second = SafeSubstr("uvwxyz", 3, -1);
    CHECK(first == "ab");
    CHECK(second == "xyz");
}
