// The character-exclusive pictures: two slots per entry, mirrored cells, and a failed load.
#include "editor/app/CharaExcBitmaps.h"

#include "tests/support/BmpFile.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// An 8-bit BMP whose pixel (x, y) holds the index x + 1 on every row, over a grey colour table.
void WriteColumnBmp(const std::string& path, int width, int height)
{
    std::vector<uint32_t> greys;
    // The multiplier puts the same level in red, green and blue.
    for (uint32_t i = 0; i < 256; ++i)
        greys.push_back(i * 0x010101);
    // The widest picture here has 128 columns, so x + 1 fits in a byte and is unique per column. A
    // pixel's index therefore names the column it came from.
    WriteBmp8(path, width, height, greys, [](int x, int) { return uint8_t(x + 1); });
}

int PixelOf(const cDib& dib, int x, int y)
{
    // GDI may batch its drawing, so pending calls must be finished before the bits are read
    // directly.
    GdiFlush();
    return dib.GetBits()[y * dib.GetStride() + x];
}

bool IsEmpty(const cDib& dib) { return dib.GetBits() == nullptr; }

cEdBmpCharaExc Entry(const char* path, int giant = 0, int scale = 2)
{
    cEdBmpCharaExc entry;
    entry.m_strPath = path;
    entry.m_bGiant = giant;
    entry.m_nGiantScale = scale;
    return entry;
}

// The column a pixel of the stored picture moves to when cells of that width are mirrored.
int MirroredColumn(int x, int cellWidth)
{
    // Integer division finds the left edge of the cell: x = 40 with cells of 32 gives 32, and the
    // mirrored column is 32 + 31 - 8 = 55.
    const int cell = x / cellWidth * cellWidth;
    return cell + cellWidth - 1 - (x - cell);
}

} // namespace

TEST_CASE("each entry from 1 gets its picture and a copy with every cell mirrored")
{
    TempDir dir;
    MessageBoxAnswerer boxes;
    WriteColumnBmp("walker.bmp", 64, 32);
    WriteColumnBmp("giant.bmp", 128, 64);
    cCheckedVector<cEdBmpCharaExc> entries;
    entries.push_back(Entry("walker.bmp"));  // entry 0 is "none", whatever it names
    entries.push_back(Entry("walker.bmp"));
    entries.push_back(Entry("giant.bmp", 1, 2));
    entries.push_back(Entry(""));
    cCheckedVector<cDib> pictures(11);
    // An old picture in slot 9 of 11 shows that loading replaces the array: four entries leave 2 *
    // 4 = 8 slots.
    REQUIRE(pictures[9].Create(8, 8, 8, false));

    REQUIRE(LoadCharaExcBitmaps(pictures, entries) == 1);

    CHECK(boxes.Boxes().empty());
    REQUIRE(pictures.size() == 8);
    CHECK(IsEmpty(pictures[0]));
    CHECK(IsEmpty(pictures[1]));
    CHECK(IsEmpty(pictures[6]));
    CHECK(IsEmpty(pictures[7]));
    struct Loaded {
        int slot;
        int width;
        int cellWidth;  // 0: as stored
    };
    // Entry n fills slot 2n as stored and 2n + 1 mirrored. Entry 1 mirrors in cells of 32 although
    // it carries scale 2 as well; the giant entry 2 uses cells of 64.
    const Loaded loaded[] = {{2, 64, 0}, {3, 64, 32}, {4, 128, 0}, {5, 128, 64}};
    for (const Loaded& l : loaded) {
        CAPTURE(l.slot);
        const cDib& dib = pictures[l.slot];
        REQUIRE(!IsEmpty(dib));
        CHECK(dib.GetBitCount() == 8);
        CHECK(dib.GetWidth() == l.width);
        CHECK(dib.GetMaskBits() != nullptr);
        for (int x = 0; x < l.width; ++x) {
            const int source = l.cellWidth ? MirroredColumn(x, l.cellWidth) : x;
            CAPTURE(x);
            // The first and last rows are enough, since each row of the source is the same.
            CHECK(PixelOf(dib, x, 0) == source + 1);
            CHECK(PixelOf(dib, x, dib.GetHeight() - 1) == source + 1);
        }
    }
}

TEST_CASE("the first file that does not load is reported and ends the loading")
{
    TempDir dir;
    MessageBoxAnswerer boxes;
    WriteColumnBmp("ok.bmp", 32, 32);
    cCheckedVector<cEdBmpCharaExc> entries;
    entries.push_back(Entry(""));
    entries.push_back(Entry("ok.bmp"));
    entries.push_back(Entry("missing.bmp"));
    entries.push_back(Entry("ok.bmp"));
    cCheckedVector<cDib> pictures;

    CHECK(LoadCharaExcBitmaps(pictures, entries) == 0);

    REQUIRE(!boxes.Boxes().empty());
    // Only the last box is compared, which leaves room for others before it.
    CHECK(boxes.Boxes().back().caption == "エラー");
    CHECK(boxes.Boxes().back().text == "missing.bmp の読み込みに失敗！");
    // The array keeps its full size after a failure. Entry 1 stays loaded, while slots 6 and 7
    // stay empty although entry 3 names a good file, because loading stopped at entry 2.
    REQUIRE(pictures.size() == 8);
    CHECK(!IsEmpty(pictures[2]));
    CHECK(!IsEmpty(pictures[3]));
    CHECK(IsEmpty(pictures[4]));
    CHECK(IsEmpty(pictures[6]));
    CHECK(IsEmpty(pictures[7]));
}

TEST_CASE("no entries leave no pictures")
{
    cCheckedVector<cEdBmpCharaExc> entries;
    cCheckedVector<cDib> pictures(4);

    // Having nothing to load counts as success, and the four old slots are dropped.
    CHECK(LoadCharaExcBitmaps(pictures, entries) == 1);
    CHECK(pictures.empty());
}
