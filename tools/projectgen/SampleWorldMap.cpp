// The world map of the sample.
#include "tools/projectgen/SampleWorldMap.h"

#include "tools/projectgen/SampleStages.h"

#include <cstring>

namespace {

// Chip kinds by digit, as bmp\WorldMapChip.bmp draws them; 0..4 cannot be walked on.
const char* const kChipNames[10] = {"水", "山", "木", "岩", "壁", "草原", "道", "砂", "橋", "花畑"};

const char* const kMap[] = {
    "00000000000000000000",
    "00000000000000000000",
    "00555555555555555500",
    "00551155555522555500",
    "00555555559555555500",
    "00552555555555595500",
    "00555555555555555500",
    "00556666666666655500",
    "00555555555555555500",
    "00595555555555255500",
    "00555555555555555500",
    "00555522555555555500",
    "00555555555555555500",
    "00000000000000000000",
    "00000000000000000000",
};

// The walker starts at the west end of the path; world 1 stands on it and world 2 at its east
// end, where it shows once world 1 is cleared and bars the way until it is cleared itself.
constexpr int kStartX = 4;
constexpr int kStartY = 7;
constexpr int kWorldOneX = 11;
constexpr int kWorldOneY = 7;
constexpr int kWorldTwoX = 15;
constexpr int kWorldTwoY = 7;

cEdWorldEvent World(int number, const char* name, const char* worldName, const std::string& stage)
{
    cEdWorldEvent event;
    event.m_strName = name;
    cEdWorldEventPage& page = event.m_vPages.At(0);
    page.m_nType = kWorldEventWorld;
    page.m_nWorldNumber = number;
    page.m_bReplayable = 1;
    page.m_strWorldName = worldName;
    page.m_strStartStage = stage;
    return event;
}

} // namespace

void BuildWorldMap(cEdWorldMap& map)
{
    map.SetDefaults();
    const int width = int(std::strlen(kMap[0]));
    const int height = int(sizeof kMap / sizeof kMap[0]);
    map.SetSize(width, height);
    for (int chip = 0; chip < 10; ++chip)
        map.m_vChips.At(chip).m_strName = kChipNames[chip];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            map.m_vGrid.At((y << map.m_nShift) + x) = kMap[y][x] - '0';
    map.m_nStartX = kStartX;
    map.m_nStartY = kStartY;
    cEdWorldEvent one = World(1, "ワールド1", "はじまりの草原", WorldStart(1));
    one.m_vPages.At(0).m_bPassable = 1;
    map.PlaceEvent(one, kWorldOneX, kWorldOneY);
    cEdWorldEvent two = World(2, "ワールド2", "くもの峠", WorldStart(2));
    two.m_vPages.At(0).m_nNeedWorld = 1;
    map.PlaceEvent(two, kWorldTwoX, kWorldTwoY);
}
