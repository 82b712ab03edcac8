// Path helpers that need no window.
#include "common/Paths.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("ChangeExtension acts on the file-name part")
{
    struct Case { const char* path; const char* extension; bool changed; const char* result; };
    const Case cases[] = {
        {"data\\stg4\\Default.stg4_***", "stg4", true, "data\\stg4\\Default.stg4"},
        {"a.txt", nullptr, true, "a"},
        {".\\stage", "stg4", false, ".\\stage"},
        {"fol.der\\name", "x", false, "fol.der\\name"},
        {"\x95\x5C.a", "b", true, "\x95\x5C.b"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        char out[260];
        CHECK(ChangeExtension(out, c.path, c.extension) == c.changed);
        CHECK(std::string(out) == c.result);
    }
}

TEST_CASE("FindLastNumberedFile probes from 999 down")
{
    TempDir dir;
    WriteFileBytes("s.stg4_001", Bytes{0});
    WriteFileBytes("s.stg4_668", Bytes{0});
    char out[260];
    CHECK(FindLastNumberedFile(out, "s.stg4_***", "stg4"));
    CHECK(std::string(out) == "s.stg4_668");
    CHECK_FALSE(FindLastNumberedFile(out, "t.stg4", "stg4"));
}
