// The database bitmap tables: group sizes and positions, descriptors, base links, the log lines
// of bitmaps that cannot be loaded and none for a load the game's close stopped, on the memory
// back end and under Direct3D.
#include "tests/game/platform/DisplayFixture.h"

#include "game/records/GameGlobals.h"
#include "game/stage/DatabaseBitmaps.h"
#include "tests/support/DatabaseFixture.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// The tables a test fills, released and emptied after.
class cBitmapTables {
public:
    // m_Data is built before this body runs, so the pictures are written once the fixture is in
    // place. Their widths differ, 64 against 32, which lets the tests tell from a surface which
    // picture it holds.
    cBitmapTables()
    {
        WriteBmp24("a.bmp", 64, 32, [](int, int) { return 0x102030u; });
        WriteBmp24("b.bmp", 32, 32, [](int, int) { return 0x405060u; });
    }
    // Each test declares its DisplayTest before these tables, so this runs while the display still
    // exists, and before m_Data puts the database away.
    ~cBitmapTables()
    {
        for (cCheckedVector<DDSURFACEDATA>* table : {&g_CharaExcSurfaces, &g_SwordSurfaces, &g_EffectSurfaces}) {
            // The release comes before the clear, because clearing drops the records through which
            // the surfaces are reached.
            DDReleaseSurfaceVector(*table);
            table->clear();
        }
        g_CharaExcImages.clear();
        g_SwordImages.clear();
        g_EffectImages.clear();
    }

private:
    cDatabaseFixture m_Data;
};

int Count(const std::string& text, const std::string& line)
{
    int count = 0;
    // The search goes on one character after each hit, so overlapping matches count too; the tests
    // look for whole log lines, where this makes no difference.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// The entry is appended, so the order of the calls decides its number and with it the group it
// loads into.
void AddCharaExc(const char* path, int giant, int scale)
{
    cEdBmpCharaExc entry;
    entry.m_strPath = path;
    entry.m_bGiant = giant;
    entry.m_nGiantScale = scale;
    g_Database.m_vBmpCharaExcs.push_back(entry);
}

} // namespace

TEST_CASE("character-exclusive groups: four places from entry 1, mirrored cells of the giant size, "
          "links to +0")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    cBitmapTables tables;
    // Emptied so that the next entry added becomes entry 0, the one that is passed over even with
    // a picture that exists.
    g_Database.m_vBmpCharaExcs.clear();
    AddCharaExc("b.bmp", 1, 3);
    LoadCharaExcBitmaps();
    CHECK(g_CharaExcSurfaces.empty());  // entry 0 alone loads nothing
    CHECK(g_CharaExcImages.empty());

    // The earlier entry stays, so a.bmp becomes entry 1 and b.bmp entry 2.
    AddCharaExc("a.bmp", 1, 3);
    AddCharaExc("b.bmp", 0, 3);
    LoadCharaExcBitmaps();
    // Two loaded entries of four places each make 8: entry 1 fills places 0 to 3, entry 2 places 4
    // to 7.
    REQUIRE(g_CharaExcSurfaces.size() == 8);
    REQUIRE(g_CharaExcImages.size() == 8);
    const int system[] = {0, 0, 1, 1};
    // Places 1 and 3 of a group are the mirrored ones. With the giant switch on and a scale of 3
    // their cell is 32 × 3 = 96 wide.
    const int mirror[] = {0, 96, 0, 96};
    for (int k = 0; k < 4; ++k) {
        CAPTURE(k);
        CHECK(std::string(g_CharaExcImages[k].szPath) == "a.bmp");
        CHECK(std::string(g_CharaExcImages[4 + k].szPath) == "b.bmp");
        CHECK(g_CharaExcImages[k].bColorKey == 1);
        CHECK(g_CharaExcImages[k].nDDMemType == system[k]);
        CHECK(g_CharaExcImages[k].bDeferred == 0);  // not Direct3D
        CHECK(g_CharaExcImages[k].nMirrorWidth == mirror[k]);
        // Entry 2 has the same scale of 3 but its switch is off, so the scale must be ignored: 96
        // / 3 gives the plain 32.
        CHECK(g_CharaExcImages[4 + k].nMirrorWidth == mirror[k] / 3);  // switch off: 32
        CHECK(DDHasSurface(&g_CharaExcSurfaces[4 + k]));
        // The first place of a group is the base and links to nothing; the other three all point
        // to it, here to place 4.
        CHECK(g_CharaExcSurfaces[4 + k].lpMirror == (k == 0 ? nullptr : &g_CharaExcSurfaces[4]));
    }
    CHECK(g_CharaExcSurfaces[0].nWidth == 64);
}

