// Benchmark of the records at scale: a full 512 × 512 stage and the ten databases at 999 entries,
// saved, loaded and copied, each against a plain read, write or memory copy of the same bytes;
// each figure the median of several runs, printed with the machine's load average.
#include "bench/BenchStats.h"
#include "common/FileSystem.h"
#include "common/MidiData.h"
#include "records/DataFile.h"
#include "records/Database.h"
#include "records/EdMove.h"
#include "records/EdPalette.h"
#include "records/EdPrjOption.h"
#include "records/EdStage.h"

#include <boost/smart_ptr/make_shared.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

// Allocations are counted only while a measure asks for them (the memory a loaded record holds,
// the blocks a load or save makes), never while a run is timed: the counting is work the programs
// themselves do not do. A block's size is the allocator's own, so any block can be freed whether
// or not it was counted.
namespace {

std::atomic<bool> g_bCounting{false};
std::atomic<long long> g_nLiveBytes{0};
std::atomic<long long> g_nAllocations{0};

std::size_t BlockBytes(void* block)
{
#ifdef _WIN32
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

void* CountedAlloc(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    if (g_bCounting.load(std::memory_order_relaxed)) {
        g_nLiveBytes += static_cast<long long>(BlockBytes(block));
        ++g_nAllocations;
    }
    return block;
}

void CountedFree(void* block)
{
    if (!block)
        return;
    if (g_bCounting.load(std::memory_order_relaxed))
        g_nLiveBytes -= static_cast<long long>(BlockBytes(block));
    std::free(block);
}

// Counts the allocations made while it lives.
class cCounting {
public:
    cCounting() : m_nLiveBefore(g_nLiveBytes.load()), m_nAllocationsBefore(g_nAllocations.load())
    {
        g_bCounting = true;
    }
    ~cCounting() { g_bCounting = false; }
    cCounting(const cCounting&) = delete;
    cCounting& operator=(const cCounting&) = delete;

    long long HeldBytes() const { return g_nLiveBytes.load() - m_nLiveBefore; }
    long long Allocations() const { return g_nAllocations.load() - m_nAllocationsBefore; }

private:
    long long m_nLiveBefore;
    long long m_nAllocationsBefore;
};

} // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
int g_nGrid = 512;  // the stage's width and height; a second argument sets it (for profiling)
constexpr int kDatabaseEntries = 999;
// The databases load in under a millisecond: the first loads of a process grow its heap (hundreds
// of page faults, a few milliseconds), and on a shared machine the speed swings from one run to the
// next, so each of their measures is the median of many runs, the plain reads and writes as much as
// the loads and saves.
constexpr int kDatabaseRuns = 10;
constexpr int kMidiTracks = 65535;

int g_nFailures = 0;

void Fail(const char* what)
{
    std::printf("FAILED: %s\n", what);
    ++g_nFailures;
}

// One line: the measure, its reference, their ratio against the target, and the measure in frames.
void Report(const char* what, double ms, const char* reference, double referenceMs, double target)
{
    const double ratio = ms / std::max(referenceMs, 1e-3);
    std::printf("%-34s %10.2f ms  %-22s %9.3f ms  ratio %8.2f (target <= %.0f%s)  %7.2f frames  %s\n", what, ms,
                reference, referenceMs, ratio, target, ratio <= target ? "" : ", MISSED", ms / kFrameMs,
                BenchLoadText().c_str());
}

std::vector<char> ReadWhole(const char* path)
{
    std::vector<char> bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return bytes;
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        bytes.clear();
    std::fclose(file);
    return bytes;
}

// One write of the bytes through the file-system seam, pushed to the disk as a save pushes its
// file: the reference a save is measured against.
void WriteWhole(const char* path, const std::vector<char>& bytes)
{
    FILE* file = FileSystem().OpenWrite(path);
    const bool written = file && FileSystem().Write(file, bytes.data(), bytes.size()) && FileSystem().Flush(file);
    if (!written)
        Fail("raw write");
    if (file)
        FileSystem().Close(file);
}

// Commands of every shape a placed object carries: a move, a message, plain parameters.
cEdCommand CommandFor(int seed)
{
    cEdCommand command;
    command.m_cKind = static_cast<uint8_t>(2 + seed % 6);
    command.m_sTime = static_cast<int16_t>(seed % 100);
    command.m_vParams.assign(static_cast<std::size_t>(seed % 5 + 1), seed);
    if (seed % 3 == 0)
        command.m_spMove = boost::make_shared<cEdMove>();
    if (seed % 4 == 0)
        command.m_strText = "メッセージ " + std::to_string(seed);
    return command;
}

cEdFlow FlowFor(int seed)
{
    cEdFlow flow;
    flow.m_cId = static_cast<uint8_t>(seed % 27);
    flow.m_vConds.resize(static_cast<std::size_t>(seed % 2 + 1));
    flow.m_vKeyConds.resize(1);
    flow.m_vKeyConds[0].m_vKeys.assign(8, static_cast<uint8_t>(seed % 3));
    for (int i = 0; i < 3; ++i)
        flow.m_vCommands.push_back(CommandFor(seed + i));
    return flow;
}

// Every cell of all three layers occupied, no two neighbours alike.
void FillStage(cEdStage& stage)
{
    for (int y = 0; y < stage.m_nHeight; ++y)
        for (int x = 0; x < stage.m_nWidth; ++x) {
            const int seed = x * 7 + y * 13;
            const std::size_t cell = static_cast<std::size_t>(stage.CellIndex(x, y));
            cEdBlock& block = stage.m_vBlockLayer[cell];
            block.m_sGraphic = static_cast<int16_t>(1 + seed % 200);
            if (seed % 5 == 0)
                block.m_vConds.resize(1);
            cEdChara& chara = stage.m_vCharaLayer[cell];
            chara.m_sGraphic = static_cast<int16_t>(1 + seed % 150);
            chara.m_strName = "キャラ" + std::to_string(seed % 1000);
            chara.m_vFlows.push_back(FlowFor(seed));
            chara.m_vFlows.push_back(FlowFor(seed + 1));
            cEdItem& item = stage.m_vItemLayer[cell];
            item.m_sGraphic = static_cast<int16_t>(1 + seed % 90);
            item.m_vCommands.push_back(CommandFor(seed));
        }
}

void FillDatabases(cEdDatabase& db)
{
    db.ForEachList([](auto& list, int index) {
        list.resize(kDatabaseEntries);
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i].m_strName = "項目" + std::to_string(index * 1000 + static_cast<int>(i));
    });
}

