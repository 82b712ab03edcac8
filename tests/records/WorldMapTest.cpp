// World map: the default file byte for byte, resizing, validation, event placement, world
// numbers, old page layouts, stable round trips and damaged files.
#include "records/WorldMap.h"

#include "base/ReportLog.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

// Taken by the tests that read or write map files; those that work in memory are plain test cases.
// The report is closed before TempDir is destroyed.
struct WorldMapLogFixture {
    TempDir dir;
    WorldMapLogFixture() { ReportLogInit("report.txt"); }
    ~WorldMapLogFixture() { ReportLogInit(nullptr); }
};

// The cast keeps the bit pattern, so -1 is written as FFFFFFFF.
void WorldMapPutI32(Bytes& out, int32_t value) { PutU32(out, static_cast<uint32_t>(value)); }

// Writes one event page: the count of numbers, the numbers, the count of strings, the two strings.
// `values` must hold at least 10 numbers, or 11 from version 209 on, as it is indexed without a
// check.
void PutPage(Bytes& out, uint32_t version, const std::vector<int32_t>& values, const char* worldName,
             const char* stage)
{
    // For version 208 an eleventh value in `values` is simply left out, so one list serves both
    // layouts.
    const size_t count = version >= 209 ? 11 : 10;
    PutU32(out, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
        WorldMapPutI32(out, values[i]);
    PutU32(out, 2);
    PutString(out, worldName);
    PutString(out, stage);
}

// Header and chips of a hand-made map file of the given size.
Bytes MapHead(uint32_t version, int32_t width, int32_t height, int32_t pitch, int32_t shift)
{
    // Ends after the count of chip kinds; the caller goes on with the grid count and cells, the
    // placed events and the templates. Sizes are written as given, so a caller can make headers
    // that contradict themselves.
    Bytes out;
    PutU32(out, version);
    PutU32(out, 8);
    for (int32_t value : {width, height, pitch, shift, 0, 0, 16, 0})
        WorldMapPutI32(out, value);
    PutU32(out, 2);
    PutString(out, "map");
    PutString(out, "");
    PutU32(out, 0);  // no chip kinds
    return out;
}

cEdWorldEvent WorldEvent(std::vector<std::pair<int32_t, int32_t>> typeAndNumber)
{
    cEdWorldEvent event;
    // Drops whatever pages a new event starts with, so that page i is entry i of the list.
    event.m_vPages.clear();
    for (auto [type, number] : typeAndNumber) {
        cEdWorldEventPage page;
        page.m_nType = type;
        page.m_nWorldNumber = number;
        event.m_vPages.push_back(page);
    }
    return event;
}

} // namespace

TEST_CASE_FIXTURE(WorldMapLogFixture, "the default world map is written as the known file")
{
    // Built number by number without cEdWorldMap, so a change in what Save writes shows up here.
    Bytes expected;
    PutU32(expected, 668);
    PutU32(expected, 8);
    // Width 20 and height 15, then pitch 32 and shift 5: a row takes 32 cells, and 1 << 5 is 32.
    for (int32_t value : {20, 15, 32, 5, 9, 7, 16, 0})
        WorldMapPutI32(expected, value);
    PutU32(expected, 2);
    // Written as escapes so that the expected bytes do not depend on the encoding of this source
    // file.
    PutString(expected, "\x83\x8f\x81\x5b\x83\x8b\x83\x68");  // ワールド
    PutString(expected, "");
    PutU32(expected, 10);
    // Chips 0 to 4 carry the number 1 and one text, chips 5 to 9 the number 0 and the other.
    for (int32_t chip = 0; chip < 10; ++chip) {
        PutU32(expected, 3);
        WorldMapPutI32(expected, 0);
        WorldMapPutI32(expected, chip < 5 ? 1 : 0);
        WorldMapPutI32(expected, chip);
        PutU32(expected, 2);
        PutString(expected, "");
        PutString(expected, chip < 5 ? "\x92\xca\x8d\x73\x95\x73\x89\xc2" : "\x92\xca\x8d\x73\x89\xc2");
    }
    // Pitch times height, 32 * 15, not 20 * 15 = 300: the unused cells at the end of each row are
    // stored too.
    PutU32(expected, 480);
    for (int i = 0; i < 480; ++i)
        WorldMapPutI32(expected, 0);
    PutU32(expected, 0);  // placed events
    PutU32(expected, 1);  // the template "デフォルト"
    PutU32(expected, 2);
    WorldMapPutI32(expected, 0);
    WorldMapPutI32(expected, 0);
    PutU32(expected, 1);
    PutString(expected, "\x83\x66\x83\x74\x83\x48\x83\x8b\x83\x67");
    PutU32(expected, 1);
    // Version 668 is past 209, so the page has eleven numbers.
    PutPage(expected, 668, std::vector<int32_t>(11, 0), "", "");

    cEdWorldMap map;
    REQUIRE(map.Save("WorldMap.dat"));
    CHECK(ReadFileBytes("WorldMap.dat") == expected);
}

