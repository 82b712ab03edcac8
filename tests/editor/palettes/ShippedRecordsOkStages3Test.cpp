// The last third of the walk of the shipped stages (ShippedRecordsOk.h): each stage's palette entries, the
// placed objects and the stage settings and options, opened in their dialogs and OK'd without a
// change, keep their bytes and the sheets' 適用 stays off; then the project saved through the
// editor's own paths keeps the bytes of project/. The thirds keep each test file short.
#include "tests/editor/palettes/ShippedRecordsOk.h"

#include <doctest/doctest.h>

TEST_CASE("every palette entry, placed object and stage setting of the shipped stages, the last third: OK without a change changes nothing")
{
    shipped_ok::OkStages(2, 3);
}
