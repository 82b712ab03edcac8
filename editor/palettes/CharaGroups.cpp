// Which of the 60 character groups the characters placed in a stage use, and the ids of the
// group window's buttons.
#include "editor/palettes/CharaGroups.h"

namespace {

// Group 0 sits apart; 1 .. 40 and 41 .. 59 run on either side of it.
constexpr std::array<uint16_t, kCharaGroupCount> MakeButtonIds()
{
    std::array<uint16_t, kCharaGroupCount> ids{};
    ids[0] = 1453;
    for (int group = 1; group < kCharaGroupCount; ++group)
        ids[size_t(group)] = uint16_t(group <= 40 ? 1412 + group : 1413 + group);
    return ids;
}

} // namespace

const std::array<uint16_t, kCharaGroupCount> CharaGroupButtonIds = MakeButtonIds();

std::array<bool, kCharaGroupCount> UsedCharaGroups(cCheckedVector<cEdChara>& layer)
{
    std::array<bool, kCharaGroupCount> used{};
    for (const cEdChara& chara : layer)
        if (chara.m_bHasGroup && chara.m_sGroup >= 0 && chara.m_sGroup < kCharaGroupCount)
            used[size_t(chara.m_sGroup)] = true;
    return used;
}
