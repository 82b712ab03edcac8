// Every file of the generated sample loads with the programs' own loaders: the data files read
// back and save to the same bytes (so opening the project changes nothing), every file the data
// names is there, pictures are 8-bit pictures in the project's palette with room for the cells
// the screens cut from them, sounds have the sound-effect format, the MIDI tune parses and the Ogg
// tunes decode to whole bars of sound.
#include "common/BmpImage.h"
#include "common/MidiData.h"
#include "records/GValInfo.h"
#include "records/SystemData.h"
#include "records/WorldMap.h"
#include "tests/tools/projectgen/SampleFixture.h"
#include "tools/projectgen/SampleStages.h"
#include "tools/projectgen/Tune.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// Loads the file into a new record, saves that again and gives both files' bytes.
template <typename Record>
bool SavesTheSame(const std::string& path)
{
    Record record;
    if (!record.Load(path.c_str()))
        return false;
    const std::string again = path + ".again";
    return record.Save(again.c_str()) && ReadFileBytes(again) == ReadFileBytes(path);
}

bool NamesSaveTheSame(const std::string& path)
{
    cCheckedVector<cEdValInfo> names;
    const std::string again = path + ".again";
    return LoadGValInfo(names, path.c_str()) && SaveGValInfo(names, again.c_str()) &&
           ReadFileBytes(again) == ReadFileBytes(path);
}

std::vector<std::string> FilesIn(const char* folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Generated(folder)))
        files.push_back(entry.path().string());
    return files;
}

uint32_t U32At(const Bytes& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// The colour table of an 8-bit picture, as 0x00RRGGBB.
std::vector<uint32_t> ColourTable(const Bytes& file, const BmpInfo& info)
{
    std::vector<uint32_t> table;
    for (uint32_t i = 0; i < info.paletteCount; ++i)
        table.push_back(U32At(file, info.paletteOffset + 4 * i) & 0xFFFFFF);
    return table;
}

} // namespace

TEST_CASE("every data file of the sample loads and saves back to the same bytes")
{
    GeneratedSample sample;
    struct Case {
        const char* name;
        std::string path;
        std::function<bool(const std::string&)> savesTheSame;
    };
    const Case cases[] = {
        {"System data", ShippedPath(kPathSystem), SavesTheSame<cEdSystem>},
        {"project options", ShippedPath(kPathPrjOption), SavesTheSame<cEdPrjOption>},
        {"common palette", ShippedPath(kPathCommonPalette), SavesTheSame<cEdPalette>},
        {"world map", ShippedPath(kPathWorldMap), SavesTheSame<cEdWorldMap>},
        {"common variable names", ShippedPath(kPathGValInfo), NamesSaveTheSame},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(c.savesTheSame(c.path));
    }
    const std::vector<std::string> stages = FilesIn("default\\stg4");
    CHECK(stages.size() == size_t(kSampleStageCount));
    for (const std::string& stage : stages) {
        CAPTURE(stage);
        CHECK(SavesTheSame<cEdStage>(stage));
    }

    // The ten database files, written again by the database set.
    DatabasePaths again;
    std::string againPaths[kDatabaseCount];
    for (int i = 0; i < kDatabaseCount; ++i) {
        againPaths[i] = ShippedPath(DatabasePathEntries[i]) + ".again";
        again[i] = againPaths[i].c_str();
    }
    REQUIRE(sample.m_Database.SaveDatabases(again));
    for (int i = 0; i < kDatabaseCount; ++i) {
        CAPTURE(againPaths[i]);
        CHECK(ReadFileBytes(againPaths[i]) == ReadFileBytes(ShippedPath(DatabasePathEntries[i])));
    }
}