TEST_CASE("sword groups: four places from entry 0 by facing, +2 linked to +0 and +3 to +1; a missing "
          "bitmap logs its own path")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    cBitmapTables tables;
    g_Database.m_vSwordTypes.assign(3, cEdSwordType());
    for (cEdSwordType& sword : g_Database.m_vSwordTypes) {
        sword.m_strBmpLeft = "a.bmp";
        sword.m_strBmpRight = "b.bmp";
    }
    // Only the right-facing picture of type 1 is missing. It belongs to places 5 and 7, while
    // places 4 and 6 still use a.bmp.
    g_Database.m_vSwordTypes[1].m_strBmpRight = "none.bmp";
    LoadSwordBitmaps();
    // Entry 0 counts here, unlike in the other two tables: 3 types of 4 places make 12.
    REQUIRE(g_SwordSurfaces.size() == 12);
    for (int n = 0; n < 3; ++n) {
        CAPTURE(n);
        const int first = 4 * n;
        CHECK(std::string(g_SwordImages[first].szPath) == "a.bmp");
        CHECK(std::string(g_SwordImages[first + 3].szPath) == (n == 1 ? "none.bmp" : "b.bmp"));
        CHECK(g_SwordImages[first + 2].nDDMemType == 1);
        CHECK(g_SwordSurfaces[first + 1].lpMirror == nullptr);
        CHECK(g_SwordSurfaces[first + 2].lpMirror == &g_SwordSurfaces[first]);
        CHECK(g_SwordSurfaces[first + 3].lpMirror == &g_SwordSurfaces[first + 1]);
    }
    // Places 8 and 9 belong to type 2, so these widths also show that the load went on past the
    // missing picture of type 1.
    CHECK(g_SwordSurfaces[8].nWidth == 64);
    CHECK(g_SwordSurfaces[9].nWidth == 32);
    CHECK(!DDHasSurface(&g_SwordSurfaces[5]));
    // Two lines, as the one missing path stands in two places of its group.
    CHECK(Count(t.Trace(), "ソード none.bmp 読み込み失敗！") == 2);
}

TEST_CASE("effect groups: two places from entry 1 at 2n − 2; a missing bitmap logs twice and the load "
          "goes on; a list with entry 0 alone gives nothing")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    cBitmapTables tables;
    g_Database.m_vEffects.assign(4, cEdEffect());
    g_Database.m_vEffects[1].m_strPath = "a.bmp";
    g_Database.m_vEffects[2].m_strPath = "none.bmp";
    g_Database.m_vEffects[3].m_strPath = std::string(300, 'x');
    LoadEffectBitmaps();
    // Entry 0 gets no places, so 4 entries give 3 × 2 = 6: entry 1 starts at 0, entry 2 at 2 and
    // entry 3 at 4.
    REQUIRE(g_EffectSurfaces.size() == 6);
    CHECK(DDHasSurface(&g_EffectSurfaces[0]));
    CHECK(DDHasSurface(&g_EffectSurfaces[1]));
    CHECK(g_EffectSurfaces[1].lpMirror == &g_EffectSurfaces[0]);
    CHECK(g_EffectImages[0].bOptional == 1);
    CHECK(g_EffectImages[1].nDDMemType == 1);
    CHECK(std::string(g_EffectImages[2].szPath) == "none.bmp");
    CHECK(!DDHasSurface(&g_EffectSurfaces[2]));
    CHECK(Count(t.Trace(), "エフェクト none.bmp 読み込み失敗！") == 2);
    // A path too long for the descriptor is refused, not cut to another name.
    CHECK(std::string(g_EffectImages[4].szPath).empty());
    CHECK(!DDHasSurface(&g_EffectSurfaces[4]));
    CHECK(Count(t.Trace(), "エフェクト " + std::string(300, 'x') + " 読み込み失敗！") == 2);

    // Only entry 0 is left. The new load must also empty the table that the load before it filled.
    g_Database.m_vEffects.resize(1);
    LoadEffectBitmaps();
    CHECK(g_EffectSurfaces.empty());
}

