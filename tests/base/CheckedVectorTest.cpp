// Checked containers: bad indices are logged, the program is asked to close, callers go on.
#include "base/CheckedVector.h"

#include "base/ReportLog.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

namespace {

// Drives the checked vector and list with good and bad indices and reads the outcome from the
// returned element, the report log and a count of close requests. CheckedFixture sets up the log
// and the handler before a case and detaches both afterwards. The counter is global, so the
// fixture zeroes it.
int g_closeRequests = 0;
void CountCloseRequest() { ++g_closeRequests; }

struct CheckedFixture {
    // Built before the constructor body and destroyed after the destructor body, so the log is
    // detached before the directory goes.
    TempDir dir;
    CheckedFixture()
    {
        ReportLogInit("report.txt");
        g_closeRequests = 0;
        SetCloseRequestHandler(CountCloseRequest);
    }
    ~CheckedFixture()
    {
        SetCloseRequestHandler(nullptr);
        ReportLogInit(nullptr);
    }
    std::string Log() const { return ReadTextFile("report.txt"); }
};

struct Record {
    int a = 0;
    int b = 0;
    double c = 0;
};

} // namespace

TEST_CASE_FIXTURE(CheckedFixture, "vector At checks both ends")
{
    cCheckedVector<int> v{10, 20, 30};
    CHECK(v.At(2) == 30);
    CHECK(g_closeRequests == 0);
    CHECK(v.At(-1) == 10);
    CHECK(v.At(3) == 10);
    CHECK(g_closeRequests == 2);
    CHECK(v.At(5) == 10);
    // The line gives the index, the element count and sizeof(int).
    CHECK(Log().find("err V[5] ( 3 , 4 )") != std::string::npos);
    CHECK(v.size() == 3);
}

TEST_CASE_FIXTURE(CheckedFixture, "an empty vector hands out one fallback element")
{
    cCheckedVector<Record> empty;
    Record& first = empty.At(0);
    first.a = 99;
    Record& second = empty.At(4);
    CHECK(&first == &second);
    CHECK(second.a == 99);
    CHECK(empty.empty());
}

TEST_CASE_FIXTURE(CheckedFixture, "a bad index into records names the record size")
{
    cCheckedVector<Record> two(2);
    two.At(7);
    char expected[64];
    std::snprintf(expected, sizeof expected, "err V[7] ( 2 , %d )", static_cast<int>(sizeof(Record)));
    CHECK(Log() == std::string(expected) + "\n");
}

TEST_CASE("insert, erase, assign, fill and resize")
{
    cCheckedVector<int> v;
    v.Insert(0, 1);
    // Index 5 lies past the single element, so the value is appended.
    v.Insert(5, 2);
    CHECK(v == cCheckedVector<int>{1, 2});
    v.Insert(0, 0);
    CHECK(v == cCheckedVector<int>{0, 1, 2});
    CHECK(v.Erase(3) == 0);
    CHECK(v.Erase(1) == 1);
    CHECK(v == cCheckedVector<int>{0, 2});

    cCheckedVector<int> w{7, 7, 7, 7};
    w.Assign(v);
    CHECK(w == v);
    CHECK(w.Fill(4) == 2);
    CHECK(w == cCheckedVector<int>{4, 4});
    // Only the two added elements take the 9; the old ones keep their 4.
    w.Resize(4, 9);
    CHECK(w == cCheckedVector<int>{4, 4, 9, 9});
    w.Resize(1, 0);
    CHECK(w == cCheckedVector<int>{4});
}

TEST_CASE_FIXTURE(CheckedFixture, "list At walks from the head; a bad index gives the fallback, never element 0")
{
    cCheckedList<int> list{5, 6, 7};
    CHECK(list.At(1) == 6);
    int& bad = list.At(3);
    // Unlike the vector, a list that has elements still hands out a separate one, so writing
    // through it leaves the list unchanged.
    CHECK(&bad != &list.front());
    CHECK(Log().find("err L[3] ( 3 , 4 )") != std::string::npos);
    CHECK(g_closeRequests == 1);

    cCheckedList<int> copy;
    copy.Assign(list);
    CHECK(copy == list);
}
