// Replays in the play frame: the recording of the frame's input, its playback in game mode 4 with
// the restart at its end, the F1 / F2 keys, and a scripted run with the stage's own shot and block
// toggle commands recorded, saved, loaded and played back with the same state in every frame,
// across the hero's death and the retry, without drawing and on each back end of the display, where
// the back buffer shows the sheets' own dots.
#include "game/flow/CharaList.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/MoveCommands.h"
#include "game/flow/ShotObject.h"
#include "game/platform/Bitmaps.h"
#include "game/records/GameGlobals.h"
#include "game/records/GameRecordForm.h"
#include "game/records/ReplayFile.h"
#include "base/ReportLog.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageReplay.h"
#include "records/CommandNames.h"
#include "records/EdKeyCond.h"
#include "records/EdMove.h"
#include "records/EdShot.h"
#include "records/FlowNames.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/game/stage/LoadedStageFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kReplayPath = "user_data\\rpl4\\Field_00.rpl4_668";
constexpr int kToggledBlock = 1;  // the stage palette's entry that the shooter toggles

// A character that fires at the hero and toggles a solid block above itself, in turn, with the
// stage's own shot and block summon commands; each volley's angle is drawn from the stage's
// random generator.
cEdChara Shooter()
{
    cEdChara entry = FixtureChara(1, 1);
    cEdCommand fire = MakeCommand(CMD_SHOT, 3);
    cEdShot& shot = fire.NewShot();
    shot.m_sGraphic = 1;
    shot.m_sSpeed = 20;
    shot.m_sSpread = 20;
    shot.m_nPower = 5;
    cEdCommand toggle = MakeCommand(CMD_SUMMON_BLOCK, 3);
    cEdShot& summon = toggle.NewShot();
    summon.m_cBlockSummonMode = 2;
    summon.m_cSummonPalette = 1;
    summon.m_sSummonIndex = kToggledBlock;
    summon.m_cDirection = 6;  // 上
    entry.m_vFlows.push_back(MakeFlow(TRIGGER_ALWAYS, {fire, toggle}));
    return entry;
}

// The field: ground on rows 6 and 7 with a pit at columns 11 and 12; the hero on column 1, items
// on its way at (3, 5) and (7, 4), the shooter on column 18.
const std::vector<std::string> kField = {
    "......................", "......................", "......................", "......................",
    ".......I..............", ".P.I..............E...", "###########..#########", "###########..#########"};

// Fills the load buffer as a loaded stage file (only the placed cells) and g_Stage with its settings.
void LoadField()
{
    cEdStage& stage = FillLoadBuffer(kField, 2, [](char cell) { return cell == 'P' ? WalkingHero() : Shooter(); });
    cEdBlock solid;
    solid.m_sGraphic = 1;
    solid.m_cBlockType = 1;
    solid.m_cInvalidForce = 255;
    stage.m_vBlockPalette.resize(kToggledBlock + 1);
    stage.m_vBlockPalette.At(kToggledBlock) = solid;
    CalcPitch(stage.m_nWidth, stage.m_nPitch, stage.m_nPitchShift);
    stage.m_bShowStageX = stage.m_bShowReady = 0;
    stage.m_nHeroWalkBlockW = 20, stage.m_nHeroWalkBlockH = 28, stage.m_nHeroWalkBlockPos = 1;
    g_Stage.CopySettings(stage, 1);
}

// The state of a play frame: the state index, the hero and every character (position, speed,
// HP, dead flag), every shot, the items left, the cells toggled, score and play time.
std::string Digest(const StageScene& scene)
{
    std::ostringstream line;
    line.precision(17);
    line << scene.m_nState;
    const auto object = [&line](const cCharaBase& c) {
        line << " | " << c.m_dX << ',' << c.m_dY << ' ' << c.m_dVX << ',' << c.m_dVY << " hp" << c.m_nHp << " d"
             << c.m_bDead;
    };
    object(Player[0]);
    for (const cCharaObject& chara : g_Charas)
        object(chara);
    line << " | shots";
    for (const cShotObject& shot : scene.m_Shots)
        line << ' ' << shot.m_dX << ',' << shot.m_dY;
    line << " | items " << g_Items.size() << " | toggled " << scene.m_ToggledCells.size() << " | score "
         << g_PlayState.m_nScore << " | time " << scene.m_nPlayTime;
    return line.str();
}