TEST_CASE("every file that the sample's data names is in the sample")
{
    GeneratedSample sample;
    std::vector<std::string> named;
    cEdSystem system;
    REQUIRE(system.Load(ShippedPath(kPathSystem).c_str()));
    for (const std::string& sound : system.m_vSoundFiles)
        named.push_back(sound);
    const cEdDatabase& database = sample.m_Database;
    for (const cEdSound& sound : database.m_vSounds)
        named.push_back(sound.m_strPath);
    for (const cEdBgm& bgm : database.m_vBgms)
        named.push_back(bgm.m_strPath);
    for (const cEdEffect& effect : database.m_vEffects)
        named.push_back(effect.m_strPath);
    for (const cEdBmpCharaExc& bitmap : database.m_vBmpCharaExcs)
        named.push_back(bitmap.m_strPath);
    for (const cEdPicture& picture : database.m_vPictures)
        named.push_back(picture.m_strPath);

    CHECK(system.m_vSoundFiles.size() == 17);
    int files = 0;
    for (const std::string& path : named) {
        if (path.empty())
            continue;
        CAPTURE(path);
        CHECK(FileExists(Generated(path.c_str())));
        ++files;
    }
    CHECK(files >= 17 + 3 + 3 + 1);  // system sounds, sound effects, the three tunes and the explosion

    // World events start on data\ files, which the programs copy from default\.
    cEdWorldMap map;
    REQUIRE(map.Load(ShippedPath(kPathWorldMap).c_str()));
    REQUIRE(!map.m_vEvents.empty());
    for (const cEdWorldEvent& event : map.m_vEvents)
        for (const cEdWorldEventPage& page : event.m_vPages) {
            std::string start = page.m_strStartStage;
            REQUIRE(start.compare(0, 5, "data\\") == 0);
            start.replace(0, 5, "default\\");
            CAPTURE(start);
            CHECK(FileExists(Generated(start.c_str())));
        }
}

TEST_CASE("System.ini holds every setting of the System data at its default and ends complete")
{
    GeneratedSample sample;
    cEdSystem system;
    REQUIRE(system.Load(ShippedPath(kPathSystem).c_str()));
    const Bytes file = ReadFileBytes(Generated("System.ini"));
    std::string expected;
    for (const cEdSysIniItem& item : system.m_vIniItems)
        expected += item.m_strKey + "=" + (item.m_nKind ? item.m_strValue : std::to_string(item.m_nValue)) + "\r\n";
    CHECK(std::string(file.begin(), file.end()) == expected + "Exit\r\n");
    // The sample runs in a window without the frame counter.
    CHECK(system.m_vIniItems.At(kIniWindowMode).m_nValue == 1);
    CHECK(system.m_vIniItems.At(kIniShowFps).m_nValue == 0);
}

