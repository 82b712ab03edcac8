// The database set: defaults, the ten files byte for byte, load order and failures, safe saves,
// round trips from new and old files, CR stripping and damaged files.
#include "records/Database.h"

#include "base/CheckedAccess.h"
#include "base/ReportLog.h"
#include "common/FileSystem.h"
#include "records/RecordListEquals.h"
#include "tests/records/RecordBytes.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <tuple>

namespace {

// The project path table as far as the database set reads it.
const char* const* FixturePathTable()
{
    // Static, because the caller keeps using the returned pointer and the paths picked from it
    // after this function has returned.
    static const char* table[47] = {};
    static const char* const names[kDatabaseCount] = {
        "data\\database\\AnimeSet.dat",  "data\\database\\Anime.dat",       "data\\database\\Bmp_CharaExc.dat",
        "data\\database\\SwordType.dat", "data\\database\\Effect.dat",      "data\\database\\CharaEffect.dat",
        "data\\database\\ScrEffect.dat", "data\\database\\Picture.dat",     "data\\database\\Sound.dat",
        "data\\database\\Bgm.dat",
    };
    // Every slot gets a readable text, so a path picked from a wrong index shows up as "unused"
    // instead of a null pointer.
    for (int i = 0; i < 47; ++i)
        table[i] = "unused";
    // The database paths lie in every second slot: entry 0 at 15, entry 4 at 23 and entry 9 at 33.
    for (int i = 0; i < kDatabaseCount; ++i)
        table[15 + 2 * i] = names[i];
    return table;
}

// A project folder: the report log and data\database\ (on the host the backslashes are part of
// the file names, so the files lie in the folder itself).
struct ProjectFixture {
    // Declared first, so the folder exists before the constructor body creates files in it and
    // goes away only after the destructor body has detached the report log.
    TempDir dir;
    DatabasePaths paths = DatabasePathsFrom(FixturePathTable());
    ProjectFixture()
    {
        std::filesystem::create_directories("data/database");
        ReportLogInit("report.txt");
        SetMissingDataFileReporter(CaptureMissing);
        // The captured paths and the request count are static and outlive each fixture, so every
        // test starts by resetting them.
        s_missing.clear();
        s_closeRequests = 0;
        SetCloseRequestHandler([] { ++s_closeRequests; });
    }
    ~ProjectFixture()
    {
        // The handlers, the log and the data version are global. They are put back here so that a
        // test that stops early, for instance with stripping on, does not affect the next one.
        SetCloseRequestHandler(nullptr);
        SetMissingDataFileReporter(nullptr);
        ReportLogInit(nullptr);
        SetDataVersion(668, 0);
    }
    static void CaptureMissing(const char* path) { s_missing.push_back(path); }

    std::vector<Bytes> ReadAll() const
    {
        std::vector<Bytes> files;
        // The files are returned in path order, so index i of the result belongs to paths[i].
        for (const char* path : paths)
            files.push_back(ReadFileBytes(path));
        return files;
    }

    static std::vector<std::string> s_missing;
    static int s_closeRequests;
};
std::vector<std::string> ProjectFixture::s_missing;
int ProjectFixture::s_closeRequests = 0;

// Returns references, not copies. EqualLists picks from them by type, which compiles only while
// all ten lists have different element types.
auto ListsOf(cEdDatabase& db)
{
    return std::tie(db.m_vAnimeSets, db.m_vAnimes, db.m_vBmpCharaExcs, db.m_vSwordTypes, db.m_vEffects,
                    db.m_vCharaEffects, db.m_vScrEffects, db.m_vPictures, db.m_vSounds, db.m_vBgms);
}

// Which lists of a equal those of b: bit i for list i.
unsigned EqualLists(cEdDatabase& a, cEdDatabase& b)
{
    unsigned equal = 0;
    a.ForEachList([&](auto& list, int index) {
        // The list of b with the same type as the current list of a, so the order inside the tuple
        // does not matter.
        auto& other = std::get<std::remove_reference_t<decltype(list)>&>(ListsOf(b));
        if (RecordListEquals(list, other))
            equal |= 1u << index;
    });
    return equal;
}

// Joins the parts as they are and adds no count; a count comes only from List. It is used to put a
// nested list right behind its owner's body.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        Append(out, part);
    return out;
}

