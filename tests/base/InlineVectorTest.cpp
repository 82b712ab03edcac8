// cInlineVector: the same contents as a standard vector through every operation, whether its
// elements are inside it or on the heap, and the checked access of cCheckedVector.
#include "base/InlineVector.h"

#include "base/ReportLog.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Long enough that a lost, doubled or stale copy shows (and the sanitizers see its block).
std::string Text(int n) { return "element number " + std::to_string(n) + " with a heap-sized text"; }

using Small = cInlineVector<std::string, 2>;
using Plain = std::vector<std::string>;

template <typename Vector>
std::vector<std::string> Contents(const Vector& v)
{
    return std::vector<std::string>(v.begin(), v.end());
}

// One step applied to both vectors alike.
struct Step {
    const char* name;
    std::function<void(Small&)> small;
    std::function<void(Plain&)> plain;
};

template <typename Fn>
Step Both(const char* name, Fn fn)
{
    return {name, [fn](Small& v) { fn(v); }, [fn](Plain& v) { fn(v); }};
}

} // namespace

TEST_CASE("an inline vector holds what a standard vector holds after every step")
{
    // Each step starts from the state the previous ones left, crossing the inline limit (2)
    // both ways, reusing elements from inside and from the heap.
    const std::vector<Step> steps = {
        Both("push one", [](auto& v) { v.push_back(Text(1)); }),
        Both("push to the limit", [](auto& v) { v.push_back(Text(2)); }),
        Both("push an element of its own past the limit", [](auto& v) { v.push_back(v[0]); }),
        Both("push onto the heap", [](auto& v) { v.push_back(Text(3)); }),
        Both("insert at the front", [](auto& v) { v.insert(v.begin(), Text(4)); }),
        Both("erase a middle one", [](auto& v) { v.erase(v.begin() + 2); }),
        Both("erase a range", [](auto& v) { v.erase(v.begin() + 1, v.begin() + 3); }),
        Both("grow with copies", [](auto& v) { v.resize(6, Text(5)); }),
        Both("shrink into the limit", [](auto& v) { v.resize(1); }),
        Both("assign fewer", [](auto& v) { v.assign(1, Text(6)); }),
        Both("assign many", [](auto& v) { v.assign(5, Text(7)); }),
        Both("clear", [](auto& v) { v.clear(); }),
        Both("grow with defaults", [](auto& v) { v.resize(3); }),
        Both("write through an index", [](auto& v) { v[2] = Text(8); }),
        Both("pop", [](auto& v) { v.pop_back(); }),
        Both("emplace", [](auto& v) { v.emplace_back(Text(9)); }),
    };
    Small small;
    Plain plain;
    for (const Step& step : steps) {
        CAPTURE(step.name);
        step.small(small);
        step.plain(plain);
        REQUIRE(Contents(small) == plain);
        CHECK(small.size() == plain.size());
        CHECK(small.capacity() >= small.size());
    }
}

TEST_CASE("copies and moves of an inline vector keep their own elements")
{
    struct Case {
        const char* name;
        int count;  // 1: inside, 4: on the heap
    };
    const Case cases[] = {{"inside", 1}, {"on the heap", 4}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Small source;
        for (int i = 0; i < c.count; ++i)
            source.push_back(Text(i));
        const Plain expected = Contents(source);

        Small copy(source);
        copy[0] = "changed";
        CHECK(Contents(source) == expected);

        Small assigned;
        assigned.assign(3, Text(50));
        assigned = source;
        CHECK(Contents(assigned) == expected);
        CHECK(assigned == source);
        assigned.back() = "changed";
        CHECK(assigned != source);

        Small moved(std::move(copy));
        CHECK(moved[0] == "changed");
        CHECK(copy.empty());
        copy.push_back(Text(60));  // a moved-from vector is usable again
        CHECK(copy.size() == 1u);

        Small target;
        target.push_back(Text(70));
        target = std::move(source);
        CHECK(Contents(target) == expected);
        CHECK(source.empty());

        Small other;
        other.push_back(Text(80));
        swap(target, other);
        CHECK(Contents(other) == expected);
        REQUIRE(target.size() == 1u);
        CHECK(target[0] == Text(80));
    }
}

TEST_CASE("an inline vector makes no block while its elements fit inside")
{
    cInlineVector<int, 3> v;
    const int* inside = v.data();
    v.push_back(1);
    v.push_back(2);
    v.push_back(3);
    CHECK(v.data() == inside);
    v.push_back(4);
    CHECK(v.data() != inside);
    v.clear();
    v.push_back(5);
    CHECK(v.capacity() >= 4u);  // a vector that went to the heap stays there until it is destroyed
}

TEST_CASE("an inline vector's checked access reports a bad index and gives a valid element")
{
    TempDir dir;
    ReportLogInit("report.txt");
    cInlineVector<int, 2> v;
    v.Insert(5, 10);  // past the end: appended
    v.Insert(0, 20);
    CHECK(v.At(0) == 20);
    CHECK(v.At(1) == 10);
    CHECK(v.At(2) == 20);
    CHECK(v.Erase(2) == 0);
    CHECK(v.Erase(0) == 1);
    CHECK(v.size() == 1u);
    CHECK(v.Fill(7) == 1);
    CHECK(v.At(0) == 7);
    cInlineVector<int, 2> empty;
    int& fallback = empty.At(3);
    CHECK(&fallback == &empty.At(-1));
    CHECK(ReadTextFile("report.txt").find("err V[2] ( 2 , 4 )") != std::string::npos);
    ReportLogInit(nullptr);
}