// The input of the script: → held, button 1 from frame 60 to 79 of every attempt.
std::pair<uint16_t, uint16_t> Script(int frame)
{
    return {kDirRight, static_cast<uint16_t>(frame >= 60 && frame < 80 ? 1 : 0)};
}

// Every attempt's digests: one per play frame, the attempt ending when the stage starts again
// (a frame that restarts the stage leaves no digest of its own); the last one is under way.
using Attempts = std::vector<std::vector<std::string>>;

// Where two runs part: the attempt, the frame and both digests; empty when they are the same.
std::string FirstDifference(const Attempts& a, const Attempts& b)
{
    for (size_t n = 0; n < a.size() && n < b.size(); ++n) {
        for (size_t f = 0; f < a[n].size() && f < b[n].size(); ++f)
            if (a[n][f] != b[n][f])
                return "attempt " + std::to_string(n) + " frame " + std::to_string(f) + ":\n  " + a[n][f] + "\n  " +
                       b[n][f];
        if (a[n].size() != b[n].size())
            return "attempt " + std::to_string(n) + " has " + std::to_string(a[n].size()) + " and " +
                   std::to_string(b[n].size()) + " frames";
    }
    return a.size() == b.size() ? "" : std::to_string(a.size()) + " and " + std::to_string(b.size()) + " attempts";
}

// Runs the scene in its states until `count` attempts have ended (or `frames` frames), the
// script's keys read in each play frame as the scene manager reads the devices.
Attempts Play(StageScene& scene, int frames, int count, bool scripted)
{
    Attempts attempts(1);
    int attemptFrame = 0;
    for (int n = 0; n < frames && static_cast<int>(attempts.size()) <= count; ++n) {
        if (scene.m_nState == 1) {
            scene.StateReady();
            continue;
        }
        if (scene.m_nState != 2)
            break;
        if (scripted) {
            const auto keys = Script(attemptFrame);
            g_Input.At(0).m_wDir = keys.first;
            g_Input.At(0).m_wButton = keys.second;
        }
        scene.StatePlay();
        ++attemptFrame;
        if (scene.m_nFrameCount != 0)
            attempts.back().push_back(Digest(scene));
        if (scene.m_nState == 1 && !attempts.back().empty()) {
            attempts.emplace_back();
            attemptFrame = 0;
        }
    }
    return attempts;
}

// The colour of a dot of the sheets below: each 32-dot cell of a sheet its own plain colour.
uint32_t SheetColour(int entry, int x, int y)
{
    return static_cast<uint32_t>(entry << 16 | (x / 32) << 12 | (y / 32) << 4 | 0x80);
}

// The block and item sheets in the game's image table, each cell a plain colour, so that the
// device sink draws the field's blocks and items; released when this ends. A stage scene releases
// the stage's pictures when it ends, so each new scene has them loaded again.
class cFieldPictures {
public:
    cFieldPictures() = default;
    ~cFieldPictures() { Release(); }
    cFieldPictures(const cFieldPictures&) = delete;
    cFieldPictures& operator=(const cFieldPictures&) = delete;