// An animation as a new database writes it: its own body, then a list with a single pattern.
Bytes NewAnimeBody(const std::string& name)
{
    return Concat({Body({I16(0), U8(1), I16(0)}, {name}), List({Body({I32(0), I32(1), I32(0)}, {})})});
}

// A database with something other than a default in every member of every list.
void FillEveryMember(cEdDatabase& db)
{
    cEdAnimeSet& set = db.m_vAnimeSets[0];
    set.m_strName = "主人公\r\n";
    set.m_nInvincibleShift = 12;
    set.m_nBlockShift = -3;
    set.m_nFlyShift = 7;
    // A new set already holds four animations, so the added one has index 4.
    set.m_vAnimes.push_back(cEdAnime());
    set.m_vAnimes[4].m_strName = "追加";
    cEdAnime& anime = db.m_vAnimes[1];
    anime.m_sSampleNo = 119;
    anime.m_cSampleKind = 4;
    anime.m_sSampleFrame = 19;
    // Growing the list to three makes index 2 the last pattern, so a round trip has to keep the
    // patterns in between as well.
    anime.m_vPatterns.resize(3);
    anime.m_vPatterns[2].m_nFrame = 299;
    anime.m_vPatterns[2].m_nTime = 9999;
    anime.m_vPatterns[2].m_bRunCommand = 1;
    cEdBmpCharaExc& bmp = db.m_vBmpCharaExcs[1];
    bmp.m_strName = "巨人";
    bmp.m_strPath = "bmp\\chara_sp\\giant.bmp";
    bmp.m_bNameFromFile = 1;
    bmp.m_bGiant = 1;
    bmp.m_nGiantScale = 10;
    cEdSwordType& sword = db.m_vSwordTypes[0];
    sword.m_strBmpLeft = "bmp\\sword\\l.bmp";
    sword.m_strBmpRight = "bmp\\sword\\r.bmp";
    sword.m_bNameFromFile = 1;
    sword.m_vPositions.resize(2);
    sword.m_vPositions[1] = cEdSwordPos();
    sword.m_vPositions[1].m_nOffsetX = -320;
    sword.m_vPositions[1].m_nOffsetY = 240;
    sword.m_vPositions[1].m_bFlipY = 1;
    sword.m_vPositions[1].m_nDirection = 3;
    sword.m_vPositions[1].m_nSrcX = 639;
    sword.m_vPositions[1].m_nHeight = 480;
    cEdEffect& effect = db.m_vEffects[1];
    effect.m_strPath = "bmp\\effect\\e.bmp";
    effect.m_nWidth = 640;
    effect.m_bAllowGiant = 1;
    effect.m_vFrames.resize(2);
    effect.m_vFrames[1].m_nFrame = 640;
    // Index 1 is used here because entry 0 of the effect lists loses its kind on every load and
    // save, and the round trip would then not compare equal.
    db.m_vCharaEffects[1].m_nKind = 12;
    db.m_vCharaEffects[1].m_nParams[3] = -16;
    // A new list has two entries, so this one becomes index 2.
    db.m_vScrEffects.push_back(cEdScrEffect());
    db.m_vScrEffects[2].m_nKind = 1;
    db.m_vScrEffects[2].m_nParams[1] = -640;
    db.m_vPictures[0].m_strName = "絵";
    db.m_vPictures[0].m_strPath = "bmp\\picture\\p.bmp";
    db.m_vSounds[1].m_strPath = "wave\\s.wav";
    db.m_vSounds[1].m_bNameFromFile = 1;
    db.m_vBgms.resize(3);
    db.m_vBgms[2].m_strPath = "bgm\\b.ogg";
}

