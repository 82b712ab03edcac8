// The editor's global objects: their order of construction and the state it gives them.
#include "editor/app/EditorGlobals.h"

#include "editor/app/CursorState.h"
#include "editor/app/EditorFrame.h"
#include "editor/app/StageEditState.h"
#include "editor/app/WorldMapEditState.h"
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
        &g_EditorPictures, &g_AnimePreview, &g_Bgm,
    };
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) {
        CAPTURE(i);
        CHECK(static_cast<const char*>(order[i - 1]) < static_cast<const char*>(order[i]));
    }
}