TEST_CASE("SetSize moves kept chips to the new pitch and zeroes the rest")
{
    struct Case {
        int32_t width, height, pitch, shift;
    };
    // The pitch is the smallest power of two that holds the width: 30 gives 32, 33 and 40 give 64,
    // 10 gives 16, and 1 gives 1 with shift 0. The cases keep, raise and lower the pitch of 32
    // that a new map has.
    for (Case c : {Case{30, 10, 32, 5}, Case{40, 15, 64, 6}, Case{1, 1, 1, 0}, Case{33, 20, 64, 6},
                   Case{10, 15, 16, 4}}) {
        CAPTURE(c.width);
        CAPTURE(c.height);
        cEdWorldMap map;
        // Each cell of the 20 by 15 map gets its own nonzero number, from 1000 to 2419, so a cell
        // moved to the wrong place differs both from the right one and from a cleared one.
        for (int32_t y = 0; y < 15; ++y)
            for (int32_t x = 0; x < 20; ++x)
                map.m_vGrid.At((y << 5) + x) = 1000 + y * 100 + x;

        REQUIRE(map.SetSize(c.width, c.height) == 1);
        CHECK(map.m_nPitch == c.pitch);
        CHECK(map.m_nShift == c.shift);
        // Must hold before the loops below, which index the grid by the new pitch and height.
        REQUIRE(map.m_vGrid.size() == static_cast<size_t>(c.pitch * c.height));
        for (int32_t y = 0; y < c.height; ++y) {
            // Runs to the pitch, not the width, so the padding cells of each row are checked as
            // well.
            for (int32_t x = 0; x < c.pitch; ++x) {
                // A cell is kept when it lies in both the old and the new map. At 30 by 10, cell
                // (19, 9) is still 1919 and (20, 9) is 0. At 10 by 15, columns 10 to 15 are
                // padding and must be cleared although the old map had chips there.
                const bool kept = y < 15 && x < 20 && x < c.width;
                CHECK(map.m_vGrid.At((y << c.shift) + x) == (kept ? 1000 + y * 100 + x : 0));
            }
        }
    }
}

TEST_CASE("SetSize refuses sizes that are zero, negative or too large")
{
    // The last pair is one past the limit, the smallest width refused for being too large.
    for (auto [width, height] : {std::pair<int32_t, int32_t>{0, 15}, {20, 0}, {-5, 15}, {20, -1},
                                 {cEdWorldMap::kMaxWorldSide + 1, 15}}) {
        cEdWorldMap map;
        // A mark in the grid: a refused call must leave the cells as well as the sizes alone.
        map.m_vGrid.At(3) = 7;
        CHECK(map.SetSize(width, height) == 0);
        CHECK(map.m_nWidth == 20);
        CHECK(map.m_nHeight == 15);
        CHECK(map.m_vGrid.size() == 480u);
        CHECK(map.m_vGrid.At(3) == 7);
    }
}