    void Load()
    {
        Release();
        for (int entry : {IMG_BLOCK, IMG_ITEM}) {
            WriteBmp24("sheet.bmp", 128, 480, [entry](int x, int y) { return SheetColour(entry, x, y); });
            REQUIRE(DDCreateSurfaceFromFile(&g_Surfaces[entry], "sheet.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        }
    }

private:
    static void Release()
    {
        DDReleaseSurface(&g_Surfaces[IMG_BLOCK]);
        DDReleaseSurface(&g_Surfaces[IMG_ITEM]);
    }
};

// A device sink that counts the copies taken from the sheets above and keeps those of the last
// frame that went to the back buffer.
class cSheetCountingSink : public cDeviceDrawSink {
public:
    struct Copy {
        int entry, x, y, w, h, sx, sy;
    };

    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags) override
    {
        Count(dst, src, {0, x, y, w, h, sx, sy});
        cDeviceDrawSink::Blt(dst, x, y, w, h, src, sx, sy, flags);
    }
    void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int flags) override
    {
        Count(dst, src, {0, x, y, w, h, sx, sy});
        cDeviceDrawSink::BltEx(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
    }
    int m_nSheetCopies = 0;
    std::vector<Copy> m_FrameCopies;  // cleared by the test before the frame it looks at

private:
    void Count(const DDSURFACEDATA* dst, const DDSURFACEDATA* src, Copy copy)
    {
        for (int entry : {IMG_BLOCK, IMG_ITEM}) {
            if (src != &g_Surfaces[entry])
                continue;
            ++m_nSheetCopies;
            copy.entry = entry;
            if (dst == &BackBuffer)
                m_FrameCopies.push_back(copy);
        }
    }
};

// The cells of the field's blocks and items on the first screen (its 20 leftmost columns).
int PlacedCellsInView()
{
    int cells = 0;
    for (const std::string& row : kField)
        for (size_t column = 0; column < row.size() && column < 20; ++column)
            cells += row[column] == '#' || row[column] == 'I';
    return cells;
}

// Every dot of the back buffer (32-bit) where the frame copied a sheet cell shows that cell's
// colour; the first dot that does not is described.
std::string FirstWrongDot(const std::vector<cSheetCountingSink::Copy>& copies)
{
    cSurfaceLock lock;
    if (!lock.Lock(&BackBuffer, g_DD.nBpp) || lock.m_nBytes != 4)
        return "the back buffer cannot be read as 32-bit dots";
    for (const cSheetCountingSink::Copy& c : copies)
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                const int x = c.x + i, y = c.y + j;
                if (x < 0 || y < 0 || x >= 640 || y >= 480)
                    continue;
                const BYTE* dot = lock.PixelAt(x, y);
                const uint32_t seen = static_cast<uint32_t>(dot[0] | dot[1] << 8 | dot[2] << 16);
                const uint32_t want = SheetColour(c.entry, c.sx + i, c.sy + j);
                if (seen != want)
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") of sheet " +
                           std::to_string(c.entry) + ": " + std::to_string(seen) + " instead of " +
                           std::to_string(want);
            }
    return "";
}

// The globals a replay run sets, a working folder and the recorded requests; everything is put
// back after.
struct cReplayWorld {
    TempDir dir;
    cRequestRecorder requests;
    cFakeKeys keys;
    cEdSystem savedSystem = g_System;
    cPlayState savedPlay = g_PlayState;
    int32_t savedMode = g_nGameMode, savedRule = g_nRuleMode, savedTest = g_bTestPlay;
    StageScene* scene = nullptr;
    std::function<void()> sceneSetUp;  // run before each new scene is set up

