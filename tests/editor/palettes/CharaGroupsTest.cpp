// The groups the placed characters use: only switched-on groups, only numbers 0 .. 59.
#include "editor/palettes/CharaGroups.h"

#include <doctest/doctest.h>

#include <set>

TEST_CASE("used groups: characters with their group switch on mark their group, others nothing")
{
    cCheckedVector<cEdChara> layer(6);
    // 60 and -1 lie just outside the range on either side. They have to be dropped, as the result
    // has room for kCharaGroupCount groups only.
    const struct {
        int on, group;
    } placed[] = {{1, 7}, {1, 7}, {1, 59}, {0, 3}, {1, 60}, {1, -1}};
    for (size_t i = 0; i < 6; ++i) {
        layer.At(int(i)).m_sGraphic = 1;
        layer.At(int(i)).m_bHasGroup = uint8_t(placed[i].on);
        layer.At(int(i)).m_sGroup = int16_t(placed[i].group);
    }
    const std::array<bool, kCharaGroupCount> used = UsedCharaGroups(layer);
    // Collecting the marked numbers in a set compares all groups at once, so one mark too many
    // fails as well as one missing.
    std::set<int> marked;
    for (int group = 0; group < kCharaGroupCount; ++group)
        if (used[size_t(group)])
            marked.insert(group);
    CHECK(marked == std::set<int>{7, 59});
}

TEST_CASE("the group buttons' ids: group 0 apart, 1 .. 40 and 41 .. 59 around it, all distinct")
{
    // Groups 1 to 40 have the id 1412 + group, and 41 to 59 have 1413 + group; the one id skipped
    // between them, 1453, belongs to group 0.
    CHECK(CharaGroupButtonIds[0] == 1453);
    CHECK(CharaGroupButtonIds[1] == 1413);
    CHECK(CharaGroupButtonIds[40] == 1452);
    CHECK(CharaGroupButtonIds[41] == 1454);
    CHECK(CharaGroupButtonIds[59] == 1472);
    // A set drops repeats, so its size reaches the group count only if no two buttons share an id.
    CHECK(std::set<int>(CharaGroupButtonIds.begin(), CharaGroupButtonIds.end()).size() == kCharaGroupCount);
}
