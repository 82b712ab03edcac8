// A complete small project written by the kit's own writers into the current folder.
#pragma once

#include "records/Database.h"
#include "records/EdPalette.h"
#include "records/EdPrjOption.h"
#include "records/EdStage.h"
#include "records/GValInfo.h"
#include "records/ProjectPaths.h"
#include "records/SystemData.h"
#include "records/WorldMap.h"
#include "tests/support/BmpFile.h"
#include "tests/support/TempDir.h"

#include <windows.h>

#include <vector>

// Palette entries the fixture's pictures use: entry 0 is the transparent colour and entry 15
// has the same colour (so masks use index 0), entry 14 is black, CharacterN.bmp is filled with index N, the item sheet's column j with
// kItemIndex + j, the mark sheet with kMarkIndex.
constexpr int kItemIndex = 20;
constexpr int kMarkIndex = 40;
constexpr int kShotIndex = 50;
constexpr int kBlockIndex = 60;

// The colour the fixture's palette gives index i, as 0xRRGGBB.
inline unsigned FixtureColor(int index)
{
    if (index == 0 || index == 15)
        return 0xFF00FF;
    if (index == 14)
        return 0x000000;
    return 0x010101u * unsigned(index) ^ 0x203040u;
}

// The colour of the conversion palette's index i.
inline unsigned FixtureConvColor(int index)
{
    return 0x000100u * unsigned(index) + 7;
}

namespace fixture {

inline std::vector<uint32_t> Table(unsigned (*color)(int))
{
    std::vector<uint32_t> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(color(i));
    return table;
}

inline void WriteSolid(const std::string& path, int w, int h, uint8_t index)
{
    WriteBmp8(path, w, h, Table(FixtureColor), [index](int, int) { return index; });
}

inline void WriteSheets()
{
    const std::vector<uint32_t> table = Table(FixtureColor);
    WriteBmp8("bmp\\plt\\Palette.bmp", 4, 4, table, [](int, int) { return uint8_t(0); });
    WriteBmp8("bmp\\plt\\Palette2.bmp", 4, 4, Table(FixtureConvColor), [](int, int) { return uint8_t(0); });
    WriteSolid("bmp\\Block.bmp", 64, 64, kBlockIndex);
    for (int n = 1; n <= 8; ++n)
        WriteSolid("bmp\\Character" + std::to_string(n) + ".bmp", 64, 64, uint8_t(n));
    WriteBmp8("bmp\\Item.bmp", 512, 32, table, [](int x, int) { return uint8_t(kItemIndex + x / 64); });
    WriteSolid("bmp\\Item_Mini.bmp", 32, 16, 3);
    // Shot cell (32j, 16k) holds index kShotIndex + j; the other columns stay transparent.
    WriteBmp8("bmp\\Shot.bmp", 128, 480, table,
              [](int x, int) { return x % 32 < 16 ? uint8_t(kShotIndex + x / 32) : uint8_t(0); });
    WriteSolid("bmp\\Mark.bmp", 64, 32, kMarkIndex);
    for (const char* name : {"WorldMapChip", "WorldEvent", "Symbol", "Accessory"})
        WriteSolid(std::string("bmp\\") + name + ".bmp", 32, 32, 5);
    WriteSolid("bmp\\chara_sp\\Giant.bmp", 128, 64, 7);
}

inline void WriteDataFiles()
{
    cCheckedVector<cEdValInfo> names(1);
    names.At(0).m_strName = "所持金";
    SaveGValInfo(names, ProjectPaths[kPathGValInfo]);

    cEdDatabase database;
    database.m_vAnimes.At(1).m_strName = "走る";
    database.m_vBmpCharaExcs.At(1).m_strPath = "bmp\\chara_sp\\Giant.bmp";
    database.m_vBmpCharaExcs.At(1).m_bGiant = 1;
    database.m_vBmpCharaExcs.At(1).m_nGiantScale = 2;
    database.SaveDatabases(DatabasePathsFrom(ProjectPaths.Data()));

    cEdSystem().Save(ProjectPaths[kPathSystem]);
    cEdPrjOption options;
    options.m_DefBlock.m_strName = "プロジェクトの既定";
    options.Save(ProjectPaths[kPathPrjOption]);
    cEdWorldMap().Save(ProjectPaths[kPathWorldMap]);

    // A palette file of one entry per kind, as an old project may hold: the load grows it.
    cEdPalette palette;
    FILE* file = OpenDataFileWrite(ProjectPaths[kPathCommonPalette]);
    palette.cSerialRecord::Save(file);
    WriteRecordVector(palette.m_vBlockPalette, file);
    WriteRecordVector(palette.m_vCharaPalette, file);
    WriteRecordVector(palette.m_vItemPalette, file);
    CloseDataFile(file);
}

inline void WriteDefaultStages()
{
    cEdStage stage;
    stage.Save("default\\stg4\\Default.stg4_668");
    Bytes old = ReadFileBytes("default\\stg4\\Default.stg4_668");
    old[0] = 210 & 0xFF;
    old[1] = 0;
    WriteFileBytes("default\\stg4\\Default.stg4_210", old);
}



} // namespace fixture

// Writes every data file, the default stage in default\stg4\ (versions 210 and 668), both palette
// bitmaps and every sheet of the editor's picture table; the Bmp_CharaExc database has one
// picture entry besides entry 0 ("bmp\chara_sp\Giant.bmp", giant size 2).
inline void WriteFixtureProject()
{
    for (const char* folder : {"data", "data\\database", "data\\stg4", "data\\work", "default", "default\\stg4",
                               "bmp", "bmp\\plt", "bmp\\chara_sp"})
        CreateDirectoryA(folder, nullptr);
    fixture::WriteSheets();
    fixture::WriteDataFiles();
    fixture::WriteDefaultStages();
}