// Old files of every database: versions 118 for the animation lists, 150 for the others.
void WriteOldFiles(const DatabasePaths& paths)
{
    // The old animation body has one string and no values, where today's has three values in front
    // of the name; its pattern list has the same three numbers as now.
    Bytes oldAnime = Concat({Body({}, {"old"}), List({Body({I32(2), I32(3), I32(0)}, {})})});
    // Each file has its own old version: 118 for the sets, 54 for the animations, 137 for the
    // sword types, 510 for the two kind-based effect lists and 150 for the rest. The set body here
    // has two numbers where today's has three.
    WriteFileBytes(paths[0], DataFile(118, List({Concat({Body({I32(4), I32(8)}, {"set"}), List({oldAnime})})})));
    WriteFileBytes(paths[1], DataFile(54, List({oldAnime, oldAnime})));
    WriteFileBytes(paths[2], DataFile(150, List({Body({}, {"b", "bmp\\b.bmp"})})));
    // Eight numbers against ten today. The upgrade test expects the last one, 3, to arrive in
    // m_nTime.
    Bytes oldPos = Body({I32(1), I32(2), I32(0), I32(0), I32(0), I32(8), I32(8), I32(3)}, {});
    WriteFileBytes(paths[3], DataFile(137, List({Concat({Body({}, {"s", "l", "r"}), List({oldPos})})})));
    WriteFileBytes(paths[4], DataFile(150, List({Concat({Body({I32(8), I32(8), I32(0)}, {"e", "p"}), List({})})})));
    // 99 marks the parameter the upgrade must replace, and its place depends on the kind: the last
    // one for kind 4, the one before it for kind 10. Both are expected to read back as 2.
    WriteFileBytes(paths[5], DataFile(510, List({Body({I32(4), I32s({1, 2, 3, 4, 99})}, {"c"}),
                                                  Body({I32(10), I32s({1, 2, 3, 99, 5})}, {"c"})})));
    WriteFileBytes(paths[6], DataFile(510, List({Body({I32(6), I32s({1, 2, 3, 4, 99})}, {"s"})})));
    // The last three lists share one layout, and their old bodies have two strings and no value.
    for (int i = 7; i < kDatabaseCount; ++i)
        WriteFileBytes(paths[i], DataFile(150, List({Body({}, {"n", "p"})})));
}

} // namespace

// Other tests index into a new database without resizing it, so they depend on these counts: one
// animation set and one sword type, two entries in each other list.
TEST_CASE("a new database set holds the documented entries")
{
    cEdDatabase db;
    CHECK(db.m_vAnimeSets.size() == 1);
    REQUIRE(db.m_vAnimes.size() == 2);
    CHECK(db.m_vAnimes[0].m_strName == "なし");
    CHECK(db.m_vAnimes[1].m_strName == "アクションA");
    CHECK(db.m_vBmpCharaExcs.size() == 2);
    CHECK(db.m_vSwordTypes.size() == 1);
    CHECK(db.m_vEffects.size() == 2);
    CHECK(db.m_vCharaEffects.size() == 2);
    CHECK(db.m_vScrEffects.size() == 2);
    CHECK(db.m_vPictures.size() == 2);
    CHECK(db.m_vSounds.size() == 2);
    CHECK(db.m_vBgms.size() == 2);
}

TEST_CASE("the database files are picked from the path table in database order")
{
    const DatabasePaths paths = DatabasePathsFrom(FixturePathTable());
    CHECK(std::string(paths[0]) == "data\\database\\AnimeSet.dat");
    CHECK(std::string(paths[4]) == "data\\database\\Effect.dat");
    CHECK(std::string(paths[9]) == "data\\database\\Bgm.dat");
}

TEST_CASE_FIXTURE(ProjectFixture, "the files of a new database set, byte for byte")
{
    cEdDatabase db;
    REQUIRE(db.SaveDatabases(paths));
    // One number and two empty strings, the body shared by new pictures, sounds and background
    // music.
    const Bytes emptyPair = Body({I32(0)}, {"", ""});
    // Two entries of kind 0 and kind 1, each with five zero parameters and an empty name; both
    // effect files have these same bytes.
    const Bytes kindEffects = List({Body({I32(0), I32s({0, 0, 0, 0, 0})}, {""}),
                                    Body({I32(1), I32s({0, 0, 0, 0, 0})}, {""})});
    // The order must match the path order, since the loop compares by index. Nested lists follow
    // directly after the body of the entry that owns them.
    const Bytes expected[kDatabaseCount] = {
        DataFile(668, List({Concat({Body({I32(4), I32(8), I32(0)}, {""}),
                                    List({NewAnimeBody("立ち"), NewAnimeBody("立ち移動"), NewAnimeBody("飛行"),
                                          NewAnimeBody("飛行移動")})})})),
        DataFile(668, List({NewAnimeBody("なし"), NewAnimeBody("アクションA")})),
        DataFile(668, List({Body({I32(0), I32(0), I32(2)}, {"", ""}), Body({I32(0), I32(0), I32(2)}, {"", ""})})),
        DataFile(668, List({Concat({Body({I32(0)}, {"", "", ""}),
                                    List({Body({I32(0), I32(0), I32(1), I32(0), I32(0), I32(0), I32(0), I32(0), I32(0), I32(1)}, {})})})})),
        DataFile(668, List({Concat({Body({I32(0), I32(32), I32(32), I32(0)}, {"", ""}), List({})}),
                            Concat({Body({I32(0), I32(32), I32(32), I32(0)}, {"", ""}), List({})})})),
        DataFile(668, kindEffects),
        DataFile(668, kindEffects),
        DataFile(668, List({emptyPair, emptyPair})),
        DataFile(668, List({emptyPair, emptyPair})),
        DataFile(668, List({emptyPair, emptyPair})),
    };
    for (int i = 0; i < kDatabaseCount; ++i) {
        CAPTURE(std::string(paths[i]));
        CHECK(ReadFileBytes(paths[i]) == expected[i]);
    }
}

