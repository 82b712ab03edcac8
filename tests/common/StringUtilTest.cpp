// String helpers: assignment from C text, bounded formatting, NUL cutting, Shift-JIS literals.
#include "common/StringUtil.h"

#include <doctest/doctest.h>

// Checks the string helpers on null pointers, over-long output and embedded NULs. The byte
// comparison pins the encoding that the compiler gives to narrow literals, two bytes per character
// here.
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
    // 6000 characters exceed the limit, so the result is cut to 5119 bytes.
    std::string big(6000, 'y');
    FormatString(s, "%s", big.c_str());
    CHECK(s.size() == 5119);
    std::string percent = "100%";
    FormatString(s, "%s", percent.c_str());
    CHECK(s == "100%");
}

TEST_CASE("StrFixLength cuts at the first NUL")
{
    // The explicit length 5 keeps the NUL and "cd" in the string; without it construction would
    // stop after "ab".
    std::string s("ab\0cd", 5);
    CHECK(StrFixLength(s) == 2);
    CHECK(s == "ab");
    CHECK(IsStringNonEmpty(s));
    CHECK_FALSE(IsStringNonEmpty(std::string()));
}