TEST_CASE("the pictures the programs load by name are 8-bit pictures of the project palette")
{
    GeneratedSample sample;
    const Bytes paletteFile = ReadFileBytes(Generated("bmp\\plt\\Palette.bmp"));
    BmpInfo paletteInfo;
    REQUIRE(ParseBmpHeader(paletteFile.data(), paletteFile.size(), &paletteInfo) == kBmpOk);
    const std::vector<uint32_t> palette = ColourTable(paletteFile, paletteInfo);
    REQUIRE(palette.size() == 256);

    SUBCASE("the palette's fixed entries")
    {
        // The game takes the transparent colour from the top-left pixel of the palette picture;
        // the editor takes entry 0, and masks with the first entry of entry 15's colour.
        CHECK(paletteFile[paletteInfo.pixelOffset + (paletteInfo.height - 1) * paletteInfo.stride] == 0);
        CHECK(palette[0] == 0x000000);
        CHECK(palette[15] == palette[0]);
        CHECK(palette[255] == 0xFFFFFF);
        for (int i = 1; i < 255; ++i)
            if (i != 15) {
                CAPTURE(i);
                CHECK(palette[i] != palette[0]);  // drawn black would turn transparent
            }
    }

    SUBCASE("16- and 32-bit displays find entry n at column n mod 16, row 8 + n / 16")
    {
        for (int n = 0; n < 256; ++n) {
            CAPTURE(n);
            const int row = paletteInfo.height - 1 - (8 + n / 16);  // rows are stored bottom-up
            CHECK(paletteFile[paletteInfo.pixelOffset + row * paletteInfo.stride + n % 16] == n);
        }
    }

    // Smallest sizes: where the screens cut fixed cells from a picture (the gauges of the
    // accessory picture move when it is taller than 208).
    struct Case {
        const char* path;
        int minWidth, minHeight, maxHeight;
    };
    const Case cases[] = {
        {"bmp\\plt\\Palette2.bmp", 1, 1, 0},     {"bmp\\Debug.bmp", 1, 1, 0},
        {"bmp\\Block.bmp", 32, 480, 0},          {"bmp\\Character1.bmp", 256, 480, 0},
        {"bmp\\Character2.bmp", 32, 32, 0},      {"bmp\\Character3.bmp", 32, 32, 0},
        {"bmp\\Character4.bmp", 32, 32, 0},      {"bmp\\Character5.bmp", 32, 32, 0},
        {"bmp\\Character6.bmp", 32, 32, 0},      {"bmp\\Character7.bmp", 32, 32, 0},
        {"bmp\\Character8.bmp", 32, 32, 0},      {"bmp\\Shot.bmp", 128, 480, 0},
        {"bmp\\Item.bmp", 64, 480, 0},           {"bmp\\Item_Mini.bmp", 32, 240, 0},
        {"bmp\\Mark.bmp", 32, 480, 0},           {"bmp\\Window.bmp", 640, 480, 0},
        {"bmp\\StatusWindow.bmp", 640, 20, 0},   {"bmp\\Title.bmp", 640, 480, 0},
        {"bmp\\GameMode.bmp", 1, 7 * 32, 0},     {"bmp\\Accessory.bmp", 128, 194, 208},
        {"bmp\\Symbol.bmp", 26 * 16, 16, 0},     {"bmp\\Word.bmp", 320, 160, 0},
        {"bmp\\WorldMapChip.bmp", 160, 64, 0},   {"bmp\\WorldEvent.bmp", 64, 32, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        const Bytes file = ReadFileBytes(Generated(c.path));
        BmpInfo info;
        REQUIRE(ParseBmpHeader(file.data(), file.size(), &info) == kBmpOk);
        CHECK(info.bits == 8);
        CHECK(ColourTable(file, info) == palette);
        CHECK(info.width >= c.minWidth);
        CHECK(info.height >= c.minHeight);
        if (c.maxHeight)
            CHECK(info.height <= c.maxHeight);
    }
}

TEST_CASE("sounds have the sound-effect format and the MIDI tune is a file the MIDI player reads")
{
    GeneratedSample sample;
    const std::vector<std::string> sounds = FilesIn("wave");
    CHECK(sounds.size() == 17 + 3);
    for (const std::string& path : sounds) {
        CAPTURE(path);
        const Bytes file = ReadFileBytes(path);
        REQUIRE(file.size() > 44);
        CHECK(std::memcmp(file.data(), "RIFF", 4) == 0);
        CHECK(std::memcmp(file.data() + 8, "WAVEfmt ", 8) == 0);
        CHECK(U32At(file, 20) == 0x00010001);  // PCM, mono
        CHECK(U32At(file, 24) == 22050);
        CHECK((U32At(file, 32) >> 16) == 8);   // bits per sample
        CHECK(U32At(file, 40) > 0);
    }

    const Bytes tune = ReadFileBytes(Generated(TuneFileAt(kTuneStageMidi).path));
    cMidiData midi;
    REQUIRE(midi.Parse(tune.data(), tune.size()));
    CHECK(midi.Division() == 480);
}

TEST_CASE("the Ogg tunes decode as mono 22050 Hz sound, eight whole bars long, that is never silent for long")
{
    GeneratedSample sample;
    struct Case {
        SampleTune tune;
        int beatsPerMinute;
    };
    const Case cases[] = {{kTuneStageOgg, 140}, {kTuneTitleOgg, 112}};
    for (const Case& c : cases) {
        const std::string path = Generated(TuneFileAt(c.tune).path);
        CAPTURE(path);
        OggVorbis_File file;
        REQUIRE(ov_fopen(path.c_str(), &file) == 0);
        const vorbis_info* info = ov_info(&file, -1);
        REQUIRE(info);
        CHECK(info->channels == 1);
        CHECK(info->rate == 22050);
        // Eight bars of four beats: a loop of the file keeps the beat.
        const long expected = long(22050.0 * 32 * 60 / c.beatsPerMinute);
        CHECK(ov_pcm_total(&file, -1) == expected);
        // Every tenth of a second holds sound: the drums play on every eighth.
        std::vector<float> decoded;
        float** channels = nullptr;
        int section = 0;
        for (long read; (read = ov_read_float(&file, &channels, 4096, &section)) > 0;)
            decoded.insert(decoded.end(), channels[0], channels[0] + read);
        ov_clear(&file);
        REQUIRE(decoded.size() == size_t(expected));
        int silentStretches = 0;
        for (size_t start = 0; start + 2205 <= decoded.size(); start += 2205) {
            float peak = 0;
            for (size_t i = start; i < start + 2205; ++i)
                peak = std::max(peak, std::abs(decoded[i]));
            silentStretches += peak < 0.05f;
        }
        CHECK(silentStretches == 0);
    }
}