TEST_CASE_FIXTURE(ProjectFixture, "load, save, load, save gives the same bytes and the same lists")
{
    cEdDatabase db;
    FillEveryMember(db);
    REQUIRE(db.SaveDatabases(paths));
    // The bytes of the first save are the reference for both later saves, which overwrite the same
    // files.
    const std::vector<Bytes> first = ReadAll();

    cEdDatabase loaded;
    REQUIRE(loaded.LoadDatabases(paths));
    CHECK(Equals(loaded, db) == 1);
    // Stripping is off here, so the CR has to survive the trip.
    CHECK(loaded.m_vAnimeSets[0].m_strName == "主人公\r\n");
    REQUIRE(loaded.SaveDatabases(paths));
    CHECK(ReadAll() == first);

    // This load reads the files written by the loaded copy, so a change that appears only on the
    // second pass is caught too.
    cEdDatabase again;
    REQUIRE(again.LoadDatabases(paths));
    REQUIRE(again.SaveDatabases(paths));
    CHECK(ReadAll() == first);
    CHECK(s_missing.empty());
}

TEST_CASE_FIXTURE(ProjectFixture, "old files of every database upgrade once and then save stably")
{
    WriteOldFiles(paths);
    cEdDatabase db;
    REQUIRE(db.LoadDatabases(paths));
    // The old set had a single animation. It stays at index 0 and the load adds the missing ones,
    // the last of them being the default for index 3.
    REQUIRE(db.m_vAnimeSets[0].m_vAnimes.size() == 4);
    CHECK(db.m_vAnimeSets[0].m_vAnimes[0].m_strName == "old");
    CHECK(db.m_vAnimeSets[0].m_vAnimes[3].m_strName == "飛行移動");
    CHECK(db.m_vAnimes[1].m_cSampleKind == 1);
    CHECK(db.m_vBmpCharaExcs[0].m_nGiantScale == 2);
    CHECK(db.m_vSwordTypes[0].m_vPositions[0].m_bFlipX == 1);
    CHECK(db.m_vSwordTypes[0].m_vPositions[0].m_nTime == 3);
    CHECK(db.m_vEffects[0].m_nWidth == 8);
    CHECK(db.m_vCharaEffects[0].m_nKind == 0);       // the no-effect entry, cleared after its upgrade
    // The kind is cleared but the parameter still has its upgraded value, so clearing leaves the
    // rest of the entry alone.
    CHECK(db.m_vCharaEffects[0].m_nParams[4] == 2);
    CHECK(db.m_vCharaEffects[1].m_nParams[3] == 2);
    CHECK(db.m_vScrEffects[0].m_nKind == 0);
    CHECK(db.m_vBgms[0].m_strPath == "p");

    REQUIRE(db.SaveDatabases(paths));
    const std::vector<Bytes> first = ReadAll();
    // 668 is 0x29C, low byte first. With the current version in all ten files the next load has
    // nothing left to upgrade.
    for (const Bytes& file : first)
        CHECK(Bytes(file.begin(), file.begin() + 4) == Bytes{0x9C, 0x02, 0, 0});
    cEdDatabase reloaded;
    REQUIRE(reloaded.LoadDatabases(paths));
    CHECK(Equals(reloaded, db) == 1);
    REQUIRE(reloaded.SaveDatabases(paths));
    CHECK(ReadAll() == first);
}