TEST_CASE("Validate drops events outside the map and pulls the start position in")
{
    cEdWorldMap map;
    // Widened first, so that the events at x = 25 and 27 lie inside the map when placed and fall
    // outside once it is 20 wide again.
    map.SetSize(30, 15);
    cEdWorldEvent event;
    for (auto [x, y] : {std::pair<int32_t, int32_t>{25, 3}, {19, 3}, {4, 14}, {4, 15}, {-1, 2}, {2, -1}, {27, 1}})
        map.PlaceEvent(event, x, y);
    map.SetSize(20, 15);
    map.m_nStartX = 50;
    map.m_nStartY = 50;
    map.Validate();

    std::vector<std::pair<int32_t, int32_t>> left;
    for (const auto& placed : map.m_vEvents)
        left.emplace_back(placed.m_nX, placed.m_nY);
    // (19, 3) is in the last column and (4, 14) in the last row, the outermost cells still valid;
    // (4, 15) is one row too far. The order of the list is kept.
    CHECK(left == std::vector<std::pair<int32_t, int32_t>>{{19, 3}, {4, 14}});
    // Pulled to the nearest cell, width - 1 and height - 1; the negative position further down
    // goes to 0.
    CHECK(map.m_nStartX == 19);
    CHECK(map.m_nStartY == 14);

    map.m_nStartX = -3;
    map.m_nStartY = -8;
    map.Validate();
    CHECK(map.m_nStartX == 0);
    CHECK(map.m_nStartY == 0);
}

TEST_CASE("placing, finding and removing events")
{
    cEdWorldMap map;
    cEdWorldEvent event;
    event.m_strName = "first";
    map.PlaceEvent(event, 3, 4);
    // PlaceEvent also writes the cell into the caller's event. The map holds its own copy, so
    // renaming `event` for the next call leaves those placed earlier as they were.
    CHECK(event.m_nX == 3);
    CHECK(event.m_nY == 4);
    event.m_strName = "second";
    map.PlaceEvent(event, 5, 4);
    event.m_strName = "replaces first";
    // The cell is taken, so the old event goes and the new one is added at the end of the list.
    // That leaves two events and moves "second" to index 0.
    map.PlaceEvent(event, 3, 4);

    REQUIRE(map.m_vEvents.size() == 2);
    CHECK(map.HasEventAt(3, 4));
    CHECK_FALSE(map.HasEventAt(4, 3));
    REQUIRE(map.FindEventAt(3, 4) != nullptr);
    CHECK(map.FindEventAt(3, 4)->m_strName == "replaces first");
    // FindEventAt takes this local type, so a caller's point needs no more than x and y members.
    struct Point {
        long x, y;
    } point{5, 4};
    CHECK(map.FindEventAt(point) == &map.m_vEvents.At(0));
    CHECK(map.FindEventAt(9, 9) == nullptr);

    // Two events on one cell can only come from a file: the first in the list is found.
    cEdWorldEvent twin = map.m_vEvents.At(0);
    twin.m_strName = "twin";
    map.m_vEvents.push_back(twin);
    CHECK(map.FindEventAt(5, 4)->m_strName == "second");

    // Events are removed by address, not by content: `event` matches the one placed at (3, 4), but
    // it is the caller's object and not an element of the map.
    CHECK_FALSE(map.RemoveEvent(&event));
    CHECK(map.RemoveEvent(map.FindEventAt(3, 4)));
    // Takes both "second" and "twin" in one call, so the same call after it finds nothing and the
    // list is empty.
    CHECK(map.RemoveEventsAt(5, 4));
    CHECK_FALSE(map.RemoveEventsAt(5, 4));
    CHECK(map.m_vEvents.empty());
}

TEST_CASE("world numbers: the smallest free one among world pages of other events")
{
    cEdWorldMap map;
    // World pages use 1, 2 and 4. The number 3 stands on a road page and a wall page, which do not
    // reserve it, so 3 is the smallest free one.
    cEdWorldEvent first = WorldEvent({{kWorldEventWorld, 1}, {kWorldEventRoad, 3}});
    cEdWorldEvent second = WorldEvent({{kWorldEventWorld, 2}, {kWorldEventWall, 3}});
    cEdWorldEvent fourth = WorldEvent({{kWorldEventWorld, 4}});
    map.PlaceEvent(first, 0, 0);
    map.PlaceEvent(second, 1, 0);
    map.PlaceEvent(fourth, 2, 0);

    CHECK(map.NextFreeWorldNumber(nullptr) == 3);
    // Leaving out the event at index 1 frees its number 2, as when that event is being edited.
    CHECK(map.NextFreeWorldNumber(&map.m_vEvents.At(1)) == 2);

    // Both world pages get the same number 3, the second losing its 7, and the road page is not
    // touched.
    cEdWorldEvent fresh = WorldEvent({{kWorldEventWorld, 0}, {kWorldEventRoad, 0}, {kWorldEventWorld, 7}});
    map.AssignWorldNumbers(fresh, nullptr);
    CHECK(fresh.m_vPages.At(0).m_nWorldNumber == 3);
    CHECK(fresh.m_vPages.At(1).m_nWorldNumber == 0);
    CHECK(fresh.m_vPages.At(2).m_nWorldNumber == 3);

    cEdWorldMap full;
    cEdWorldEvent all;
    all.m_vPages.clear();
    // A single event that uses up 1 to 999. The result is then 0 for "none free", or 1 when that
    // event itself is left out.
    for (int32_t number = 1; number <= 999; ++number)
        all.m_vPages.push_back(WorldEvent({{kWorldEventWorld, number}}).m_vPages.At(0));
    full.PlaceEvent(all, 0, 0);
    CHECK(full.NextFreeWorldNumber(nullptr) == 0);
    CHECK(full.NextFreeWorldNumber(&full.m_vEvents.At(0)) == 1);
}

