// The stage view's cursor state: a reset leaves one zeroed record, whatever was stacked.
#include "editor/app/CursorState.h"

#include <doctest/doctest.h>

TEST_CASE("a reset leaves exactly one zeroed cursor record and nothing below it")
{
    cCursorState cursor;
    REQUIRE(cursor.Depth() == 1);
    for (int depth : {1, 3}) {
        CAPTURE(depth);
        while (cursor.Depth() < depth)
            cursor.Push(kPushClear);
        for (int32_t& value : cursor.Current()->m_nValue)
            value = 9;
        if (cursor.Below())
            cursor.Below()->m_nValue[0] = 9;

        cursor.Reset();

        CHECK(cursor.Depth() == 1);
        CHECK(cursor.Below() == nullptr);
        for (int32_t value : cursor.Current()->m_nValue)
            CHECK(value == 0);
    }
}