TEST_CASE_FIXTURE(ProjectFixture, "a missing Effect.dat stops the load and names the file")
{
    cEdDatabase source;
    FillEveryMember(source);
    for (auto& set : source.m_vAnimeSets)
        set.m_strName = "from file";
    REQUIRE(source.SaveDatabases(paths));
    // Removed after the save, so the other nine files are present and only this one can stop the
    // load.
    FileSystem().RemoveFile(paths[4]);

    cEdDatabase db;
    db.m_vCharaEffects[0].m_nKind = 7;  // untouched lists keep even what a load would clear
    // Copied after the kind was set to 7, so the comparison below covers that entry as well.
    cEdDatabase before = db;
    CHECK(db.LoadDatabases(paths) == 0);
    REQUIRE(s_missing.size() == 1);
    CHECK(s_missing[0] == "data\\database\\Effect.dat");

    CHECK(db.m_vAnimeSets[0].m_strName == "from file");
    CHECK((EqualLists(db, source) & 0x00F) == 0x00F);  // AnimeSet, Anime, Bmp_CharaExc, SwordType read
    CHECK((EqualLists(db, before) & 0x3F0) == 0x3F0);  // Effect and the five after it untouched
    // A load that finished would have set this kind to 0, so the clearing step must not run after
    // a failure.
    CHECK(db.m_vCharaEffects[0].m_nKind == 7);
}

TEST_CASE("the missing-file message is the documented Shift-JIS text")
{
    const char* path = "data\\database\\Effect.dat";
    // The message is the path followed by a fixed text. The text is compared as raw bytes, so the
    // result does not depend on the encoding of this source file.
    Bytes expected(path, path + std::strlen(path));
    const Bytes tail = {
        0x20, 0x82, 0xCC, 0x93, 0xC7, 0x82, 0xDD, 0x8D, 0x9E, 0x82, 0xDD, 0x82, 0xC9, 0x8E, 0xB8, 0x94, 0x73, 0x82,
        0xB5, 0x82, 0xDC, 0x82, 0xB5, 0x82, 0xBD, 0x81, 0x49, 0x0A, 0x82, 0xB1, 0x82, 0xCC, 0x83, 0x74, 0x83, 0x40,
        0x83, 0x43, 0x83, 0x8B, 0x82, 0xAA, 0x91, 0xB6, 0x8D, 0xDD, 0x82, 0xB5, 0x82, 0xC8, 0x82, 0xA2, 0x8F, 0xEA,
        0x8D, 0x87, 0x82, 0xCD, 0x81, 0x75, 0x64, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74, 0x81, 0x76, 0x83, 0x74, 0x83,
        0x48, 0x83, 0x8B, 0x83, 0x5F, 0x82, 0xA9, 0x82, 0xE7, 0x81, 0x75, 0x64, 0x61, 0x74, 0x61, 0x81, 0x76, 0x83,
        0x74, 0x83, 0x48, 0x83, 0x8B, 0x83, 0x5F, 0x82, 0xD6, 0x93, 0xAF, 0x96, 0xBC, 0x82, 0xCC, 0x83, 0x74, 0x83,
        0x40, 0x83, 0x43, 0x83, 0x8B, 0x82, 0xF0, 0x83, 0x52, 0x83, 0x73, 0x81, 0x5B, 0x82, 0xB5, 0x82, 0xC4, 0x89,
        0xBA, 0x82, 0xB3, 0x82, 0xA2, 0x81, 0x42,
    };
    Append(expected, tail);
    const std::string message = MissingDataFileMessage(path);
    CHECK(Bytes(message.begin(), message.end()) == expected);
    // A '%' in a path is shown, never taken as a format.
    CHECK(MissingDataFileMessage("a%sb%n").rfind("a%sb%n ", 0) == 0);
}

TEST_CASE_FIXTURE(ProjectFixture, "without a reporter the missing file goes to the report log")
{
    SetMissingDataFileReporter(nullptr);
    cEdDatabase db;
    // The folder has no database files, so the load already stops at the first path, and that path
    // is the one looked for in the log.
    CHECK(db.LoadDatabases(paths) == 0);
    CHECK(ReadTextFile("report.txt").find(MissingDataFileMessage(paths[0])) != std::string::npos);
}

