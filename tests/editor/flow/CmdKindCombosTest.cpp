// The fourteen command dialogs of the other kinds under Wine, on a small project: choosing every
// row of every combo and OK writes no element error to the report log.
#include "tests/editor/flow/CmdKindsFixture.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("choosing every row of every combo and OK writes no element error to the report log")
{
    SmallProject project;
    TempDir dir;
    CHECK(ReportOfEveryComboRow(kKinds).find("err V[") == std::string::npos);
}
