// The stages of the sample.
#include "tools/projectgen/SampleStages.h"

#include "records/EdPrjOption.h"
#include "records/ProjectPaths.h"
#include "tools/projectgen/SampleColours.h"
#include "tools/projectgen/SampleData.h"
#include "tools/projectgen/SampleEntries.h"
#include "tools/projectgen/Sprites.h"

#include <cstring>

namespace {

constexpr const char* kWorldFirstStages[] = {"w01-1", "w02-1"};

// The folder of a stage path of the table, through its last '\'.
std::string StageFolder(ProjectPath stagePath)
{
    const std::string path = ProjectPaths[stagePath];
    return path.substr(0, path.rfind('\\') + 1);
}

// A stage file as the programs write them: the stem, the stage extension, '_' and the data version.
std::string StageFile(ProjectPath stagePath, const std::string& stem)
{
    return StageFolder(stagePath) + stem + "." + ExtensionNames[kExtStage] + "_" + std::to_string(kDataVersion);
}

constexpr int kStageHeight = 15;

// Maps give the bottom rows of a stage 15 cells high (the rows above are empty). Legend. Blocks:
// '#' grass, '=' dirt, 'B' brick, 'S' stone, '^' spikes, 'C' cloud. Characters: 'H' the hero
// facing right, 'E' the slime facing left, 'T' the turret facing left. Items: 'o' coin, 'h' heart, 'G' the goal. '.' is
// empty. The bottom row is the last row of the stage: a gap in the ground is a pit that drops out
// of the stage.
struct Legend {
    char symbol;
    int block;  // entry numbers in the common palette, 0 for none
    int chara;
    int item;
    int facingRight;
};
constexpr Legend kLegend[] = {
    {'#', kBlockGrass, 0, 0, 0},  {'=', kBlockDirt, 0, 0, 0},   {'B', kBlockBrick, 0, 0, 0},
    {'S', kBlockStone, 0, 0, 0},  {'^', kBlockSpikes, 0, 0, 0}, {'C', kBlockCloud, 0, 0, 0},
    {'H', 0, kCharaHero, 0, 1},   {'E', 0, kCharaSlime, 0, 0},  {'o', 0, 0, kItemCoin, 0},
    {'h', 0, 0, kItemHeart, 0},   {'G', 0, 0, kItemGoal, 0},    {'T', 0, kCharaTurret, 0, 0},
};

// 1-1: a step, two floating bricks with coins, a pit with a coin over it, the slime between
// two stones, a ledge with a heart, the goal.
const char* const kStage1[] = {
    "..........oo....o.................h.....",
    "..........BB.....................BBB....",
    "..H...B..............S....E...S......G..",
    "###############...######################",
    "===============...======================",
};

// 1-2: spikes to jump over, brick stairs up to a plateau where the slime turns at both ledges,
// then down to a pit, the turret firing back along the ground, and the goal.
const char* const kStage2[] = {
    "..................o...o.................",
    "....................E...................",
    "................BBBBBBBBB...............",
    "...............BBBBBBBBBB.....oo........",
    "..H......^^...BBBBBBBBBBB.........T.G...",
    "############################...#########",
    "============================...=========",
};

// 1-3: a wide pit crossed on two clouds, coins over the gaps, the slime between two stones,
// the goal.
const char* const kStage3[] = {
    "..............o...o...o.................",
    "........................................",
    "...............CC..CC...................",
    "..H.......................S...E...S..G..",
    "#############..........#################",
    "=============..........=================",
};

// 2-1: stone steps up and down, the slime in the valley between them, coins over the steps.
const char* const kStage4[] = {
    "..........o.......o.......o.............",
    ".........SSS.....SSS.....SSS............",
    "..H.....SSSSS...........SSSSS.....E..G..",
    "########################################",
    "========================================",
};

// The template of a new stage: ground and the hero.
const char* const kTemplate[] = {
    "..H.................",
    "####################",
    "====================",
};

template <size_t N>
SampleStage Stage(const char* stem, const char* name, const char* const (&rows)[N])
{
    return {stem, name, rows, int(N)};
}

const SampleStage kStages[kSampleStageCount] = {
    Stage(kWorldFirstStages[0], "1-1 はじまりのみち", kStage1),
    Stage("w01-2", "1-2 レンガのおか", kStage2),
    Stage("w01-3", "1-3 くものうえ", kStage3),
    Stage(kWorldFirstStages[1], "2-1 いしのかいだん", kStage4),
    Stage("c01-1", "チャレンジ1 はじまりのみち", kStage1),
    Stage("c02-1", "チャレンジ2 いしのかいだん", kStage4),
    Stage(nullptr, "", kTemplate),
};

const Legend* FindLegend(char symbol)
{
    for (const Legend& legend : kLegend)
        if (legend.symbol == symbol)
            return &legend;
    return nullptr;
}

// A copy of a common-palette entry that inherits from it the groups an object placed from the
// common palette inherits by default.
template <typename Entry>
Entry PlacedFromCommon(const cCheckedVector<Entry>& list, int index, int kind)
{
    Entry placed = list.At(index);
    const InheritFlags& flags = ProjectOptions().DefInheritCheck(SCOPE_PLACED_COMMON, kind);
    placed.SetInheritSource(INHERIT_COMMON, int16_t(index), flags);
    return placed;
}

void Place(cEdStage& stage, int x, int y, const Legend& legend)
{
    const PaletteLists common = GetPaletteLists(INHERIT_COMMON);
    if (legend.block)
        stage.m_vBlockLayer.At(stage.CellIndex(x, y)) = PlacedFromCommon(*common.pBlocks, legend.block, KIND_BLOCK);
    if (legend.item)
        stage.m_vItemLayer.At(stage.CellIndex(x, y)) = PlacedFromCommon(*common.pItems, legend.item, KIND_ITEM);
    if (legend.chara) {
        cEdChara chara = PlacedFromCommon(*common.pCharas, legend.chara, KIND_CHARA);
        chara.m_bFacingRight = uint8_t(legend.facingRight);
        stage.PlaceChara(x, y, chara);
    }
}

} // namespace