    cReplayWorld()
    {
        std::filesystem::create_directories("user_data/rpl4");
        EnterGameRecordForm();
        g_System.m_bReplayKeys = 1;
        g_nRuleMode = kModeFree;
        g_bTestPlay = 0;
        g_PlayState.Reset();
        g_PlayState.m_nLives = g_PlayState.m_nStartLives = cPlayState::kInfiniteLives;
        g_Replay.Clear();
        g_PrevReplay.Clear();
    }
    ~cReplayWorld()
    {
        EndScene();
        g_System = savedSystem;
        g_PlayState = savedPlay;
        g_nGameMode = savedMode;
        g_nRuleMode = savedRule;
        g_bTestPlay = savedTest;
        g_Replay.Clear();
        g_PrevReplay.Clear();
        g_Input.At(0).ResetHistory();
    }
    // A new stage scene in `mode` entered as the scene manager enters it: set up and playing.
    StageScene& StartScene(int mode, int seed)
    {
        EndScene();
        if (sceneSetUp)
            sceneSetUp();
        g_nGameMode = mode;
        scene = new StageScene;
        g_pStageScene = scene;
        scene->m_nRandomSeed = seed;
        g_Input.At(0).ResetHistory();
        REQUIRE(scene->SetStage(0, 1) == 1);
        scene->m_nState = 2;
        return *scene;
    }
    void EndScene()
    {
        if (!scene)
            return;
        EndStageScene(scene);
        scene = nullptr;
    }
};

// The recording of the first attempt after the retry began: the set-up that starts an attempt
// moves the recording to g_PrevReplay; until it does, it stays in g_Replay.
cReplay FirstAttemptRecording()
{
    return g_PrevReplay.m_DirStates.empty() ? g_Replay : g_PrevReplay;
}

// Records the script in game mode 3 for `frames` frames; the replay of the first attempt is saved.
Attempts RecordScript(cReplayWorld& world, int frames)
{
    LoadField();
    g_Replay.m_nSeed = 777;
    StageScene& scene = world.StartScene(kGameStageFile, 777);
    const Attempts attempts = Play(scene, frames, 1, true);
    cReplay recording = FirstAttemptRecording();
    REQUIRE(SaveReplayFile(recording, kReplayPath, g_StageLoadBuffer, g_Stage, g_StageStartPlayState));
    return attempts;
}

// Loads the saved replay as the title's replay choice does and plays it in game mode 4.
Attempts PlayBack(cReplayWorld& world, int frames, const std::function<void()>& edit = {})
{
    REQUIRE(LoadReplayFile(g_Replay, kReplayPath, g_StageLoadBuffer, g_Stage, g_PlayState));
    g_StageLoadBuffer.m_strPath = kReplayPath;
    if (edit)
        edit();
    StageScene& scene = world.StartScene(kGameReplay, g_Replay.m_nSeed);
    return Play(scene, frames, 2, false);
}

bool AnyLine(const std::vector<std::string>& lines, const std::string& part, bool with = true)
{
    for (const std::string& line : lines)
        if ((line.find(part) != std::string::npos) == with)
            return true;
    return false;
}

} // namespace

TEST_CASE("recording: a held input is one run, alternating input one entry per frame; nothing with the keys off")
{
    cReplayWorld world;
    g_nGameMode = kGameStageFile;
    cInput input;
    for (int frame = 0; frame < 600; ++frame) {
        input.m_wDir = kDirRight;
        input.m_wButton = static_cast<uint16_t>(frame % 2);
        RecordFrameInput(input);
    }
    CHECK(g_Replay.m_DirStates.size() == 1);
    CHECK(g_Replay.m_DirRuns.At(0) == 600);
    CHECK(g_Replay.m_ButtonStates.size() == 600);
    CHECK(g_Replay.m_ButtonRuns.At(599) == 1);

    g_Replay.Clear();
    g_System.m_bReplayKeys = 0;
    RecordFrameInput(input);
    g_System.m_bReplayKeys = 1;
    g_nGameMode = kGameReplay;
    RecordFrameInput(input);
    CHECK(g_Replay.m_DirStates.empty());
}

TEST_CASE("playback: the frame takes the recorded input with its direction number; at the end the stage starts again")
{
    cReplayWorld world;
    LoadField();
    for (int frame = 0; frame < 3; ++frame)
        g_Replay.RecordReplayInput(kDirRight | kDirDown, static_cast<uint16_t>(frame == 2 ? 1 : 0));
    StageScene& scene = world.StartScene(kGameReplay, 5);
    cInput& input = g_Input.At(0);
    for (int frame = 0; frame < 3; ++frame) {
        input.m_wDir = kDirLeft;  // live keys are never taken
        scene.StatePlay();
        CHECK(input.m_wDir == (kDirRight | kDirDown));
        CHECK(input.m_nDirNum == 9);
        CHECK(input.m_wButton == (frame == 2 ? 1 : 0));
        CHECK(scene.m_nState == 2);
    }
    CHECK(g_Replay.m_DirStates.size() == 1);  // nothing recorded during playback
    cDrawLog log;
    scene.StatePlay();
    CHECK(scene.m_nState == 1);
    CHECK(scene.m_nFrameCount == 0);
    CHECK(log.Lines().empty());
    CHECK(g_Replay.m_nDirPos == 0);  // played again from its start
}

