// The character pages' inherit layouts.
#include "editor/palettes/CharaPage.h"

#include "records/PaletteEntry.h"

namespace {
// Describes to the entry-page frame how each character page inherits: a row names a check and the
// controls it governs, and a set names controls that depend on the operation being a computer's.
// The layouts join these tables with each page's share of the flags, and PrepareCharaCopy makes a
// loaded copy long enough for them.
const CharaInheritRow kBasicRows[] = {
    {1024, {1002}}, {1025, {1256, 1257}}, {1026, {1261}}, {1027, {1263}}, {1028, {1044, 1041, 1042, 1043, 1255, 1051}},
    {1029, {1052}}, {1030, {1259}},       {1031, {1040, 1046, 1053}},    {1032, {1048, 1050, 1055}},
};
const CharaComputerSet kBasicSets[] = {{{1044, 1041, 1042, 1043, 1255, 1051}}, {{1259}}};

const CharaInheritRow kDisplayRows[] = {
    {1024, {1254, 1036, 1446, 1038}}, {1025, {1263}}, {1026, {1256}}, {1027, {1258}}, {1028, {1270, 1452, 1186}},
    {1029, {1264, 1179}}, {1030, {1260, 11040, 1445}}, {1031, {1059}}, {1032, {1265}}, {1033, {1261, 1271}},
    {1034, {1262}}, {1035, {1266}}, {11036, {1061}}, {1041, {1267, 1268}},
};
const CharaComputerSet kDisplaySets[] = {{{1262}}};

const CharaInheritRow kAbilityRows[] = {
    {1024, {1061}}, {1025, {1063}}, {1026, {1231}}, {1027, {1065}}, {1028, {1067}}, {1029, {1230}}, {1030, {1081}},
    {1031, {1069}}, {1032, {1259}}, {1033, {1257, 1078}}, {1034, {1180, 1079}}, {1035, {1071}}, {11036, {1077}},
};
const CharaComputerSet kAbilitySets[] = {{{1257, 1078}}, {{1180, 1079}}, {{1071}}, {{1077}}};
} // namespace

// The first number is the page's first flag: 0 + 9 rows = 9, and 9 + 14 = 23. A new row must raise
// its count and the starts after it.
const CharaPageLayout kCharaBasicLayout = {0, kBasicRows, 9, kBasicSets, 2};
const CharaPageLayout kCharaDisplayLayout = {9, kDisplayRows, 14, kDisplaySets, 1};
const CharaPageLayout kCharaAbilityLayout = {23, kAbilityRows, 13, kAbilitySets, 4};

void PrepareCharaCopy(cEdChara& chara)
{
    // Short flag lists grow with 0, not inherited; existing flags stay.
    if (chara.m_bbInherit.size() < std::size_t(kCharaInheritGroups))
        chara.m_bbInherit.resize(kCharaInheritGroups, 0);
    if (chara.m_vFlows.empty())
        chara.m_vFlows.push_back(cEdFlow());
}
