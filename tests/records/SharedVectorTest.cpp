// cSharedVector: copies share until one changes, and references behave as in a std::vector.
#include "records/SharedVector.h"

#include "records/EdChara.h"
#include "records/EdItem.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>

namespace {

using Names = cSharedVector<std::string>;

Names Three() { return Names{"a", "b", "c"}; }

} // namespace

TEST_CASE("a copy shares its source's elements until either changes")
{
    const Names source = Three();
    Names copy = source;
    // `copy` is not const, so it is read through View(); a plain `copy[0]` or similar access could
    // pin the elements and end the sharing being checked.
    CHECK(copy.View().data() == source.data());

    copy.push_back("d");
    CHECK(copy.View().data() != source.data());
    CHECK(source.size() == 3);
    CHECK(copy.View() == cCheckedVector<std::string>{"a", "b", "c", "d"});

    Names edited = source;
    // `edited` still shares with `source` here, so Edit() has to give it its own elements before
    // "z" is written.
    edited.Edit()[0] = "z";
    CHECK(source[0] == "a");
    CHECK(edited[0] == "z");
}

TEST_CASE("a reference given out keeps writing into its own list only, even after copies")
{
    Names list = Three();
    std::string& first = list[0];      // pins the elements to `list`
    const Names copy = list;           // a copy of a pinned list owns its elements
    Names assigned;
    assigned = list;
    // The write comes after both copies were made. If the copy constructor or the assignment had
    // shared the pinned elements, "changed" would show up in `copy` or `assigned` as well.
    first = "changed";
    CHECK(list[0] == "changed");
    CHECK(copy[0] == "a");
    CHECK(assigned[0] == "a");
    CHECK(copy.data() != list.data());
}

TEST_CASE("assigning to a pinned list keeps its elements in place, as a std::vector does")
{
    Names list = Three();
    std::string* middle = &list[1];
    const Names other{"x", "y", "z"};
    // `middle` still points into `list`, so the assignment must write the three new values over
    // the old ones instead of adopting the storage of `other`.
    list = other;
    CHECK(middle == &list.View()[1]);
    CHECK(*middle == "y");
    *middle = "w";
    // The elements were copied and not shared, so writing "w" through the old pointer leaves
    // `other` alone.
    CHECK(other[1] == "y");
}

TEST_CASE("an unpinned list takes its source's elements and empty lists hold nothing")
{
    Names target = Three();
    const Names source{"p", "q"};
    target = source;
    // No reference into `target` was given out, so assignment may drop its three elements and
    // point at those of `source`.
    CHECK(target.View().data() == source.data());

    Names empty;
    CHECK(empty.empty());
    CHECK(empty.begin() == empty.end());
    // `target` shares its elements at this point; clear() must let go of them, not empty them, or
    // `source` would lose its two names.
    target.clear();
    CHECK(target.empty());
    CHECK(source.size() == 2);

    // Checked access keeps its rule: a bad index reads element 0, or the fallback when empty.
    const Names one{"only"};
    CHECK(one.At(5) == "only");
    CHECK(empty.At(0).empty());
}

TEST_CASE("copied layer records share their lists, and editing a copy leaves the source as it was")
{
    cEdChara chara;
    chara.m_sGraphic = 1;
    chara.m_vFlows.push_back(cEdFlow());
    // Edit() writes without pinning. With a plain `[0]` here, the snapshot below would get its own
    // elements and the comparison of data() would fail.
    chara.m_vFlows.Edit()[0].m_vCommands.resize(2);
    const cEdChara snapshot = chara;
    CHECK(snapshot.m_vFlows.data() == chara.m_vFlows.View().data());
    CHECK(Equals(const_cast<cEdChara&>(snapshot), chara));

    chara.m_vFlows[0].m_vCommands[1].m_sTime = 7;  // pins and unshares the character's flows
    // The write passed through two lists, the flows and the commands inside one flow. Both levels
    // must separate for the snapshot to keep its 0.
    CHECK(snapshot.m_vFlows[0].m_vCommands[1].m_sTime == 0);
    CHECK(!Equals(const_cast<cEdChara&>(snapshot), chara));

    // New records share the flags of their kind until one changes its own.
    cEdItem a, b;
    CHECK(a.m_bbInherit.View().data() == b.m_bbInherit.View().data());
    a.SetInheritSource(INHERIT_NONE, 0, InheritFlags(kItemInheritGroups, 1));
    CHECK(b.m_bbInherit.View() == InheritFlags(kItemInheritGroups, 0));
}

TEST_CASE("saving and loading a record leave its lists shared, and a loaded copy writes the same bytes")
{
    TempDir dir;
    cEdChara chara;
    chara.m_sGraphic = 3;
    chara.m_vFlows.push_back(cEdFlow());
    chara.m_vFlows.Edit()[0].m_vCommands.resize(1);
    REQUIRE(chara.Save("chara.dat"));
    // Copying after Save() shows that writing the record did not pin its lists; a pinned list
    // would have given the copy its own elements.
    const cEdChara copy = chara;
    CHECK(copy.m_vFlows.data() == chara.m_vFlows.View().data());
    CHECK(copy.m_bbInherit.data() == chara.m_bbInherit.View().data());

    cEdChara loaded;
    REQUIRE(loaded.Load("chara.dat"));
    cEdChara shared = loaded;
    CHECK(shared.m_vFlows.View().data() == loaded.m_vFlows.View().data());
    REQUIRE(shared.Save("again.dat"));
    CHECK(ReadFileBytes("again.dat") == ReadFileBytes("chara.dat"));
}