TEST_CASE_FIXTURE(WorldMapLogFixture, "pages of version 208 have no minimum score; from 209 it is read")
{
    for (uint32_t version : {208u, 209u}) {
        CAPTURE(version);
        // The smallest map, 1 by 1 with pitch 1 and shift 0, so the grid is a single cell.
        Bytes file = MapHead(version, 1, 1, 1, 0);
        PutU32(file, 1);  // grid
        WorldMapPutI32(file, 0);
        PutU32(file, 1);  // one placed event
        PutU32(file, 2);
        WorldMapPutI32(file, 0);
        WorldMapPutI32(file, 0);
        PutU32(file, 1);
        PutString(file, "ev");
        PutU32(file, 1);
        // Each number equals its position, so the 9 expected in m_nVarOp shows that the tenth
        // number landed there. The 777 is written for version 209 alone; for 208 the field must be
        // 0.
        PutPage(file, version, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 777}, "name", "stage.stg4");
        PutU32(file, 0);  // no templates
        WriteFileBytes("WorldMap.dat", file);

        cEdWorldMap map;
        // A new map has one template of its own. The file has none, so the empty palette after
        // Load shows that Load replaces the list instead of adding to it.
        REQUIRE(map.m_vEventPalette.size() == 1);
        REQUIRE(map.Load("WorldMap.dat") == 1);
        REQUIRE(map.m_vEvents.size() == 1);
        const cEdWorldEventPage& page = map.m_vEvents.At(0).m_vPages.At(0);
        CHECK(page.m_nVarOp == 9);
        CHECK(page.m_nMinScore == (version == 208 ? 0 : 777));
        CHECK(page.m_strWorldName == "name");
        CHECK(page.m_strStartStage == "stage.stg4");
        CHECK(map.m_vEventPalette.empty());
    }
}

TEST_CASE_FIXTURE(WorldMapLogFixture, "load, save, load, save gives the same bytes")
{
    cEdWorldMap map;
    // 45 columns need a pitch of 64, so the shift becomes 6.
    map.SetSize(45, 21);
    // The last column of row 3, at index 3 * 64 + 44 = 236.
    map.m_vGrid.At((3 << map.m_nShift) + 44) = 8;
    map.m_nStartX = 44;
    map.m_strBackImage = "bmp\\back.bmp";
    map.m_vChips.At(2).m_nReserved = 12;
    map.m_vChips.At(2).m_strReserved = "r";
    cEdWorldEvent event = WorldEvent({{kWorldEventWorld, 5}, {kWorldEventRoad, 0}});
    event.m_vPages.At(0).m_strStartStage = "data\\stg4\\a.stg4_668";
    event.m_vPages.At(1).m_nMinScore = -999999;
    map.PlaceEvent(event, 40, 20);
    map.m_vEventPalette.push_back(event);
    REQUIRE(map.Save("a.dat"));

    cEdWorldMap loaded;
    REQUIRE(loaded.Load("a.dat"));
    REQUIRE(loaded.Save("b.dat"));
    CHECK(ReadFileBytes("a.dat") == ReadFileBytes("b.dat"));
    // The bytes would also agree if Save left a value out both times; the checks on the loaded map
    // itself catch that.
    CHECK(loaded.m_vGrid.At((3 << 6) + 44) == 8);
    CHECK(loaded.m_vEvents.At(0).m_vPages.At(1).m_nMinScore == -999999);
    // The template a new map starts with, and the one added above.
    CHECK(loaded.m_vEventPalette.size() == 2);
}

