// The name taken from a file name: folder and extension dropped, Shift-JIS trail bytes that look
// like a backslash, and the 12-character limit cut on a character boundary.
#include "editor/palettes/NameFromPath.h"

#include <doctest/doctest.h>

TEST_CASE("a name from a path keeps the file name without folder and extension, within 12 characters")
{
    struct Case {
        const char* name;
        const char* path;
        bool taken;
        const char* result;
    } cases[] = {
        {"folder and extension dropped", ".\\bmp\\picture\\Sky.bmp", true, "Sky"},
        {"only the last dot ends the name", "bmp\\a.b.bmp", true, "a.b"},
        {"no dot: the name stays", "bmp\\picture\\Sky", false, "old"},
        {"a dot in a folder only: the name stays", "bmp.old\\Sky", false, "old"},
        // "表" is 0x95 0x5C: its trail byte is no separator.
        {"a trail byte 0x5C is no separator", "bmp\\\x95\x5C.bmp", true, "\x95\x5C"},
        {"cut to 12 characters", "VeryLongFileName1.bmp", true, "VeryLongFile"},
        // Twelve double-byte characters are 24 bytes; the thirteenth is dropped whole.
        {"cut on a character boundary",
         "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1\x82\xb3\x82\xb5\x82\xb7.bmp",
         true, "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1\x82\xb3\x82\xb5"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::string name = "old";
        CHECK(NameFromPath(c.path, name) == c.taken);
        CHECK(name == c.result);
    }
}