TEST_CASE("F1 / F2: a new press saves the current or previous attempt, one entry is enough; empty recordings, replays and the switch")
{
    cReplayWorld world;
    g_nGameMode = kGameStageFile;
    auto press = [&world](int key) {
        world.keys.Press(key);
        const int acted = HandleReplayKeys();
        world.keys.Release(key);
        HandleReplayKeys();
        return acted;
    };

    // Empty recordings: the error sound, once in 60 calls while presses repeat; no request.
    CHECK(press(VK_F1) == 0);
    CHECK(press(VK_F2) == 0);
    CHECK(world.requests.Sounds() == std::vector<int>{3});
    for (int n = 0; n < 60; ++n)
        HandleReplayKeys();
    CHECK(press(VK_F2) == 0);
    CHECK(world.requests.Sounds() == std::vector<int>{3, 3});

    world.requests.Clear();

    // An attempt whose direction never changed is one entry, and is saved.
    g_Replay.RecordReplayInput(kDirRight, 0);
    g_PrevReplay.RecordReplayInput(kDirLeft, 0);
    CHECK(press(VK_F1) == 1);
    CHECK(press(VK_F2) == 1);
    std::vector<std::pair<unsigned, uintptr_t>> saves;
    for (const SentRequest& sent : world.requests.All())
        if (sent.message == UM_SAVEREPLAY)
            saves.emplace_back(sent.message, sent.wParam);
    CHECK(saves == std::vector<std::pair<unsigned, uintptr_t>>{{UM_SAVEREPLAY, 0}, {UM_SAVEREPLAY, 1}});
    CHECK(world.requests.Sounds() == std::vector<int>{1, 1});

    // A held key saves once.
    world.requests.Clear();
    world.keys.Press(VK_F1);
    CHECK(HandleReplayKeys() == 1);
    CHECK(HandleReplayKeys() == 0);
    world.keys.Release(VK_F1);
    HandleReplayKeys();

    // In a replay, or with the System switch off, nothing happens.
    for (int replay : {1, 0}) {
        g_nGameMode = replay ? kGameReplay : kGameStageFile;
        g_System.m_bReplayKeys = replay ? 1 : 0;
        world.requests.Clear();
        CHECK(press(VK_F1) == 0);
        CHECK(world.requests.All().empty());
    }

    // The frame in which the save request was made ends there, without drawing.
    g_System.m_bReplayKeys = 1;
    LoadField();
    StageScene& scene = world.StartScene(kGameStageFile, 1);
    g_Replay.RecordReplayInput(kDirRight, 0);
    g_Replay.RecordReplayInput(0, 0);
    world.keys.Press(VK_F1);
    cDrawLog log;
    scene.StatePlay();
    CHECK(scene.m_nFrameCount == 0);
    CHECK(log.Lines().empty());
    world.keys.Release(VK_F1);
    HandleReplayKeys();
}

TEST_CASE("an attempt with the right key held throughout, one direction entry, is saved by F1 and plays back as played")
{
    cReplayWorld world;
    LoadField();
    StageScene& scene = world.StartScene(kGameStageFile, 777);
    const Attempts recorded = Play(scene, 40, 1, true);  // the script's buttons start at frame 60
    REQUIRE(recorded.size() == 1);
    REQUIRE(recorded[0].size() > 20);
    REQUIRE(g_Replay.m_DirStates.size() == 1);

    world.requests.Clear();
    world.keys.Press(VK_F1);
    CHECK(HandleReplayKeys() == 1);
    world.keys.Release(VK_F1);
    HandleReplayKeys();
    std::vector<uintptr_t> saves;
    for (const SentRequest& sent : world.requests.All())
        if (sent.message == UM_SAVEREPLAY)
            saves.push_back(sent.wParam);
    CHECK(saves == std::vector<uintptr_t>{0});
    CHECK(world.requests.Sounds() == std::vector<int>{1});

    // The main window's answer to the request: the recording with the play state of its start.
    REQUIRE(SaveReplayFile(g_Replay, kReplayPath, g_StageLoadBuffer, g_Stage, g_StageStartPlayState));
    const Attempts played = PlayBack(world, 400);
    REQUIRE(played.size() >= 2);
    CHECK_MESSAGE(played[0] == recorded[0], FirstDifference({played[0]}, {recorded[0]}));
}

