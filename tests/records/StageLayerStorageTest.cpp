// Where a loaded stage's cells keep their lists: chunks that the layer read cuts them from. The
// lists outlive the stage that read them, wherever they are freed, a damaged or repeated load
// leaves no chunk behind, and every chunk goes back once the lists in it are gone.
#include "base/ListStorage.h"
#include "records/EdFlow.h"
#include "records/RecordForm.h"

#include "tests/records/StageFixture.h"

#include <memory>
#include <thread>

namespace {

struct FormFixture : StageFixture {
    ~FormFixture() { SetRecordForm(RecordForm::Editor); }
};

cEdCommand CommandWith(uint8_t kind, int32_t param)
{
    cEdCommand command;
    command.m_cKind = kind;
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
        REQUIRE(stage.Load("sparse.stg4_668"));
        CHECK((stage.m_vCharaLayer.data() == charas) == c.storageStays);
        CHECK(stage.m_nWidth == c.width);
        CHECK(stage.m_nHeightDots == c.height * kStageCellDots);
        CHECK(LayersEqual(stage.m_vBlockLayer, fresh.m_vBlockLayer));
        CHECK(LayersEqual(stage.m_vCharaLayer, fresh.m_vCharaLayer));
        CHECK(LayersEqual(stage.m_vItemLayer, fresh.m_vItemLayer));
        CHECK(SavedFile(stage, "again.stg4_668") == sparse);
    }
    CHECK(NothingReported());
}