TEST_CASE_FIXTURE(WorldMapLogFixture, "a grid that does not fit the stored size is refused before allocation")
{
    struct Case {
        const char* name;
        int32_t width, height, pitch, shift;
        uint32_t count;
    };
    // Most cases break one rule and keep the others: 240 is 16 * 15 and 960 is 64 * 15, so there
    // the count fits the pitch but the pitch does not fit width 20. 0x40000000 cells of 4 bytes
    // are 4 GiB, which wraps to 0 in 32 bits. The last has a pitch and count that fit its width
    // and fails by size alone.
    for (Case c : {Case{"count differs", 20, 15, 32, 5, 479}, Case{"pitch too small", 20, 15, 16, 4, 240},
                   Case{"pitch not from width", 20, 15, 64, 6, 960}, Case{"zero width", 0, 15, 1, 0, 15},
                   Case{"negative height", 20, -15, 32, 5, 0}, Case{"huge count", 20, 15, 32, 5, 0x40000000u},
                   Case{"size beyond limit", 100000, 1, 131072, 17, 131072}}) {
        CAPTURE(c.name);
        Bytes file = MapHead(668, c.width, c.height, c.pitch, c.shift);
        PutU32(file, c.count);
        // At most 1000 cells are written, so the file of the huge count stays small and claims far
        // more than it holds.
        for (uint32_t i = 0; i < c.count && i < 1000; ++i)
            WorldMapPutI32(file, 1);
        PutU32(file, 0);
        PutU32(file, 0);
        WriteFileBytes("WorldMap.dat", file);

        cEdWorldMap map;
        // After the failed Load the name is that of a new map, not this one: a failure gives the
        // default map back instead of keeping the earlier contents.
        map.m_strName = "before";
        CHECK(map.Load("WorldMap.dat") == 0);
        CHECK(map.m_nWidth == 20);
        CHECK(map.m_vGrid.size() == 480u);
        CHECK(map.m_strName == "\x83\x8f\x81\x5b\x83\x8b\x83\x68");
    }
}

TEST_CASE_FIXTURE(WorldMapLogFixture, "cut or scrambled files never read outside and leave a usable map")
{
    cEdWorldMap source;
    cEdWorldEvent event = WorldEvent({{kWorldEventWorld, 1}});
    event.m_strName = "ev";
    source.PlaceEvent(event, 2, 3);
    REQUIRE(source.Save("good.dat"));
    const Bytes good = ReadFileBytes("good.dat");

    // Starts at 4 so that the version number is whole. Each length up to 200 is tried, then one in
    // 37, and all are shorter than the file, so each Load must fail.
    for (size_t length = 4; length < good.size(); length += (length < 200 ? 1 : 37)) {
        WriteFileBytes("cut.dat", Bytes(good.begin(), good.begin() + static_cast<long>(length)));
        cEdWorldMap map;
        CAPTURE(length);
        CHECK(map.Load("cut.dat") == 0);
        CHECK(map.m_vGrid.size() == static_cast<size_t>(map.m_nPitch * map.m_nHeight));
    }

    // A fixed seed, so each run scrambles the same bytes and a failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the good file, so at most four bytes differ from it.
        Bytes scrambled = good;
        for (int flips = 0; flips < 4; ++flips) {
            seed = seed * 1103515245u + 12345u;
            // Falls between 4 and the last byte, leaving the version alone. The shift drops the
            // low bits, which repeat quickly in this kind of generator.
            const size_t at = 4 + (seed >> 8) % (scrambled.size() - 4);
            scrambled[at] = static_cast<uint8_t>(seed >> 24);
        }
        WriteFileBytes("bad.dat", scrambled);
        cEdWorldMap map;
        // The result is not checked, because a changed byte may still give a valid map. What must
        // hold either way is that grid, pitch, shift and start position agree.
        map.Load("bad.dat");
        CHECK(map.m_vGrid.size() == static_cast<size_t>(map.m_nPitch) * static_cast<size_t>(map.m_nHeight));
        CHECK(map.m_nPitch >= map.m_nWidth);
        CHECK(map.m_nPitch == (1 << map.m_nShift));
        // The inner parentheses make this one bool, as doctest's CHECK does not take a bare &&.
        CHECK((map.m_nStartX >= 0 && map.m_nStartX < map.m_nWidth));
    }
}
