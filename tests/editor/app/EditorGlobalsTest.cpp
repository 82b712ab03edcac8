// The editor's global objects: their order of construction and the state it gives them.
#include "editor/app/EditorGlobals.h"

#include "editor/app/CursorState.h"
#include "editor/app/EditorFrame.h"
#include "editor/app/StageEditState.h"
#include "editor/app/WorldMapEditState.h"
#include "records/PaletteEntry.h"
#include "records/ProjectPaths.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

TEST_CASE("the global objects are constructed in their stated order")
{
    // They are members of one object, so the language constructs them in address order and
    // destroys them in the reverse order.
    const void* const order[] = {
        &g_StartFolder, &g_CursorState, &g_EditState, &g_EditConfig, &g_PrjOption, &g_GValInfo,
        &g_WorldMapEditState, &g_WndManager, &g_EditorFrame, &g_StageLoadThread, &g_EmptyRecord,
        &g_Stage, &g_WorldMap, &g_CommonPalette, &g_System, &g_Database, &g_CharaExcPictures,
        &g_EditorPictures, &g_AnimePreview, &g_Bgm, &g_Mci,
    };
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) {
        CAPTURE(i);
        CHECK(static_cast<const char*>(order[i - 1]) < static_cast<const char*>(order[i]));
    }
}

TEST_CASE("before any project file is read the record objects hold their defaults")
{
    CHECK(g_StartFolder.empty());
    CHECK(g_GValInfo.empty());
    CHECK(g_EditConfig.m_strNewStageTemplate == kDefaultNewStageTemplate);

    CHECK(g_Database.m_vAnimeSets.size() == 1);
    REQUIRE(g_Database.m_vAnimes.size() == 2);
    CHECK(g_Database.m_vAnimes.At(0).m_strName == "なし");
    CHECK(g_Database.m_vAnimes.At(1).m_strName == "アクションA");
    CHECK(g_Database.m_vSwordTypes.size() == 1);
    for (size_t size : {g_Database.m_vBmpCharaExcs.size(), g_Database.m_vEffects.size(),
                        g_Database.m_vCharaEffects.size(), g_Database.m_vScrEffects.size(),
                        g_Database.m_vPictures.size(), g_Database.m_vSounds.size(), g_Database.m_vBgms.size()})
        CHECK(size == 2);

    CHECK(g_CommonPalette.m_vBlockPalette.size() == 1);
    CHECK(g_CommonPalette.m_vCharaPalette.size() == 1);
    CHECK(g_CommonPalette.m_vItemPalette.size() == 1);

    CHECK(g_Stage.m_nWidth == 20);
    CHECK(g_Stage.m_nHeight == 15);
    CHECK(g_WorldMap.m_nWidth == 20);
    CHECK(g_WorldMap.m_nHeight == 15);
    CHECK(g_WorldMap.m_vChips.size() == 10);

    CHECK(g_EditState.m_strStagePath.empty());
    CHECK(g_EditState.g_bStageOpen == 0);
    CHECK_FALSE(g_StageLoadThread.HasThread());
    CHECK(g_Bgm.Enabled() == 0);
    CHECK(g_CharaExcPictures.empty());
    for (const cDib& picture : g_EditorPictures)
        CHECK(picture.GetDC() == nullptr);
}

TEST_CASE("the record services see the editor's own objects")
{
    // A Bgm reference of the System data is checked against the editor's Bgm database.
    cEdSystem system;
    system.m_vBgmIndex.At(0) = 1;
    system.Validate();
    CHECK(system.m_vBgmIndex.At(0) == 1);
    system.m_vBgmIndex.At(0) = 2;
    system.Validate();
    CHECK(system.m_vBgmIndex.At(0) == 0);

    CHECK(&ProjectOptions() == &g_PrjOption);

    // Installed for the editor's lifetime; they go again before the palettes are destroyed
    // (cScopedPaletteLists), so nothing is left pointing at a destroyed palette.
    CHECK(GetPaletteLists(INHERIT_COMMON).pBlocks == &g_CommonPalette.m_vBlockPalette);
    CHECK(GetPaletteLists(INHERIT_COMMON).pItems == &g_CommonPalette.m_vItemPalette);
    CHECK(GetPaletteLists(INHERIT_STAGE).pCharas == &g_Stage.m_vCharaPalette);
}

TEST_CASE("the empty record writes only the version word")
{
    TempDir dir;
    REQUIRE(g_EmptyRecord.Save("Empty.dat") == 1);
    CHECK(ReadFileBytes("Empty.dat") == Bytes{0x9C, 0x02, 0x00, 0x00});
    CHECK(g_EmptyRecord.Load("Empty.dat") == 1);
}
