// Path helpers that need no window: taking paths apart and finding numbered files.
#include "common/Paths.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>

// "表" is 95 5C in Shift-JIS: its trail byte is a backslash that must not split the path.
#define SJIS_HYOU "\x95\x5C"

TEST_CASE("ChangeExtension acts on the file-name part")
{
    struct Case { const char* path; const char* extension; bool changed; const char* result; };
    // False means that the name has no extension and the path was copied as it is. The dots in
    // ".\stage" and "fol.der\name" belong to the folder part, so nothing is replaced there. A null
    // extension removes the old one together with its dot.
    const Case cases[] = {
        {"data\\stg4\\Default.stg4_***", "stg4", true, "data\\stg4\\Default.stg4"},
        {"a.txt", nullptr, true, "a"},
        {".\\stage", "stg4", false, ".\\stage"},
        {"fol.der\\name", "x", false, "fol.der\\name"},
        {SJIS_HYOU ".a", "b", true, SJIS_HYOU ".b"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        char out[260];
        CHECK(ChangeExtension(out, c.path, c.extension) == c.changed);
        CHECK(std::string(out) == c.result);
    }
}

TEST_CASE("file-name part and folder part never split a double-byte character")
{
    struct Case { const char* path; const char* name; const char* folder; };
    // The folder keeps its last separator, so folder and name joined give the path again. "dir\表"
    // ends in the byte 5C: a plain search for the last backslash would find that byte and return
    // an empty name.
    const Case cases[] = {
        {"data\\stg4\\Stage1.stg4_668", "Stage1.stg4_668", "data\\stg4\\"},
        {"bmp\\" SJIS_HYOU "\\" SJIS_HYOU ".bmp", SJIS_HYOU ".bmp", "bmp\\" SJIS_HYOU "\\"},
        {"dir\\" SJIS_HYOU, SJIS_HYOU, "dir\\"},
        {SJIS_HYOU "x.bmp", SJIS_HYOU "x.bmp", ""},
        {"a/b.txt", "b.txt", "a/"},
        {"folder\\", "", "folder\\"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        char name[260];
        // The helpers edit their argument in place, so each one gets a fresh copy of the path.
        std::snprintf(name, sizeof name, "%s", c.path);
        GetFileNamePart(name);
        CHECK(std::string(name) == c.name);
        std::string asString = c.path;
        GetFileNamePart(asString);
        CHECK(asString == c.name);
        char folder[260];
        std::snprintf(folder, sizeof folder, "%s", c.path);
        CutToDirectory(folder);
        CHECK(std::string(folder) == c.folder);
    }
}

TEST_CASE("separators are rewritten, never a trail byte")
{
    // The input holds 5C three times before the b: the first and third are separators and change,
    // the second is the trail byte of 表 and stays.
    CHECK(WithSeparator("a\\" SJIS_HYOU "\\b/c", '/') == "a/" SJIS_HYOU "/b/c");
    CHECK(WithSeparator("data\\", '/') == "data/");
    CHECK(WithSeparator("a/b", '\\') == "a\\b");
    CHECK(WithSeparator("", '/').empty());
}

TEST_CASE("extensions are taken from the file name, never from a folder")
{
    struct Case { const char* path; bool has; const char* extension; const char* without; };
    // "name." and "v1.0\theme" both give an empty extension; only the return value tells a bare
    // final dot from no dot in the name.
    const Case cases[] = {
        {"data\\stg4\\Stage1.stg4_668", true, "stg4_668", "data\\stg4\\Stage1"},
        {"bgm\\theme.MID", true, "MID", "bgm\\theme"},
        {"v1.0\\theme", false, "", "v1.0\\theme"},
        {".\\stage", false, "", ".\\stage"},
        {"a.b.c", true, "c", "a.b"},
        {"name.", true, "", "name"},
        {SJIS_HYOU ".wav", true, "wav", SJIS_HYOU},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        // Old content shows that the buffer is emptied even when there is no extension.
        char extension[260] = "stale";
        CHECK(GetExtension(extension, c.path) == c.has);
        CHECK(std::string(extension) == c.extension);
        CHECK(IsExtension(c.path, c.extension) == c.has);
        char buffer[260];
        std::snprintf(buffer, sizeof buffer, "%s", c.path);
        CHECK(RemoveExtension(buffer) == c.has);
        CHECK(std::string(buffer) == c.without);
        std::string asString = c.path;
        CHECK(RemoveExtension(asString) == c.has);
        CHECK(asString == c.without);
    }
    // The comparison is case-sensitive and takes the whole extension, so a matching start is not
    // enough.
    CHECK_FALSE(IsExtension("theme.mid", "MID"));
    CHECK_FALSE(IsExtension("theme.midi", "mid"));
}

TEST_CASE("MakeNumberedFileName puts two digits before the last dot")
{
    struct Case { const char* path; int a, b; bool made; const char* result; };
    // The two numbers are one digit each, put in after an underscore: 0 and 7 give "_07". A path
    // with no dot in its name, or with the 34-character extension of the last case, is refused and
    // copied unchanged.
    const Case cases[] = {
        {"user_data\\rpl4\\Stage1.rpl4_668", 0, 7, true, "user_data\\rpl4\\Stage1_07.rpl4_668"},
        {"c01-1.stg4_668", 9, 9, true, "c01-1_99.stg4_668"},
        {"in.dir\\noext", 1, 2, false, "in.dir\\noext"},
        {"a.0123456789012345678901234567890123", 1, 2, false, "a.0123456789012345678901234567890123"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        char out[260];
        CHECK(MakeNumberedFileName(out, c.path, c.a, c.b) == c.made);
        CHECK(std::string(out) == c.result);
    }
}

TEST_CASE("long paths are cut at 259 bytes, never overrun")
{
    // The cut at 259 bytes, which leaves one of the 260 for the terminator, falls before ".ext".
    // What remains has no extension to change, hence the false below.
    std::string longPath(400, 'x');
    longPath += ".ext";
    char out[260];
    CHECK(ChangeExtension(out, longPath.c_str(), "y") == false);
    CHECK(std::string(out) == std::string(259, 'x'));
    std::string asString = longPath;
    // The string form keeps the same limit although it has no fixed buffer: 404 bytes become 259.
    GetFileNamePart(asString);
    CHECK(asString.size() == 259);
}

TEST_CASE("FindLastNumberedFile probes from 999 down")
{
    TempDir dir;
    WriteFileBytes("s.stg4_001", Bytes{0});
    WriteFileBytes("s.stg4_668", Bytes{0});
    char out[260];
    // Going down from 999, 668 is met before 001, so the highest number wins. The "***" only
    // stands where the number goes.
    CHECK(FindLastNumberedFile(out, "s.stg4_***", "stg4"));
    CHECK(std::string(out) == "s.stg4_668");
    CHECK_FALSE(FindLastNumberedFile(out, "t.stg4", "stg4"));
}
