// Erasing a pointer from a faction list or a pointer vector.
#include "game/stage/ListErase.h"

#include <doctest/doctest.h>

TEST_CASE("ListEraseValue erases the first node with the pointer and gives the position after it")
{
    int a = 0, b = 0, c = 0;
    std::list<int*> list = {&a, &b, &c, &b};
    auto next = ListEraseValue(list, &b);
    CHECK(*next == &c);
    CHECK(list == std::list<int*>{&a, &c, &b});
    int absent = 0;
    CHECK(ListEraseValue(list, &absent) == list.end());
    CHECK(list.size() == 3);
}

TEST_CASE("VectorEraseValue erases every equal element, keeps the order and tells whether it erased")
{
    int a = 0, b = 0, c = 0;
    std::vector<int*> vector = {&b, &a, &b, &c};
    CHECK(VectorEraseValue(vector, &b) == 1);
    CHECK(vector == std::vector<int*>{&a, &c});
    CHECK(VectorEraseValue(vector, &b) == 0);
    CHECK(vector.size() == 2);
}
