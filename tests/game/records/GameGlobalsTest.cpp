// The game's global objects: the image, font and digit tables, the base links of derived
// surfaces, the order of the objects and their state after construction.
#include "game/app/GameWindow.h"
#include "game/flow/CharaList.h"
#include "game/flow/EffectInst.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "records/ReferenceSizes.h"

#include <doctest/doctest.h>

#include <cstring>
#include <set>
#include <string>

// Compares the game's global tables and objects with values written out here, so that an
// accidental change to a row, a link or a declaration shows up as a failure. The image, link and
// font cases read their tables by position, which makes the entry numbers themselves part of what
// is fixed. The remaining cases look at addresses, initial state and the wiring of the record
// services. All of them work on the live globals, not on copies.
TEST_CASE("image table rows hold the values of the game's image list")
{
    // The short names stand for differently named fields: sys is compared with nDDMemType, tex
    // with nMemType and ddOnly with bDeferred. tex is a number and not a flag, as entry 69 holds
    // 2.
    struct Row {
        int entry;
        const char* path;
        int key, sys, tex, ddOnly, optional, mirror, blankW, blankH;
    };
    // A sample of the table. Entries 5 and 23 name the same picture and differ only in sys, as do
    // 21 and 39, so a row copied unchanged from its twin is caught. The rows with the path "E" are
    // the ones here that carry a blank size.
    const Row rows[] = {
        {0, "bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0, 0},
        {1, "bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0, 0},
        {3, "bmp\\Block.bmp", 1, 1, 0, 1, 0, 0, 0, 0},
        {5, "bmp\\Character1.bmp", 1, 0, 0, 1, 0, 32, 0, 0},
        {7, "bmp\\Character2.bmp", 1, 0, 0, 1, 1, 32, 0, 0},
        {21, "bmp\\Shot.bmp", 1, 0, 0, 1, 0, 16, 0, 0},
        {23, "bmp\\Character1.bmp", 1, 1, 0, 1, 0, 32, 0, 0},
        {36, "bmp\\Character8.bmp", 1, 1, 0, 1, 1, 0, 0, 0},
        {39, "bmp\\Shot.bmp", 1, 1, 0, 1, 0, 16, 0, 0},
        {42, "bmp\\Item_Mini.bmp", 1, 0, 0, 0, 0, 0, 0, 0},
        {45, "bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0, 0},
        {48, "bmp\\GameMode.bmp", 1, 0, 0, 0, 1, 0, 0, 0},
        {53, "bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0, 0},
        {54, "bmp\\WorldBack.bmp", 0, 1, 0, 0, 1, 0, 0, 0},
        {55, "背景その1.bmp", 1, 0, 0, 0, 1, 0, 0, 0},
        {62, "背景その8.bmp", 1, 0, 0, 0, 1, 0, 0, 0},
        {63, "E", 1, 1, 0, 0, 0, 0, 256, 960},
        {66, "E", 0, 1, 0, 0, 0, 0, 640, 480},
        {68, "E", 1, 1, 0, 1, 0, 0, 640, 480},
        {69, "E", 1, 0, 2, 0, 0, 0, 1024, 1024},
        {70, "E", 1, 1, 1, 0, 0, 0, 1024, 1024},
    };
    for (const Row& row : rows) {
        CAPTURE(row.entry);
        const ImageDesc& desc = ImageTable[row.entry];
        CHECK(std::string(desc.szPath) == row.path);
        CHECK(desc.bColorKey == row.key);
        CHECK(desc.nDDMemType == row.sys);
        CHECK(desc.nMemType == row.tex);
        CHECK(desc.bDeferred == row.ddOnly);
        CHECK(desc.bOptional == row.optional);
        CHECK(desc.nMirrorWidth == row.mirror);
        CHECK(desc.nBlankWidth == row.blankW);
        CHECK(desc.nBlankHeight == row.blankH);
    }
}

TEST_CASE("image table: no palette conversion, no mirror height, and only the optional entries may be missing")
{
    // The set works in both directions: an entry outside it must hold 0 and one inside it exactly
    // 1. Making an image optional, or inserting a row that shifts the numbers, means changing this
    // list too.
    const std::set<int> optional = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 24, 25, 26,
                                    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 48, 54, 55, 56, 57, 58, 59, 60, 61, 62};
    for (int i = 0; i < kImageCount; ++i) {
        CAPTURE(i);
        CHECK(ImageTable[i].bPalIndex == 0);
        CHECK(ImageTable[i].nMirrorHeight == 0);
        CHECK(ImageTable[i].bOptional == (optional.count(i) ? 1 : 0));
    }
}

TEST_CASE("LinkImageSurfaces ties each derived surface to its base and touches no other")
{
    // Cleared first, so that a link left from earlier cannot pass for one made by the call below.
    for (DDSURFACEDATA& surface : g_Surfaces)
        surface.lpMirror = nullptr;
    LinkImageSurfaces();
    // From 22 to 39 the sampled entries share a base in pairs, 4 + 2 * ((n - 22) / 2) in whole
    // numbers: 22 and 23 rest on 4, and 29 gives 4 + 2 * 3 = 10. No base in this list is itself
    // derived.
    const std::pair<int, int> links[] = {{3, 2},   {5, 4},   {7, 6},   {19, 18}, {21, 20}, {22, 4},
                                         {23, 4},  {24, 6},  {29, 10}, {37, 18}, {38, 20}, {39, 20},
                                         {41, 40}, {44, 43}, {68, 67}};
    std::set<int> derived;
    for (const auto& link : links) {
        CAPTURE(link.first);
        CHECK(g_Surfaces[link.first].lpMirror == &g_Surfaces[link.second]);
        derived.insert(link.first);
    }
    // The sampled pairs cannot show an extra or missing link elsewhere, but the total of 31 can.
    int linked = 0;
    for (int i = 0; i < kImageCount; ++i)
        linked += g_Surfaces[i].lpMirror != nullptr;
    CHECK(linked == 1 + 9 + 18 + 3);  // 3; 5..21 odd; 22..39; 41, 44 and 68
    for (int i : {0, 1, 2, 4, 42, 45, 50, 54, 60, 66, 67, 69, 70}) {
        CAPTURE(i);
        CHECK(g_Surfaces[i].lpMirror == nullptr);
    }
    // The surfaces are shared with the rest of the test process, so they are left without links.
    for (DDSURFACEDATA& surface : g_Surfaces)
        surface.lpMirror = nullptr;
}

TEST_CASE("font and digit tables")
{
    // One value per font in each array. A kFontCount above 3 would read past their ends, so a new
    // font needs a value in all four.
    const int heights[] = {9, 16, 30}, cells[] = {10, 16, 32}, lines[] = {10, 16, 32}, caches[] = {2, 2, 0};
    for (int i = 0; i < kFontCount; ++i) {
        CAPTURE(i);
        const FONTDESC& font = FontTable[i];
        CHECK(std::string(font.szFace) == "ＭＳ ゴシック");
        CHECK(font.nWidth == 0);
        CHECK(font.nHeight == heights[i]);
        CHECK(font.nCellW == cells[i]);
        CHECK(font.nCellH == lines[i]);
        CHECK(font.nColorIndex == 241);
        CHECK(font.nWindowPicture == 45);
        CHECK(font.nFrameWidth == 1);
        CHECK(font.nFrameColor == 240);
        CHECK(font.nLetterPicture == 50);
        CHECK(font.nFastFont == caches[i]);
        const ImageDesc& digits = DigitImageTable[i];
        CHECK(digits.szPath[0] == '\0');
        CHECK(digits.bColorKey == 1);
        // One sum stands in for nine checks; it proves each field 0 as long as none is negative.
        CHECK(digits.nDDMemType + digits.nMemType + digits.bDeferred + digits.bPalIndex + digits.bOptional +
                  digits.nMirrorWidth + digits.nMirrorHeight + digits.nBlankWidth + digits.nBlankHeight ==
              0);
    }
}

TEST_CASE("the objects are declared in their order of construction, so they are destroyed in reverse")
{
    // One owner holds every object as a member; members are built in declaration order and
    // destroyed in the reverse order, so increasing addresses are the order of the table.
    const void* const order[] = {
        &g_WndManager,      &g_GameWindow,     &thGame,           &thPause,         &thRanking,
        &thLoader,          &g_StateStack,     &g_Input,          &g_CharaExcSurfaces, &g_CharaExcImages,
        &g_SwordSurfaces,   &g_SwordImages,    &g_EffectSurfaces, &g_EffectImages,  &g_SceneSurfaces,
        &g_SceneImages,     &g_PictureSurfaces, &g_PictureImages, &g_MessageSurfaces, &g_MessageImages,
        &g_Surfaces,        &g_Fonts,          &g_DigitSurfaces,  &ImageTable,      &FontTable,
        &DigitImageTable,   &g_Sounds,         &g_SoundDescs,     &g_Bgm,           &g_CommonPalette,
        &g_System,          &g_Database,       &g_AnimePatterns,  &g_EffectPatterns, &g_CharaEffectInsts,
        &g_ScrEffectInsts,  &g_CharaEffectInstsRev, &g_ScrEffectInstsRev, &g_Replay, &g_PrevReplay,
        &Player,            &g_StageBlocks,    &g_Charas,         &g_Items,         &g_StageLoadBuffer,
        &g_Stage,           &g_WorldMap,       &g_PlayState,      &g_StageStartPlayState,
        &g_PrevStageStartPlayState, &g_Option, &g_SaveSlots,      &g_Ranking,
    };
    // Starts at 1 because each step compares an object with the one before it; if all neighbours
    // increase, the whole order holds. On a failure i names the later of the two.
    for (std::size_t i = 1; i < sizeof order / sizeof order[0]; ++i) {
        CAPTURE(i);
        CHECK(static_cast<const char*>(order[i - 1]) < static_cast<const char*>(order[i]));
    }
}

// Holds only while nothing earlier in the process has loaded data or started one of the threads.
TEST_CASE("state after construction")
{
    CHECK(g_SaveSlots.size() == 99);
    for (const cSaveSlotInfo& slot : g_SaveSlots)
        CHECK(slot.m_bExists == 0);
    CHECK(g_Input.size() == 1);
    for (cThread* thread : {&thGame, &thPause, &thRanking, &thLoader})
        CHECK(!thread->HasThread());
    CHECK(Player.empty());
    CHECK(g_Charas.empty());
    CHECK(g_Items.empty());
    CHECK(g_StageBlocks.empty());
    CHECK(g_AnimePatterns.empty());
    CHECK(g_CharaEffectInsts.empty());
}

TEST_CASE("the record services see the game's own databases and palettes")
{
    // Required and not just checked, because the next line dereferences the pointer.
    REQUIRE(GetDatabaseSizes() != nullptr);
    CHECK(GetDatabaseSizes()->EntryCount(DATABASE_BGM) == g_Database.m_vBgms.size());
    // Addresses are compared, not contents, so an equal copy of a palette list would fail. List 1
    // leads to the common palette and list 2 to the stage load buffer.
    CHECK(GetPaletteLists(1).pBlocks == &g_CommonPalette.m_vBlockPalette);
    CHECK(GetPaletteLists(1).pItems == &g_CommonPalette.m_vItemPalette);
    CHECK(GetPaletteLists(2).pCharas == &g_StageLoadBuffer.m_vCharaPalette);

    // The System data checks its music numbers against the game's Bgm database.
    cEdSystem system;
    system.m_vBgmIndex.assign(kBgmRoleCount, 1);
    // The size is one past the last music number, so it is the smallest value out of range.
    // Validate must reset it to 0 and leave the 1 beside it alone, which takes a database of at
    // least two entries.
    system.m_vBgmIndex[0] = static_cast<int32_t>(g_Database.m_vBgms.size());
    system.Validate();
    CHECK(system.m_vBgmIndex[0] == 0);
    CHECK(system.m_vBgmIndex[1] == 1);
}
