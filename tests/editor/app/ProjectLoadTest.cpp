// Loading a whole project into the editor's objects, its messages, the composed pictures and
// the reopening of the last stage.
#include "editor/app/ProjectLoad.h"

#include "editor/app/DefaultDataBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorPictures.h"
#include "editor/app/StageEditState.h"
#include "records/PlayState.h"
#include "tests/editor/app/ProjectFixture.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>


namespace {

// Turns a fixture colour, 0xRRGGBB, into a COLORREF, which keeps red in the lowest byte. Index 20
// of the fixture palette is 0x141414 ^ 0x203040 = 0x342454, and comes out here as 0x542434.
COLORREF Colorref(unsigned rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Reads through the picture's DC, so the result is the dot's colour after the colour table, not
// its palette index. A point outside the bitmap gives CLR_INVALID, which matches no expected
// colour.
COLORREF DibPixelOf(const cDib& dib, int x, int y)
{
    return GetPixel(dib.GetDC(), x, y);
}

// Appended directly to a file's path, hence the leading space. The boxes are compared with the
// whole text, so a change of wording in the editor has to be made here too.
const char* const kMissingAdvice =
    " の読み込みに失敗しました！\nこのファイルが存在しない場合は「default」フォルダから「data」フォルダへ"
    "同名のファイルをコピーして下さい。";

} // namespace

// doctest runs the case from the top for each SUBCASE, so each one gets its own folder, fixture
// project and load.
TEST_CASE("a project written by the kit's own writers loads whole")
{
    TempDir dir;
    WriteFixtureProject();
    // An open stage is pretended before the load, so that the first subcase can see LoadProject
    // clear both the flag and the path.
    g_EditState.g_bStageOpen = 1;
    g_EditState.m_strStagePath = "data\\stg4\\x.stg4_668";
    MessageBoxAnswerer boxes;

    REQUIRE(LoadProject() == 1);
    CHECK(boxes.Boxes().empty());

    SUBCASE("the data files reach their objects")
    {
        REQUIRE(g_GValInfo.size() == cPlayState::kCommonVarCount);
        CHECK(g_GValInfo.At(0).m_strName == "所持金");
        CHECK(g_Database.m_vAnimes.At(1).m_strName == "走る");
        // The options are read before the palette, so an entry the palette file lacks is
        // the project's own default entry.
        REQUIRE(g_CommonPalette.m_vBlockPalette.size() == 2);
        CHECK(g_CommonPalette.m_vBlockPalette.At(1).m_strName == "プロジェクトの既定");
        CHECK(g_EditState.g_bStageOpen == 0);
        CHECK(g_EditState.m_strStagePath.empty());
    }
    SUBCASE("the newest shipped default stage is copied under its own number")
    {
        // The fixture's two default stages differ only in their first two bytes, the version
        // number. Comparing whole files therefore shows both which one was taken and that it was
        // copied unchanged.
        CHECK(ReadFileBytes("data\\stg4\\Default.stg4_668") == ReadFileBytes("default\\stg4\\Default.stg4_668"));
        CHECK_FALSE(FileExists("data\\stg4\\Default.stg4_210"));
    }
    SUBCASE("the palettes set the transparent and mask colours")
    {
        CHECK(g_dwTransColor == FixtureColor(0));
        // Entries 0 and 15 share the transparent colour, so this also pins which of the two is
        // chosen.
        CHECK(g_nMaskIndex == 0);
        // Entry 200 is 0x000100 * 200 + 7 = 0x00C807, so green is 200 and blue is 7. Such values
        // cannot come from the main palette's entry 200.
        CHECK(g_ConvPalette[200].rgbGreen == ((FixtureConvColor(200) >> 8) & 0xFF));
        CHECK(g_ConvPalette[200].rgbBlue == (FixtureConvColor(200) & 0xFF));
    }
    SUBCASE("the pictures are loaded and the blank surfaces composed")
    {
        CHECK(g_EditorPictures[kStageBackPicture].GetDC() == nullptr);
        CHECK(g_EditorPictures[kWorldBackPicture].GetDC() == nullptr);
        // Eight columns of 32 dots, one for each CharacterN.bmp, and fifteen rows of 32.
        CHECK(g_EditorPictures[kComposedCharas].GetWidth() == 256);
        CHECK(g_EditorPictures[kComposedCharas].GetHeight() == 480);
        CHECK(DibPixelOf(g_EditorPictures[kComposedBlocks], 10, 10) == Colorref(FixtureColor(kBlockIndex)));
        for (int j = 0; j < 8; ++j) {
            CAPTURE(j);
            // Column j comes from Character(j + 1).bmp, which is filled with index j + 1. The row
            // y = 40 lies in the second row of cells.
            CHECK(DibPixelOf(g_EditorPictures[kComposedCharas], 32 * j + 5, 40) == Colorref(FixtureColor(j + 1)));
            // Each item takes 64 dots of the sheet but 32 here. The last dot of the column is
            // read: for j = 3 that is x = 127, which must show index 23 and not its neighbour's.
            CHECK(DibPixelOf(g_EditorPictures[kComposedItems], 32 * j + 31, 3) == Colorref(FixtureColor(kItemIndex + j)));
        }
        // The character sheets are 64 dots high, so y = 100 lies below what they fill and keeps
        // the surface's black.
        CHECK(DibPixelOf(g_EditorPictures[kComposedCharas], 5, 100) == RGB(0, 0, 0));
        // Shot k of column j sits in cell (32 × (k div 15) + 64j + 8, 32 × (k mod 15) + 8).
        for (int j = 0; j < 4; ++j) {
            // Shot 0 is read at its first dot, shot 29 below at its last: 29 div 15 = 1 and 29 mod
            // 15 = 14, and a 16-dot shot that starts at 8 ends at 23.
            CHECK(DibPixelOf(g_EditorPictures[kComposedShots], 64 * j + 8, 8) == Colorref(FixtureColor(kShotIndex + j)));
            CHECK(DibPixelOf(g_EditorPictures[kComposedShots], 32 + 64 * j + 23, 32 * 14 + 23) ==
                  Colorref(FixtureColor(kShotIndex + j)));
        }
        // One dot outside shot 0's corner, in the margin around it.
        CHECK(DibPixelOf(g_EditorPictures[kComposedShots], 7, 7) == RGB(0, 0, 0));
        CHECK(DibPixelOf(g_EditorPictures[kComposedMarks], 63, 31) == Colorref(FixtureColor(kMarkIndex)));
    }
    SUBCASE("the character pictures come two a database entry")
    {
        REQUIRE(g_CharaExcPictures.size() == 2 * g_Database.m_vBmpCharaExcs.size());
        // Entry e owns pictures 2e and 2e + 1, so Giant.bmp of entry 1 fills 2 and 3. Entry 0
        // names no file and its picture stays without a DC.
        CHECK(g_CharaExcPictures.At(2).GetWidth() == 128);
        CHECK(g_CharaExcPictures.At(3).GetWidth() == 128);
        CHECK(g_CharaExcPictures.At(0).GetDC() == nullptr);
    }
}

TEST_CASE("the shipped sample project starts as a first start does and opens its first stage")
{
    TempDir dir;
    CopyShippedProject(false);
    MessageBoxAnswerer boxes(IDYES);
    cDefaultDataBoxes questions(nullptr);
    REQUIRE(CreateDefaultData(questions) == 1);
    REQUIRE(boxes.Boxes().size() == 1);
    CHECK(boxes.Boxes()[0].caption == "デフォルトデータ作成の確認");
    // Drops the answered question, so the later checks see only boxes from the load and the
    // reopening.
    boxes.Clear();

    REQUIRE(LoadProject() == 1);
    CHECK(boxes.Boxes().empty());
    CHECK(g_dwTransColor == 0);
    CHECK(g_nMaskIndex == 0);
    CHECK(FileExists("data\\stg4\\Default.stg4_668"));
    REQUIRE(ReopenLastStage("data\\stg4\\w01-1.stg4_668") == 1);
    CHECK(g_Stage.HasPlayer());
    CHECK(boxes.Boxes().empty());
}

TEST_CASE("a default stage the project already has is kept")
{
    TempDir dir;
    WriteFixtureProject();
    // Only the older default is put in place. It alone must keep the newer 668 from being copied
    // beside it.
    WriteFileBytes("data\\stg4\\Default.stg4_210", ReadFileBytes("default\\stg4\\Default.stg4_210"));
    MessageBoxAnswerer boxes;
    REQUIRE(LoadProject() == 1);
    CHECK_FALSE(FileExists("data\\stg4\\Default.stg4_668"));
}

TEST_CASE("each file that cannot be read fails the load with its own message")
{
    struct Case {
        const char* removed;
        // The boxes expected, in the order they show; a missing picture brings two.
        std::vector<std::string> texts;
    };
    const std::string paletteMissing = "パレットの生成に失敗！\n";
    const Case cases[] = {
        {"data\\GValInfo.dat", {std::string("data\\GValInfo.dat") + kMissingAdvice}},
        {"data\\database\\Anime.dat", {std::string("data\\database\\Anime.dat") + kMissingAdvice}},
        {"data\\System.dat", {std::string("data\\System.dat") + kMissingAdvice}},
        {"data\\PrjOption.dat", {std::string("data\\PrjOption.dat") + kMissingAdvice}},
        {"data\\CommonPalette.cplt4", {std::string("data\\CommonPalette.cplt4") + kMissingAdvice}},
        {"data\\WorldMap.dat", {std::string("data\\WorldMap.dat") + kMissingAdvice}},
        {"bmp\\plt\\Palette.bmp", {paletteMissing + "bmp\\plt\\Palette.bmp が見つかりません！"}},
        {"bmp\\plt\\Palette2.bmp", {paletteMissing + "bmp\\plt\\Palette2.bmp が見つかりません！"}},
        {"bmp\\Mark.bmp", {"bmp\\Mark.bmp が読み込めません！", "bmp\\Mark.bmp が読み込めません！"}},
        {"bmp\\chara_sp\\Giant.bmp", {"bmp\\chara_sp\\Giant.bmp が読み込めません！",
                                      "bmp\\chara_sp\\Giant.bmp の読み込みに失敗！"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.removed);
        // A fresh project for each case, so exactly one file is missing at each load.
        TempDir dir;
        WriteFixtureProject();
        REQUIRE(DeleteFileA(c.removed));
        MessageBoxAnswerer boxes;
        CHECK(LoadProject() == 0);
        // Stops the case before the loop below could index past the boxes that showed.
        REQUIRE(boxes.Boxes().size() == c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            CHECK(boxes.Boxes()[i].caption == "エラー");
            CHECK(boxes.Boxes()[i].text == c.texts[i]);
        }
    }
}

TEST_CASE("a missing world background picture is no failure")
{
    TempDir dir;
    WriteFixtureProject();
    cEdWorldMap map;
    map.m_strBackImage = "bmp\\back\\Gone.bmp";
    map.Save("data\\WorldMap.dat");
    MessageBoxAnswerer boxes;
    CHECK(LoadProject() == 1);
    REQUIRE(boxes.Boxes().size() == 1);
    CHECK(boxes.Boxes()[0].text == "bmp\\back\\Gone.bmp が読み込めません！");
    // The table's path is taken over from the world map even though the picture could not be read.
    // The std::string makes this a comparison of text, not of pointers.
    CHECK(std::string(EditorPictureTable[kWorldBackPicture].m_szPath) == "bmp\\back\\Gone.bmp");
}

TEST_CASE("the last stage is reopened, or a 32 x 32 default stage takes its place")
{
    TempDir dir;
    CreateDirectoryA("data", nullptr);
    CreateDirectoryA("data\\work", nullptr);
    MessageBoxAnswerer boxes;

    SUBCASE("an empty path keeps the stage as it is")
    {
        g_Stage.SetDefaults();
        const int width = g_Stage.m_nWidth;
        CHECK(ReopenLastStage("") == 0);
        CHECK(g_Stage.m_nWidth == width);
        CHECK(g_EditState.g_bStageOpen == 0);
    }
    SUBCASE("a stage file that loads becomes the open stage")
    {
        cEdStage stage;
        stage.m_strName = "二面";
        // A size other than 32 x 32, so the fallback stage cannot pass for the loaded one.
        stage.SetSize(40, 24, 0, 0);
        REQUIRE(stage.Save("data\\Two.stg4_668"));
        CHECK(ReopenLastStage("data\\Two.stg4_668") == 1);
        CHECK(g_Stage.m_strName == "二面");
        CHECK(g_Stage.m_nWidth == 40);
        CHECK(g_EditState.g_bStageOpen == 1);
        CHECK(g_EditState.m_strStagePath == "data\\Two.stg4_668");
    }
    SUBCASE("a stage file cut short by a broken-off save is restored from its backup first")
    {
        cEdStage stage;
        stage.m_strName = "復旧後";
        stage.m_nUndoCount = 2;
        // The whole stage is saved as the backup, under the same file name in data\work. The stage
        // file itself gets those bytes less the last ten.
        REQUIRE(stage.Save("data\\work\\Cut.stg4_668"));
        Bytes cut = ReadFileBytes("data\\work\\Cut.stg4_668");
        cut.resize(cut.size() - 10);
        WriteFileBytes("data\\Cut.stg4_668", cut);

        CHECK(ReopenLastStage("data\\Cut.stg4_668") == 1);
        CHECK(g_Stage.m_strName == "復旧後");
        REQUIRE(boxes.Boxes().size() == 1);
        CHECK(boxes.Boxes()[0].caption == "ファイルの復旧");
        // The check after the subcases expects no boxes, so the recovery message is removed once
        // seen.
        boxes.Clear();
        // The history is prepared for the reopened stage.
        REQUIRE(g_EditState.m_vUndoBlocks.size() == 2);
        CHECK(g_EditState.m_vUndoBlocks.At(0).size() == size_t(g_Stage.m_nPitch * g_Stage.m_nHeight));
    }
    SUBCASE("a missing stage file gives a 32 x 32 default stage without a file")
    {
        // Stale values, so that the checks below show them being cleared. The call returns 0 here
        // although it replaces the stage.
        g_EditState.g_bStageOpen = 1;
        g_EditState.m_strStagePath = "old";
        CHECK(ReopenLastStage("data\\Gone.stg4_668") == 0);
        CHECK(g_Stage.m_nWidth == 32);
        CHECK(g_Stage.m_nHeight == 32);
        CHECK(g_EditState.g_bStageOpen == 0);
        CHECK(g_EditState.m_strStagePath.empty());
    }
    CHECK(boxes.Boxes().empty());
}