TEST_CASE_FIXTURE(ProjectFixture, "entry 0 of both effect lists is the no-effect entry")
{
    cEdDatabase source;
    // All ten files have to exist, or the load would stop before or after the one replaced next.
    REQUIRE(source.SaveDatabases(paths));
    WriteFileBytes(paths[5], DataFile(668, List({Body({I32(5), I32s({1, 2, 3, 4, 5})}, {"a"}),
                                                  Body({I32(5), I32s({1, 2, 3, 4, 5})}, {"b"})})));
    cEdDatabase db;
    REQUIRE(db.LoadDatabases(paths));
    CHECK(db.m_vCharaEffects[0].m_nKind == 0);
    // Both entries were stored with kind 5, so the difference comes from the index alone; the
    // parameters of entry 0 are kept.
    CHECK(db.m_vCharaEffects[1].m_nKind == 5);
    CHECK(db.m_vCharaEffects[0].m_nParams[4] == 5);

    db.m_vCharaEffects[0].m_nKind = 3;
    db.m_vScrEffects[0].m_nKind = 3;
    REQUIRE(db.SaveDatabases(paths));
    // Saving clears the kind in the database in memory, not just in the file it writes.
    CHECK(db.m_vCharaEffects[0].m_nKind == 0);
    for (int i : {5, 6}) {
        const Bytes saved = ReadFileBytes(paths[i]);
        // The kind starts at byte 12, after three words of 4 bytes.
        CHECK(Bytes(saved.begin() + 12, saved.begin() + 16) == I32(0));  // version, count, N, then the kind
    }
}

TEST_CASE_FIXTURE(ProjectFixture, "an empty effect list is a checked-access failure, not a crash")
{
    cEdDatabase db;
    db.m_vScrEffects.clear();
    // Only the screen effects are empty, so exactly one access fails and one close request is
    // counted. The failed access must not add an entry to the list.
    db.ClearNoEffectKinds();
    CHECK(s_closeRequests == 1);
    CHECK(db.m_vScrEffects.empty());
    CHECK(ReadFileText("report.txt").find("err V[0] ( 0 , ") != std::string::npos);
}

TEST_CASE_FIXTURE(ProjectFixture, "CR bytes of every database string vanish only with the strip switch")
{
    cEdDatabase source;
    // The strings lie at different depths and in different files, with the CR before a line feed,
    // at the end, in the middle or as the whole text.
    source.m_vAnimeSets[0].m_vAnimes[2].m_strName = "飛\r\n行";
    source.m_vAnimes[0].m_strName = "A\r\nB";
    source.m_vSwordTypes[0].m_strBmpRight = "\r\r";
    source.m_vCharaEffects[1].m_strName = "x\r";
    source.m_vBgms[1].m_strPath = "bgm\\\ra.mid";
    // Saved with stripping off, so the files do contain the CR bytes.
    REQUIRE(source.SaveDatabases(paths));

    // Both passes load the same files, so the stripping has to happen on loading. Every CR goes,
    // not just one before a line feed: the text of two CRs becomes empty.
    for (int strip : {1, 0}) {
        CAPTURE(strip);
        SetDataVersion(668, strip);
        cEdDatabase db;
        REQUIRE(db.LoadDatabases(paths));
        CHECK(db.m_vAnimeSets[0].m_vAnimes[2].m_strName == (strip ? "飛\n行" : "飛\r\n行"));
        CHECK(db.m_vAnimes[0].m_strName == (strip ? "A\nB" : "A\r\nB"));
        CHECK(db.m_vSwordTypes[0].m_strBmpRight == (strip ? "" : "\r\r"));
        CHECK(db.m_vCharaEffects[1].m_strName == (strip ? "x" : "x\r"));
        CHECK(db.m_vBgms[1].m_strPath == (strip ? "bgm\\a.mid" : "bgm\\\ra.mid"));
    }
}

TEST_CASE_FIXTURE(ProjectFixture, "a database file that cannot be written is reported and all ten old files stay whole")
{
    cEdDatabase db;
    REQUIRE(db.SaveDatabases(paths));
    // The files as they were before the change; the failed save must leave exactly these bytes.
    const std::vector<Bytes> before = ReadAll();

    // The temporary file of Effect.dat cannot be created: a folder has its name.
    const std::string blocker = TemporaryPathFor(paths[4]);
    REQUIRE(FileSystem().MakeFolder(blocker.c_str()));
    // Filled after the first save, so any file replaced by the failing save would differ from the
    // copy taken before.
    FillEveryMember(db);
    std::vector<std::string> failed;
    CHECK(db.SaveDatabases(paths, &failed) == 0);
    REQUIRE(failed.size() == 1);
    CHECK(failed[0] == paths[4]);

    // The ten files are saved as one unit: none was replaced, and no temporary file is left
    // (only the folder in the way).
    CHECK(ReadAll() == before);
    for (int i = 0; i < kDatabaseCount; ++i) {
        CAPTURE(i);
        // The folder also counts as existing, so the expected answer is true for index 4 and false
        // for the other nine.
        CHECK(FileExists(TemporaryPathFor(paths[i])) == (i == 4));
    }
    FileSystem().RemoveFolderTree(blocker.c_str());
    // The same save works once the folder is gone, which shows that nothing else held it back.
    CHECK(db.SaveDatabases(paths) == 1);
    CHECK(ReadAll() != before);
}

