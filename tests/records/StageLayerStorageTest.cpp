// Where a loaded stage's cells keep their lists: chunks that the layer read cuts them from. The
// lists outlive the stage that read them, wherever they are freed, a damaged or repeated load
// leaves no chunk behind, and every chunk goes back once the lists in it are gone.
#include "base/ListStorage.h"
#include "records/EdFlow.h"
#include "records/RecordForm.h"
#include "records/RecordListEquals.h"

#include "tests/records/StageFixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

struct FormFixture : StageFixture {
    ~FormFixture() { SetRecordForm(RecordForm::Editor); }
};

cEdCommand CommandWith(uint8_t kind, int32_t param)
{
    cEdCommand command;
    command.m_cKind = kind;
    command.m_bSkipOffscreen = 0;
    command.m_vParams.assign(3, param);
    command.NewMove();
    return command;
}

// A 12 × 9 editor stage, every cell of every layer occupied, each character with two flows of
// commands and each item with commands: lists in every cell.
Bytes FullStageFile()
{
    SetRecordForm(RecordForm::Editor);
    cEdStage stage;
    REQUIRE(stage.SetSize(12, 9, 0, 0));
    for (int y = 0; y < stage.m_nHeight; ++y)
        for (int x = 0; x < stage.m_nWidth; ++x) {
            const size_t cell = static_cast<size_t>(stage.CellIndex(x, y));
            stage.m_vBlockLayer[cell].m_sGraphic = static_cast<int16_t>(1 + x);
            stage.m_vBlockLayer[cell].m_vConds.resize(1);
            cEdChara chara = CharaWith(static_cast<int16_t>(1 + y), 1);
            chara.m_cActMode = 1;
            for (int f = 0; f < 2; ++f) {
                cEdFlow flow;
                flow.m_cId = static_cast<uint8_t>(1 + f);
                flow.m_vConds.resize(1);
                flow.m_vCommands.push_back(CommandWith(2, x * 100 + y * 10 + f));
                flow.m_vCommands.push_back(CommandWith(3, -x));
                chara.m_vFlows.push_back(flow);
            }
            stage.m_vCharaLayer[cell] = chara;
            stage.m_vItemLayer[cell].m_sGraphic = 1;
            stage.m_vItemLayer[cell].m_vCommands.push_back(CommandWith(4, y));
        }
    return SavedFile(stage, "full.stg4_668");
}

// The lists of the last character and item placed, as copies share them.
struct KeptLists {
    cSharedVector<cEdFlow> flows;
    cSharedVector<cEdCommand> commands;
};

template <typename T>
const T& LastPlaced(const cCheckedVector<T>& layer)
{
    auto placed = layer.end();
    while (placed != layer.begin() && (placed - 1)->m_sGraphic == 0)
        --placed;
    REQUIRE(placed != layer.begin());
    return *(placed - 1);
}

KeptLists ListsOfLastCells(const cEdStage& stage)
{
    return {LastPlaced(stage.m_vCharaLayer).m_vFlows, LastPlaced(stage.m_vItemLayer).m_vCommands};
}

} // namespace