#ifdef _WIN32
TEST_CASE("under Direct3D the system-memory and mirrored places carry the DirectDraw-only value")
{
    DisplayTest t;
    // Where Direct3D cannot be started the test ends here without a failure.
    if (!t.Start(TestBackEnd::D3D9))
        return;
    cBitmapTables tables;
    g_Database.m_vBmpCharaExcs.clear();
    // This entry only takes up number 0, so that a.bmp becomes entry 1 and is loaded.
    AddCharaExc("", 0, 0);
    AddCharaExc("a.bmp", 0, 0);
    g_Database.m_vSwordTypes.assign(1, cEdSwordType());
    g_Database.m_vSwordTypes[0].m_strBmpLeft = "a.bmp";
    g_Database.m_vSwordTypes[0].m_strBmpRight = "b.bmp";
    g_Database.m_vEffects.assign(2, cEdEffect());
    g_Database.m_vEffects[1].m_strPath = "b.bmp";
    LoadCharaExcBitmaps();
    LoadSwordBitmaps();
    LoadEffectBitmaps();
    // Character groups have one place without the value, the base. Sword groups have two, one for
    // each facing, and effect groups one.
    const int charaExc[] = {0, 1, 1, 1}, sword[] = {0, 0, 1, 1}, effect[] = {0, 1};
    for (int k = 0; k < 4; ++k) {
        CAPTURE(k);
        CHECK(g_CharaExcImages[k].bDeferred == charaExc[k]);
        CHECK(g_SwordImages[k].bDeferred == sword[k]);
        // The effect table has just the two places of entry 1, so a higher k would read past its
        // end.
        if (k < 2)
            CHECK(g_EffectImages[k].bDeferred == effect[k]);
    }
    CHECK(DDHasSurface(&g_CharaExcSurfaces[0]));
    CHECK(DDHasSurface(&g_SwordSurfaces[1]));
    CHECK(DDHasSurface(&g_EffectSurfaces[0]));
    // Place 3 carries the DirectDraw-only value and still knows the width of its picture.
    CHECK(g_CharaExcSurfaces[3].nWidth == 64);
}

namespace {

// The game's close as a picture load sees it: the stop is asked for from the `raiseAt`th
// question on, and taken down with the test.
struct CloseDuringLoad {
    // The callback below captures nothing, so its count and limit have to be static, and only one
    // such object can be in use at a time.
    static inline int s_nAsked = 0;
    static inline int s_nRaiseAt = 0;
    explicit CloseDuringLoad(int raiseAt)
    {
        s_nAsked = 0;
        s_nRaiseAt = raiseAt;
        // The question is counted before the comparison. With a limit of 2 the first answer is
        // false, the second true, and so is every later one until the count is reset.
        SetPictureLoadStop([] { return ++s_nAsked >= s_nRaiseAt; });
    }
    ~CloseDuringLoad() { SetPictureLoadStop(nullptr); }
    // A copy's destructor would take the stop down while the first object still needs it.
    CloseDuringLoad(const CloseDuringLoad&) = delete;
    CloseDuringLoad& operator=(const CloseDuringLoad&) = delete;
};

} // namespace

TEST_CASE("a close during the load stops it without an error line: the bitmaps after it stay empty")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    cBitmapTables tables;
    g_Database.m_vEffects.assign(4, cEdEffect());
    // All three entries name a picture that exists, so an empty place can only come from the stop.
    for (int n = 1; n < 4; ++n)
        g_Database.m_vEffects[n].m_strPath = "a.bmp";
    // One question per entry (its system-memory place holds sizes only): the second entry stops.
    const CloseDuringLoad close(2);
    LoadEffectBitmaps();
    REQUIRE(g_EffectSurfaces.size() == 6);
    CHECK(DDHasSurface(&g_EffectSurfaces[0]));
    // Places 2 and 4 are the first places of entries 2 and 3: the entry at which the stop came and
    // the one after it.
    for (int k = 2; k < 6; k += 2) {
        CAPTURE(k);
        CHECK_FALSE(DDHasSurface(&g_EffectSurfaces[k]));
    }
    CHECK(CloseDuringLoad::s_nAsked == 2);  // nothing is read once stopped
    // A stopped load must not be reported like a missing file, neither in the log nor in a message
    // box.
    CHECK(Count(t.Trace(), "読み込み失敗") == 0);
    CHECK(ShownBoxes().empty());
}
#endif