TEST_CASE_FIXTURE(ProjectFixture, "damaged database files fail cleanly and leave the list as it was")
{
    cEdDatabase source;
    FillEveryMember(source);
    REQUIRE(source.SaveDatabases(paths));
    // doctest runs the test case from the top for each subcase, so these files are written anew
    // every time.
    const std::vector<Bytes> good = ReadAll();

    SUBCASE("every truncation of every file fails its load")
    {
        for (int i = 0; i < kDatabaseCount; ++i) {
            CAPTURE(std::string(paths[i]));
            // The version word stays whole, so each cut falls in the count or in the records
            // behind it.
            for (size_t length = 4; length < good[i].size(); ++length) {
                CAPTURE(length);
                WriteFileBytes(paths[i], Bytes(good[i].begin(), good[i].begin() + static_cast<long>(length)));
                cEdDatabase db;
                // A database that has loaded nothing, to compare with the lists the failed load
                // must not touch.
                cEdDatabase fresh;
                CHECK(db.LoadDatabases(paths) == 0);
                // Bits i to 9. For i = 4 this is 0x3F0: lists 4 to 9 must equal the defaults, and
                // lists 0 to 3, loaded before the damaged file, must equal the source.
                const unsigned fromDamaged = ~0u << i & 0x3FFu;
                CHECK((EqualLists(db, fresh) & fromDamaged) == fromDamaged);
                CHECK((EqualLists(db, source) & ~fromDamaged & 0x3FFu) == (~fromDamaged & 0x3FFu));
            }
            // The file is made whole again before the next one is cut, as otherwise every later
            // load would stop here.
            WriteFileBytes(paths[i], good[i]);
        }
    }
    SUBCASE("a huge count fails without allocating it")
    {
        for (int i = 0; i < kDatabaseCount; ++i) {
            CAPTURE(std::string(paths[i]));
            // The count claims 2147483632 entries and no byte follows it.
            WriteFileBytes(paths[i], DataFile(668, I32(0x7FFFFFF0)));
            // The same element type serves for all ten files, because the load fails at the count
            // before an entry is read. The three entries show that a failed load keeps the old
            // list.
            cCheckedVector<cEdAnimeSet> untouched(3);
            cEdDatabase db;
            CHECK(db.LoadDatabases(paths) == 0);
            CHECK(LoadDatabaseFile(untouched, paths[i]) == 0);
            CHECK(untouched.size() == 3);
            WriteFileBytes(paths[i], good[i]);
        }
    }
    SUBCASE("random damage never crashes")
    {
        // A fixed seed repeats the same sequence on each run with the same C library, so a failure
        // can be reproduced.
        std::srand(106);
        for (int round = 0; round < 400; ++round) {
            // The files take turns, which gives each of the ten 40 rounds.
            const int i = round % kDatabaseCount;
            Bytes damaged = good[i];
            // One to four changes per round. The version word is spared, and the mask is 1 to 255,
            // so no single change leaves its byte as it was.
            for (int flips = 1 + std::rand() % 4; flips > 0; --flips)
                damaged[4 + static_cast<size_t>(std::rand()) % (damaged.size() - 4)] ^=
                    static_cast<uint8_t>(1 + std::rand() % 255);
            WriteFileBytes(paths[i], damaged);
            cEdDatabase db;
            const int loaded = db.LoadDatabases(paths);
            // Damage inside a number or a text may still load, so either result is accepted as
            // long as it is one of the two.
            CHECK((loaded == 0 || loaded == 1));
            if (loaded)
                db.SaveDatabases(paths);
            // All ten are restored, not just the damaged one, because a successful load was
            // followed by a save that rewrote the whole set.
            for (int j = 0; j < kDatabaseCount; ++j)
                WriteFileBytes(paths[j], good[j]);
        }
    }
}