TEST_CASE_FIXTURE(FormFixture, "lists read from a stage outlive it, and its chunks go back with them")
{
    const Bytes file = FullStageFile();
    cEdStage reference;
    REQUIRE(reference.Load("full.stg4_668"));
    KeptLists expected = ListsOfLastCells(reference);
    REQUIRE(expected.flows.size() == 2);
    REQUIRE(expected.commands.size() == 1);

    struct Case {
        const char* what;
        RecordForm form;
        bool otherThread;
    };
    const Case cases[] = {
        {"editor's form, freed here", RecordForm::Editor, false},
        {"editor's form, freed on another thread", RecordForm::Editor, true},
        {"game's form, freed here", RecordForm::Game, false},
        {"game's form, freed on another thread", RecordForm::Game, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        SetRecordForm(c.form);
        const std::size_t before = cListArena::LiveChunks();
        auto stage = std::make_unique<cEdStage>();
        REQUIRE(stage->Load("full.stg4_668"));
        CHECK(cListArena::LiveChunks() > before);
        auto kept = std::make_unique<KeptLists>(ListsOfLastCells(*stage));
        stage.reset();
        // The chunk holding the kept lists stays; their elements are whole.
        CHECK(cListArena::LiveChunks() > before);
        KeptLists copy = *kept;
        CHECK(VectorsEqual(copy.flows.Edit(), expected.flows.Edit()));
        CHECK(VectorsEqual(copy.commands.Edit(), expected.commands.Edit()));
        copy = KeptLists();
        if (c.otherThread)
            std::thread([&kept] { kept.reset(); }).join();
        else
            kept.reset();
        CHECK(cListArena::LiveChunks() == before);
    }
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(FormFixture, "damaged and repeated loads leave no chunk behind")
{
    const Bytes file = FullStageFile();
    for (RecordForm form : {RecordForm::Editor, RecordForm::Game}) {
        const bool game = form == RecordForm::Game;
        CAPTURE(game);
        SetRecordForm(form);
        const std::size_t before = cListArena::LiveChunks();
        std::size_t oneLoad = 0;
        {
            cEdStage stage;
            REQUIRE(stage.Load("full.stg4_668"));
            oneLoad = cListArena::LiveChunks() - before;
            // A second load into the same stage replaces the lists of the first and their chunks.
            REQUIRE(stage.Load("full.stg4_668"));
            CHECK(cListArena::LiveChunks() - before == oneLoad);
        }
        CHECK(cListArena::LiveChunks() == before);
        // Cut inside each layer and inside the lists of a cell: refused, and the lists read
        // before the cut go with the stage.
        for (size_t cut : {file.size() / 5, file.size() / 2, file.size() * 4 / 5, file.size() - 9}) {
            CAPTURE(cut);
            WriteFileBytes("cut.stg4_668", Bytes(file.begin(), file.begin() + static_cast<long>(cut)));
            {
                cEdStage stage;
                CHECK(stage.Load("cut.stg4_668") == 0);
            }
            CHECK(cListArena::LiveChunks() == before);
        }
    }
}

namespace {

// A stage of the given size with a single character in its last cell and nothing else placed.
Bytes SparseStageFile(int width, int height, const char* path)
{
    SetRecordForm(RecordForm::Editor);
    cEdStage stage;
    REQUIRE(stage.SetSize(width, height, 0, 0));
    stage.PlaceChara(width - 1, height - 1, CharaWith(7, 1));
    return SavedFile(stage, path);
}

template <typename T>
bool LayersEqual(cCheckedVector<T>& a, cCheckedVector<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (NotEquals(a[i], b[i]))
            return false;
    return true;
}

} // namespace

TEST_CASE_FIXTURE(FormFixture, "a stage read over a full one keeps nothing of it, whether its layers' storage stays or not")
{
    const Bytes full = FullStageFile();
    struct Case {
        const char* what;
        int width;
        int height;
        bool storageStays;
    };
    const Case cases[] = {
        {"the same size", 12, 9, true},
        {"one row fewer", 12, 8, true},
        {"less than half the cells", 5, 4, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const Bytes sparse = SparseStageFile(c.width, c.height, "sparse.stg4_668");
        cEdStage fresh;
        REQUIRE(fresh.Load("sparse.stg4_668"));
        cEdStage stage;
        REQUIRE(stage.Load("full.stg4_668"));
        const cEdChara* charas = stage.m_vCharaLayer.data();
        const std::size_t room = stage.m_vCharaLayer.capacity();
        REQUIRE(stage.Load("sparse.stg4_668"));
        // Storage that stays keeps its place and its room; new storage has room for the new grid
        // alone. Its place does not tell: the heap may hand back the block just freed.
        if (c.storageStays) {
            CHECK(stage.m_vCharaLayer.data() == charas);
            CHECK(stage.m_vCharaLayer.capacity() == room);
        } else {
            CHECK(stage.m_vCharaLayer.capacity() == stage.m_vCharaLayer.size());
            CHECK(stage.m_vCharaLayer.capacity() != room);
        }
        CHECK(stage.m_nWidth == c.width);
        CHECK(stage.m_nHeightDots == c.height * kStageCellDots);
        CHECK(LayersEqual(stage.m_vBlockLayer, fresh.m_vBlockLayer));
        CHECK(LayersEqual(stage.m_vCharaLayer, fresh.m_vCharaLayer));
        CHECK(LayersEqual(stage.m_vItemLayer, fresh.m_vItemLayer));
        CHECK(SavedFile(stage, "again.stg4_668") == sparse);
    }
    CHECK(NothingReported());
}

namespace {

constexpr int16_t kLeanCommandTime = 0x1234;

// A 12 × 9 stage whose lists are all shorter than FullStageFile's: characters in cells A (3, 1)
// and B (5, 2), each with one flow of one command without a movement; an item in A without
// commands; a block in B without conditions.
cEdStage LeanStage()
{
    SetRecordForm(RecordForm::Editor);
    cEdStage stage;
    REQUIRE(stage.SetSize(12, 9, 0, 0));
    for (const auto& [x, y] : {std::pair<int, int>{3, 1}, std::pair<int, int>{5, 2}}) {
        cEdChara chara = CharaWith(static_cast<int16_t>(20 + x), 1);
        cEdFlow flow;
        flow.m_cId = 3;
        cEdCommand command;
        command.m_cKind = 9;
        command.m_sTime = kLeanCommandTime;
        flow.m_vCommands.push_back(command);
        chara.m_vFlows.push_back(flow);
        stage.PlaceChara(x, y, chara);
    }
    stage.m_vItemLayer[static_cast<size_t>(stage.CellIndex(3, 1))].m_sGraphic = 2;
    stage.m_vBlockLayer[static_cast<size_t>(stage.CellIndex(5, 2))].m_sGraphic = 3;
    return stage;
}

constexpr uint32_t kCellA = (1 << 4) + 3;
constexpr uint32_t kCellB = (2 << 4) + 5;

template <typename T>
uint32_t ValueCount()
{
    T probe;
    return static_cast<uint32_t>(probe.ValueSlots().size());
}

template <typename T>
size_t LastValueBytes(size_t last)
{
    T probe;
    const auto slots = probe.ValueSlots();
    size_t bytes = 0;
    for (size_t i = slots.size() - last; i < slots.size(); ++i)
        bytes += static_cast<size_t>(slots[i].count * slots[i].size);
    return bytes;
}

void PutU32At(Bytes& bytes, size_t offset, uint32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

// Where character B's body starts: its cell index, then its value count.
size_t CharaBodyB(const Bytes& file)
{
    for (size_t at = 0; at + 8 <= file.size(); ++at)
        if (U32At(file, at) == kCellB && U32At(file, at + 4) == ValueCount<cEdChara>())
            return at + 4;
    FAIL("no body of character B");
    return 0;
}

// Where the command body of character B's flow starts (the last command of the file).
size_t CommandBodyB(const Bytes& file)
{
    for (size_t at = file.size() - 8; at > 0; --at) {
        int16_t time = 0;
        std::memcpy(&time, file.data() + at + 6, sizeof time);
        if (U32At(file, at) == ValueCount<cEdCommand>() && time == kLeanCommandTime)
            return at;
    }
    FAIL("no command body");
    return 0;
}

// The body at `body` claiming its last `fewer` values fewer, and without their bytes.
template <typename T>
Bytes WithFewerValues(Bytes file, size_t body, size_t fewer)
{
    const size_t end = body + 4 + LastValueBytes<T>(ValueCount<T>());
    PutU32At(file, body, ValueCount<T>() - static_cast<uint32_t>(fewer));
    file.erase(file.begin() + static_cast<long>(end - LastValueBytes<T>(fewer)), file.begin() + static_cast<long>(end));
    return file;
}

// Every member of two cells, empty ones included (the records' own Equals passes any two
// empty cells), their lists element by element.
bool SameHeader(cSerialRecord& a, cSerialRecord& b) { return Equals(a, b) != 0; }

bool SameCell(cEdBlock& a, cEdBlock& b)
{
    return SameHeader(a, b) && a.m_sPosX == b.m_sPosX && a.m_sPosY == b.m_sPosY && a.m_bbInherit == b.m_bbInherit &&
           RecordListEquals(a.m_vConds, b.m_vConds);
}

bool SameCell(cEdChara& a, cEdChara& b)
{
    return SameHeader(a, b) && a.m_sPosX == b.m_sPosX && a.m_sPosY == b.m_sPosY && a.m_nHeldItem == b.m_nHeldItem &&
           a.m_bbInherit == b.m_bbInherit && RecordListEquals(a.m_vConds, b.m_vConds) &&
           RecordListEquals(a.m_vFlows, b.m_vFlows);
}

bool SameCell(cEdItem& a, cEdItem& b)
{
    return SameHeader(a, b) && a.m_sPosX == b.m_sPosX && a.m_sPosY == b.m_sPosY && a.m_bbInherit == b.m_bbInherit &&
           RecordListEquals(a.m_vConds, b.m_vConds) && RecordListEquals(a.m_vCommands, b.m_vCommands);
}

template <typename T>
void CheckCellsEqual(cCheckedVector<T>& a, cCheckedVector<T>& b)
{
    REQUIRE(a.size() == b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        CAPTURE(i);
        CHECK(SameCell(a[i], b[i]));
    }
}

} // namespace

// The layers of the stage replaced are read over in place: what a cell of the new file does not
// give must come from the default record, never from the cell it replaces.
TEST_CASE_FIXTURE(FormFixture, "a stage read over a full one gives what a fresh read gives, whatever its bodies")
{
    const Bytes full = FullStageFile();
    cEdStage lean = LeanStage();
    const Bytes current = SavedFile(lean, "lean.stg4_668");
    SetDataVersion(150, 0);
    const Bytes older = SavedFile(lean, "old.dat");
    SetDataVersion(668, 0);
    lean.RegisterFields(668);
    Bytes outOfOrder = current;
    PutU32At(outOfOrder, CharaBodyB(current) - 4, 1);
    Bytes twice = current;
    PutU32At(twice, CharaBodyB(current) - 4, kCellA);
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"shorter lists, no movements", current},
        {"an older version", older},
        {"a character claiming its last value fewer", WithFewerValues<cEdChara>(current, CharaBodyB(current), 1)},
        {"a command in a flow read over claiming its last two values fewer",
         WithFewerValues<cEdCommand>(current, CommandBodyB(current), 2)},
        {"a character cell before the one read before it", outOfOrder},
        {"a character cell given twice", twice},
        {"a file cut inside the character layer", Bytes(current.begin(), current.begin() + static_cast<long>(CharaBodyB(current) + 20))},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        WriteFileBytes("case.stg4_668", c.file);
        cEdStage fresh;
        const int freshRead = fresh.Load("case.stg4_668");
        cEdStage stage;
        REQUIRE(stage.Load("full.stg4_668"));
        REQUIRE(stage.m_vCharaLayer[kCellB].m_cActMode == 1);
        CHECK(stage.Load("case.stg4_668") == freshRead);
        CheckCellsEqual(stage.m_vBlockLayer, fresh.m_vBlockLayer);
        CheckCellsEqual(stage.m_vCharaLayer, fresh.m_vCharaLayer);
        CheckCellsEqual(stage.m_vItemLayer, fresh.m_vItemLayer);
    }
}
