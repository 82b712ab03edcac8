// Character bitmaps and pictures: the Picture.dat image, the giant members' versions, defaults.
#include "records/BitmapRecords.h"

#include "records/Database.h"
#include "records/SoundRecords.h"
#include "tests/records/RecordBytes.h"

#include <doctest/doctest.h>

TEST_CASE("a Picture database file is written byte for byte as documented")
{
    TempDir dir;
    cCheckedVector<cEdPicture> pictures(1);
    pictures[0].m_strName = "abc";
    pictures[0].m_bNameFromFile = 1;
    pictures[0].m_strPath = "bmp\\picture\\a.bmp";
    REQUIRE(SaveDatabaseFile(pictures, "Picture.dat"));

    // The words are version 668 (0x29C), one list element, one value, that value
    // (m_bNameFromFile), two strings, and length 4 for "abc" with its NUL. The path length 0x12 is
    // 18: 17 characters and the NUL.
    Bytes expected = {0x9C, 0x02, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0,
                      0x12, 0, 0, 0};
    for (char c : std::string("bmp\\picture\\a.bmp"))
        expected.push_back(static_cast<uint8_t>(c));
    // Iterating over the std::string leaves out the terminating NUL, which the stored length
    // counts.
    expected.push_back(0);
    CHECK(ReadFileBytes("Picture.dat") == expected);

    cCheckedVector<cEdPicture> loaded;
    REQUIRE(LoadDatabaseFile(loaded, "Picture.dat"));
    REQUIRE(loaded.size() == 1);
    CHECK(Equals(loaded[0], pictures[0]) == 1);
}

TEST_CASE("a sound and a picture with the same contents have identical bodies")
{
    TempDir dir;
    cEdPicture picture;
    cEdSound sound;
    picture.m_strName = sound.m_strName = "鐘";
    picture.m_strPath = sound.m_strPath = "wave\\bell.wav";
    picture.m_bNameFromFile = sound.m_bNameFromFile = 1;
    REQUIRE(picture.Save("p.dat"));
    REQUIRE(sound.Save("s.dat"));
    // The files match to the last byte, so nothing in them tells which record type wrote them; the
    // caller must load with the right one.
    CHECK(ReadFileBytes("p.dat") == ReadFileBytes("s.dat"));
}

TEST_CASE("character bitmaps: giant members exist from version 172")
{
    TempDir dir;
    cEdBmpCharaExc fresh;
    CHECK(fresh.m_bGiant == 0);
    CHECK(fresh.m_nGiantScale == 2);

    struct Case {
        uint32_t version;
        Bytes body;
        int32_t giant;
        int32_t scale;
    };
    // 171 and 172 lie on either side of the change. Bodies without the giant values must leave the
    // defaults 0 and 2 in place, while 172 supplies 1 and 5.
    const Case cases[] = {
        {150, Body({}, {"n", "bmp\\chara_sp\\a.bmp"}), 0, 2},
        {171, Body({I32(0)}, {"n", "bmp\\chara_sp\\a.bmp"}), 0, 2},
        {172, Body({I32(0), I32(1), I32(5)}, {"n", "bmp\\chara_sp\\a.bmp"}), 1, 5},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        WriteFileBytes("b.dat", DataFile(c.version, c.body));
        // A new record for each case keeps the values loaded by one case from passing as defaults
        // in the next.
        cEdBmpCharaExc record;
        REQUIRE(record.Load("b.dat"));
        CHECK(record.m_strName == "n");
        CHECK(record.m_strPath == "bmp\\chara_sp\\a.bmp");
        CHECK(record.m_bGiant == c.giant);
        CHECK(record.m_nGiantScale == c.scale);

        // Saved again, the record carries every member at the current version.
        REQUIRE(record.Save("b2.dat"));
        // Defaults are written out as real values: the version 150 body, which had none, comes
        // back with 0, 0 and 2.
        CHECK(ReadFileBytes("b2.dat") ==
              DataFile(668, Body({I32(0), I32(c.giant), I32(c.scale)}, {"n", "bmp\\chara_sp\\a.bmp"})));
    }
}