TEST_CASE("a scripted run recorded in mode 3, saved, loaded and played in mode 4 gives the same state every frame")
{
    cReplayWorld world;
    ReportLogInit("report.txt");
    const Attempts recorded = RecordScript(world, 3000);
    // The recorded attempt walks, jumps, picks items up, meets shots and toggled blocks, and the
    // hero dies; the stage is then played again.
    REQUIRE(recorded.size() == 2);
    const std::vector<std::string>& first = recorded[0];
    REQUIRE(first.size() > 100);
    CHECK(AnyLine(first, " d1 "));
    CHECK(AnyLine(first, "items 1 "));
    CHECK(AnyLine(first, "toggled 1 "));
    CHECK(AnyLine(first, "shots |", false));  // a frame with shots in flight

    const Attempts played = PlayBack(world, 3000);
    REQUIRE(played.size() == 3);
    CHECK(played[0] == first);
    // After the death the replay starts again from the stage start and plays the same frames.
    CHECK(played[1] == first);

    // The check can fail: one input changed gives another trace.
    const Attempts changed = PlayBack(world, 3000, [] { g_Replay.m_ButtonStates.At(0) ^= 1; });
    REQUIRE(!changed.empty());
    CHECK(changed[0] != first);
    CHECK(ReadTextFile("report.txt").find("err V[") == std::string::npos);
    ReportLogInit(nullptr);
}

TEST_CASE("on every back end the scripted run plays back as recorded, a replay gives the same frames as without drawing, and the back buffer shows the sheets")
{
    // The run without drawing and its replay file. A recording starts from a seed of the clock, so
    // the runs of the back ends meet on this one replay.
    Attempts headless;
    Bytes replayFile;
    {
        cReplayWorld world;
        headless = RecordScript(world, 3000);
        replayFile = ReadFileBytes(kReplayPath);
    }
    REQUIRE(headless.size() == 2);
    OnEachStartedBackEnd(DrawingBackEnds(), [&](TestBackEnd, DisplayTest& t) {
        cReplayWorld world;
        cFieldPictures pictures;
        world.sceneSetUp = [&pictures] { pictures.Load(); };
        cSheetCountingSink sink;
        SetDrawSink(&sink);
        const Attempts recorded = RecordScript(world, 3000);
        const Attempts played = PlayBack(world, 3000);
        WriteFileBytes(kReplayPath, replayFile);
        const Attempts replayed = PlayBack(world, 3000);
        // The replay's first frame once more, looked at on the back buffer: the field's cells
        // show the sheets' own dots.
        StageScene& scene = *world.scene;
        for (int n = 0; n < 600 && scene.m_nState == 1; ++n)
            scene.StateReady();
        REQUIRE(scene.m_nState == 2);
        sink.m_FrameCopies.clear();
        scene.StatePlay();
        CHECK(static_cast<int>(sink.m_FrameCopies.size()) >= PlacedCellsInView());
        const std::string wrongDot = FirstWrongDot(sink.m_FrameCopies);
        CHECK_MESSAGE(wrongDot.empty(), wrongDot);
        SetDrawSink(nullptr);
        REQUIRE(recorded.size() == 2);
        REQUIRE(played.size() == 3);
        CHECK_MESSAGE(played[0] == recorded[0], FirstDifference({played[0]}, {recorded[0]}));
        CHECK_MESSAGE(played[1] == recorded[0], FirstDifference({played[1]}, {recorded[0]}));
        REQUIRE(replayed.size() == 3);
        CHECK_MESSAGE(replayed[0] == headless[0], FirstDifference({replayed[0]}, {headless[0]}));
        CHECK_MESSAGE(replayed[1] == headless[0], FirstDifference({replayed[1]}, {headless[0]}));
        CHECK(sink.m_nSheetCopies > 3 * 500);  // the field drawn in every frame of the three runs
        CHECK(t.Log().find("err V[") == std::string::npos);
    });
}