const SampleStage& SampleStageAt(int index) { return kStages[index]; }

std::string ShippedStagePath(const SampleStage& sample)
{
    if (sample.stem)
        return StageFile(kPathShippedDefaultStage, sample.stem);
    // The default stage of the table ("Default.stg4_***") in the current version.
    const std::string table = ProjectPaths[kPathShippedDefaultStage];
    const std::string name = table.substr(StageFolder(kPathShippedDefaultStage).size());
    return StageFile(kPathShippedDefaultStage, name.substr(0, name.find('.')));
}

std::string WorldStart(int world) { return StageFile(kPathDefaultStage, kWorldFirstStages[world - 1]); }

void BuildStage(const SampleStage& sample, cEdStage& stage)
{
    stage.SetDefaults();
    stage.m_strName = sample.name;
    stage.SetSize(int32_t(std::strlen(sample.rows[0])), kStageHeight, 0, 0);
    // The scroll limits are off; their cells stay at the stage's last column and row, which the
    // stage settings can show (a limit's last cell is at least the last one of a screen).
    stage.m_nScrollMaxX = stage.m_nWidth - 1;
    stage.m_nScrollMaxY = stage.m_nHeight - 1;
    stage.m_nBgm = kBgmTune;
    stage.m_bBgmLoop = 1;
    stage.m_vBacks.At(0).m_nColor = Shade(kSky, 11);
    const int top = kStageHeight - sample.rowCount;
    for (int row = 0; row < sample.rowCount; ++row)
        for (int x = 0; sample.rows[row][x]; ++x)
            if (const Legend* legend = FindLegend(sample.rows[row][x]))
                Place(stage, x, top + row, *legend);
}
