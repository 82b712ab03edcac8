// Erasing a pointer from a faction list or a pointer vector; erasing and inserting by position.
#include "game/stage/ListErase.h"

#include <doctest/doctest.h>

// Runs the four list and vector helpers on small local containers and compares the contents left
// behind. Cases share no state, but within a case each check builds on the edits before it.
TEST_CASE("ListEraseValue erases the first node with the pointer and gives the position after it")
{
    int a = 0, b = 0, c = 0;
    std::list<int*> list = {&a, &b, &c, &b};
    auto next = ListEraseValue(list, &b);
    CHECK(*next == &c);
    CHECK(list == std::list<int*>{&a, &c, &b});
    // Equal to the others in value but not in address, so a match by pointed-to value would
    // wrongly erase a node.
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

TEST_CASE("ListEraseAt erases by position and ignores a position outside the list")
{
    std::list<int> list = {1, 2, 3};
    ListEraseAt(list, 1);
    CHECK(list == std::list<int>{1, 3});
    // Two elements remain, so 2 is the first position past the last one.
    ListEraseAt(list, 2);
    ListEraseAt(list, -1);
    CHECK(list == std::list<int>{1, 3});
    ListEraseAt(list, 1);
    CHECK(list == std::list<int>{1});
}

TEST_CASE("ListInsertAt inserts before a position, and appends at or past the end")
{
    std::list<int> list = {1, 2};
    ListInsertAt(list, 0, 7);
    // The list is now 7, 1, 2, so position 2 puts the 8 before the 2.
    ListInsertAt(list, 2, 8);
    CHECK(list == std::list<int>{7, 1, 8, 2});
    ListInsertAt(list, 4, 9);
    ListInsertAt(list, 40, 10);
    CHECK(list == std::list<int>{7, 1, 8, 2, 9, 10});
}