std::string DatabasePath(int index) { return "bench_db" + std::to_string(index) + ".dat"; }

uint64_t FileBytes(const char* path) { return ReadWhole(path).size(); }

void StageMeasures()
{
    cEdStage stage;
    if (!stage.SetSize(g_nGrid, g_nGrid, 0, 0))
        Fail("stage size");
    FillStage(stage);

    const char* path = "bench_stage.dat";
    const double saveMs = BenchMedianMs([&] {
        if (!stage.Save(path))
            Fail("stage save");
    });
    long long saveAllocations = 0;
    {
        cCounting counting;
        if (!stage.Save(path))
            Fail("stage save");
        saveAllocations = counting.Allocations();
    }
    const std::vector<char> bytes = ReadWhole(path);
    const double writeMs = BenchMedianMs([&] { WriteWhole("bench_raw.dat", bytes); });
    const double readMs = BenchMedianMs([&] { ReadWhole("bench_raw.dat"); });

    auto* loaded = new cEdStage();
    const double loadMs = BenchMedianMs([&] {
        if (!loaded->Load(path))
            Fail("stage load");
    });
    std::printf("stage %d x %d, every cell of three layers occupied: %.1f MB on disk\n", g_nGrid, g_nGrid,
                static_cast<double>(bytes.size()) / 1e6);
    Report("stage save", saveMs, "raw write", writeMs, 3);
    Report("stage load", loadMs, "raw read", readMs, 3);

    // One undo step copies the three layers into ring entries made beforehand; undo and redo copy
    // them back the same way.
    cCheckedVector<cEdBlock> blocks(loaded->m_vBlockLayer.size());
    cCheckedVector<cEdChara> charas(loaded->m_vCharaLayer.size());
    cCheckedVector<cEdItem> items(loaded->m_vItemLayer.size());
    const double copyMs = BenchMedianMs([&] {
        std::copy(loaded->m_vBlockLayer.begin(), loaded->m_vBlockLayer.end(), blocks.begin());
        std::copy(loaded->m_vCharaLayer.begin(), loaded->m_vCharaLayer.end(), charas.begin());
        std::copy(loaded->m_vItemLayer.begin(), loaded->m_vItemLayer.end(), items.begin());
    });
    std::vector<char> copied(bytes.size());
    const double memcpyMs = BenchMedianMs([&] { std::memcpy(copied.data(), bytes.data(), bytes.size()); });
    Report("three-layer copy (one undo step)", copyMs, "memory copy", memcpyMs, 3);

    // Each run frees a stage loaded for it (the load untimed).
    std::vector<double> freeTimes;
    for (int run = 0; run < kBenchMedianRuns; ++run) {
        if (!loaded) {
            loaded = new cEdStage();
            if (!loaded->Load(path))
                Fail("stage load");
        }
        freeTimes.push_back(BenchOnceMs([&] { delete loaded; }));
        loaded = nullptr;
    }
    std::printf("%-34s %10.2f ms  (compare native and Wine: Wine <= 3x native)  %s\n", "free a loaded stage",
                BenchMedian(freeTimes), BenchLoadText().c_str());

    // Counted on a load of its own, after the timed one has gone.
    long long held = 0;
    long long loadAllocations = 0;
    {
        cCounting counting;
        auto* counted = new cEdStage();
        if (!counted->Load(path))
            Fail("stage load");
        held = counting.HeldBytes();
        loadAllocations = counting.Allocations();
        delete counted;
    }
    const double cells = static_cast<double>(g_nGrid) * g_nGrid;
    std::printf("%-34s %10.2f per cell saved, %.2f per cell loaded\n", "allocations",
                static_cast<double>(saveAllocations) / cells, static_cast<double>(loadAllocations) / cells);
    std::printf("%-34s %10.2f bytes held per byte of file (target <= 3%s)\n", "stage memory",
                static_cast<double>(held) / static_cast<double>(bytes.size()),
                static_cast<double>(held) <= 3.0 * static_cast<double>(bytes.size()) ? "" : ", MISSED");
    if (!std::equal(bytes.begin(), bytes.end(), ReadWhole(path).begin()))
        Fail("stage file changed");
    std::remove(path);
    std::remove("bench_raw.dat");
}

void EmptyGridMeasures()
{
    cEdStage stage;
    stage.SetSize(g_nGrid, g_nGrid, 0, 0);
    const char* path = "bench_empty.dat";
    if (!stage.Save(path))
        Fail("empty stage save");
    cEdStage loaded;
    const double loadMs = BenchMedianMs([&] {
        if (!loaded.Load(path))
            Fail("empty stage load");
    });
    const std::size_t cells = static_cast<std::size_t>(stage.m_nPitch) * static_cast<std::size_t>(stage.m_nHeight);
    const double makeMs = BenchMedianMs([&] {
        cCheckedVector<cEdBlock> blocks;
        cCheckedVector<cEdChara> charas;
        cCheckedVector<cEdItem> items;
        ResizeLayer(blocks, cells);
        ResizeLayer(charas, cells);
        ResizeLayer(items, cells);
    });
    std::printf("empty %d x %d stage file: %llu bytes\n", g_nGrid, g_nGrid, static_cast<unsigned long long>(FileBytes(path)));
    Report("empty-grid stage load", loadMs, "three default layers", makeMs, 3);
    std::remove(path);
}

// The rings of InitUndo(1, 512, 512): six layers of default records.
void UndoRingMeasures()
{
    const std::size_t cells = static_cast<std::size_t>(g_nGrid) * g_nGrid;
    cCheckedVector<cCheckedVector<cEdBlock>> blockRings(2);
    cCheckedVector<cCheckedVector<cEdChara>> charaRings(2);
    cCheckedVector<cCheckedVector<cEdItem>> itemRings(2);
    // Each run builds the rings anew from empty ones (the emptying untimed).
    std::vector<double> allocTimes;
    for (int run = 0; run < kBenchMedianRuns; ++run) {
        for (int ring = 0; ring < 2; ++ring) {
            ClearLayer(blockRings[ring]);
            ClearLayer(charaRings[ring]);
            ClearLayer(itemRings[ring]);
        }
        allocTimes.push_back(BenchOnceMs([&] {
            for (int ring = 0; ring < 2; ++ring) {
                ResizeLayer(blockRings[ring], cells);
                ResizeLayer(charaRings[ring], cells);
                ResizeLayer(itemRings[ring], cells);
            }
        }));
    }
    std::printf("%-34s %10.2f ms  (compare native and Wine: Wine <= 3x native)  %s\n", "undo rings of 512 x 512, depth 1",
                BenchMedian(allocTimes), BenchLoadText().c_str());
}

void DatabaseMeasures()
{
    cEdDatabase db;
    FillDatabases(db);
    std::vector<std::string> names;
    for (int i = 0; i < kDatabaseCount; ++i)
        names.push_back(DatabasePath(i));
    DatabasePaths paths{};
    for (int i = 0; i < kDatabaseCount; ++i)
        paths[static_cast<std::size_t>(i)] = names[static_cast<std::size_t>(i)].c_str();

    if (!db.SaveDatabases(paths))
        Fail("database save");
    std::vector<std::vector<char>> files;
    uint64_t total = 0;
    for (const std::string& name : names) {
        files.push_back(ReadWhole(name.c_str()));
        total += files.back().size();
    }
    const auto writeRaw = [&] {
        for (std::size_t i = 0; i < files.size(); ++i)
            WriteWhole(("bench_raw" + std::to_string(i)).c_str(), files[i]);
    };
    writeRaw();
    // Reads before writes: the pages the timed writes leave are flushed to the disk while later
    // runs go on. A plain read and a load are taken in turn, so that both see the same machine and
    // neither finds its own files' bytes still in the processor's caches from the run before.
    const auto readRaw = [&] {
        for (std::size_t i = 0; i < files.size(); ++i)
            ReadWhole(("bench_raw" + std::to_string(i)).c_str());
    };
    cEdDatabase loaded;
    const auto load = [&] {
        if (!loaded.LoadDatabases(paths))
            Fail("database load");
    };
    std::vector<double> readTimes, loadTimes;
    for (int run = 0; run < kDatabaseRuns; ++run) {
        readTimes.push_back(BenchOnceMs(readRaw));
        loadTimes.push_back(BenchOnceMs(load));
    }
    const double readMs = BenchMedian(readTimes);
    const double loadMs = BenchMedian(loadTimes);
    const double saveMs = BenchMedianMs(
        [&] {
            if (!db.SaveDatabases(paths))
                Fail("database save");
        },
        kDatabaseRuns);
    const double writeMs = BenchMedianMs(writeRaw, kDatabaseRuns);
    std::printf("ten databases at %d entries: %.2f MB on disk\n", kDatabaseEntries, static_cast<double>(total) / 1e6);
    Report("databases save", saveMs, "raw write", writeMs, 3);
    Report("databases load", loadMs, "raw read", readMs, 3);
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::remove(names[i].c_str());
        std::remove(("bench_raw" + std::to_string(i)).c_str());
    }
}

void PutBE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// A format-1 file of `tracks` tracks whose events are `events` (delta, note) pairs dealt round.
std::vector<uint8_t> MidiFile(int tracks, int notes)
{
    std::vector<std::vector<uint8_t>> bodies(static_cast<std::size_t>(tracks));
    for (int note = 0; note < notes; ++note) {
        std::vector<uint8_t>& body = bodies[static_cast<std::size_t>(note % tracks)];
        body.insert(body.end(), {note % tracks == 0 ? uint8_t(1) : uint8_t(0), 0x90, uint8_t(note % 128), 0x40});
    }
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    PutBE(file, static_cast<uint32_t>(tracks), 2);
    PutBE(file, 480, 2);
    for (std::vector<uint8_t>& body : bodies) {
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        PutBE(file, static_cast<uint32_t>(body.size()), 4);
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

void MidiMeasures()
{
    const std::vector<uint8_t> many = MidiFile(kMidiTracks, kMidiTracks);
    const std::vector<uint8_t> one = MidiFile(1, kMidiTracks);
    cMidiData midi;
    const double manyMs = BenchMedianMs([&] {
        if (!midi.Parse(many.data(), many.size()))
            Fail("MIDI of many tracks");
    });
    const double oneMs = BenchMedianMs([&] {
        if (!midi.Parse(one.data(), one.size()))
            Fail("MIDI of one track");
    });
    Report("MIDI of 65,535 one-note tracks", manyMs, "one track", oneMs, 3);
}

} // namespace

// bench_records [case [grid]]: every case, or the one named (databases, empty, midi, undo, stage).
int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    if (argc > 2)
        g_nGrid = std::max(16, std::atoi(argv[2]));
    SetDataVersion(kDataVersion, 0);
    cEdPrjOption options;
    SetProjectOptions(&options);
    cEdPalette common;
    SetPaletteLists(INHERIT_COMMON, common.PaletteListsOf());

    const std::pair<const char*, void (*)()> cases[] = {
        {"databases", DatabaseMeasures}, {"empty", EmptyGridMeasures}, {"midi", MidiMeasures},
        {"undo", UndoRingMeasures},      {"stage", StageMeasures},
    };
    for (const auto& measure : cases)
        if (only.empty() || only == measure.first)
            measure.second();

    SetPaletteLists(INHERIT_COMMON, {});
    SetProjectOptions(nullptr);
    return g_nFailures == 0 ? 0 : 1;
}
