// The presentation commands: where effects and pictures are placed, the effect and picture lists
// (sizes, erasing, replacing by id, a picture that cannot be loaded, one whose load the game's
// close stopped, the pauses), and the requests that reach the screen colour, the backgrounds, the
// sound and the music.
#include "tests/game/platform/DisplayFixture.h"

#include "game/flow/CommandTables.h"
#include "game/flow/PresentCommands.h"
#include "game/records/GameGlobals.h"
#include "records/EdCommand.h"
#include "tests/support/AnimeSteps.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::string> kPresentCommandsMap = {"..........", ".P.E......", "##########"};

cEdCommand Command(int kind, std::initializer_list<int> params)
{
    cEdCommand command = MakeCommand(kind, 0);
    command.m_vParams.assign(params);
    return command;
}

// エフェクトの実行: effect, position kind, cell, offset, scale, pause.
cEdCommand EffectCommand(int effect, int position, int scale, int pause)
{
    return Command(28, {effect, position, 0, 0, 0, 0, scale, pause});
}

// ピクチャーの表示 with its id switch and id, scale, display time (kind, tenths) and pause.
cEdCommand PictureCommand(int picture, int hasId, int id, int scale = 100, int timeKind = 1, int tenths = 10,
                          int pause = 0)
{
    return Command(31, {picture, 0, 0, 0, 0, 0, 1, scale, timeKind, tenths, pause, 0, hasId, id});
}

// Effect 1: 33 × 20 cells shown 0.2 s and 0.3 s.
void AddEffects()
{
    cEdEffect none, effect;
    effect.m_nWidth = 33;
    effect.m_nHeight = 20;
    effect.m_vFrames.resize(2);
    effect.m_vFrames[0].m_nTime = 2;
    effect.m_vFrames[1].m_nFrame = 1;
    effect.m_vFrames[1].m_nTime = 3;
    g_Database.m_vEffects.assign({none, effect});
}

// Pictures 1 ("wide.bmp", 40 × 20) and 2 (a file that is not there).
void AddPictures()
{
    WriteBmp24("wide.bmp", 40, 20, [](int, int) { return 0x336699u; });
    cEdPicture none, wide, missing;
    wide.m_strPath = "wide.bmp";
    missing.m_strPath = "missing.bmp";
    g_Database.m_vPictures.assign({none, wide, missing});
}

// The three picture lists run side by side.
void CheckPictureLists(size_t count)
{
    CHECK(g_pStageScene->m_Pictures.size() == count);
    CHECK(g_PictureSurfaces.size() == count);
    CHECK(g_PictureImages.size() == count);
}

std::vector<int> PictureIds()
{
    std::vector<int> ids;
    for (const cPictureObj& picture : g_pStageScene->m_Pictures)
        ids.push_back(picture.m_nId);
    return ids;
}

// The pause sequences that the real pause loop ran, each as it stood at its first frame. The loop
// reads the scripted keys (button 1 pressed every other frame) and presents each frame it goes on
// with; a run's last frame presents nothing, so a read with no present since the one before
// starts the next run.
struct PauseRecorder {
    PauseRecorder()
    {
        for (int frame = 0; frame < 400; ++frame)
            script.buttons.push_back(frame % 2);
        script.onRead = [this](int frame) {
            if (frame == 0 || script.presents == presentsAtLastRead)
                runs.push_back(g_pStageScene->m_PauseSeq);
            presentsAtLastRead = script.presents;
        };
    }

    cSubLoopScript script;
    std::vector<PauseSequence> runs;
    int presentsAtLastRead = 0;
};

std::vector<PauseSequence>* g_pPauseRuns = nullptr;

// A display (the memory back end unless told), a stage and the test's own databases; the
// pictures are emptied after.
struct PresentStage {
    explicit PresentStage(TestBackEnd backEnd = TestBackEnd::Memory) : stage(kPresentCommandsMap)
    {
        bStarted = display.Start(backEnd);
        if (backEnd == TestBackEnd::Memory)
            REQUIRE(bStarted);
        g_pPauseRuns = &pauses.runs;
    }
    ~PresentStage()
    {
        stage.Scene().ClearPictures();
        g_pPauseRuns = nullptr;
    }

    PauseRecorder pauses;

    bool bStarted = false;  // false: the display did not open, reported as a skip
    DisplayTest display;
    cDatabaseFixture data;
    cStageFixture stage;
};

} // namespace

TEST_CASE("CalcEffectPosition: the top-left of a 41 × 31 object for each position kind")
{
    cStageFixture stage(kPresentCommandsMap);
    StageScene& scene = stage.Scene();
    scene.m_ScrollX.m_dPos = 400;
    scene.m_ScrollY.m_dPos = 350;
    cCharaObject& chara = stage.Chara(0);
    chara.m_nScrLeft = 100;
    chara.m_nScrTop = 50;
    chara.m_nGraphW = 32;
    chara.m_nGraphH = 64;
    cHero& hero = stage.Hero();
    hero.m_nScrLeft = 200;
    hero.m_nScrTop = 120;
    hero.m_nGraphW = 64;
    hero.m_nGraphH = 32;
    struct Case {
        const char* name;
        int kind;
        double x, y;
    };
    // Half sizes are 20 and 15; cell (2, 3), offset (5, −7); the stage's cell origin is 10 cells.
    const Case cases[] = {
        {"centre of the screen", 0, 400 + 320 - 20 + 5, 350 + 240 - 15 - 7},
        {"centre of the character", 1, 100 + 16 + 400 - 20 + 5, 50 + 32 + 350 - 15 - 7},
        {"centre of hero 1", 2, 200 + 32 + 400 - 20 + 5, 120 + 16 + 350 - 15 - 7},
        {"screen cell", 3, 2 * 32 + 400 + 5, 3 * 32 + 350 - 7},
        {"stage cell, whatever the scroll", 4, (10 + 2) * 32 + 5, (10 + 3) * 32 - 7},
        {"unknown kind leaves the values", 5, -1, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        double x = -1, y = -1;
        CalcEffectPosition(x, y, 41, 31, chara, c.kind, 2, 3, 5, -7);
        CHECK(x == c.x);
        CHECK(y == c.y);
    }
}

TEST_CASE("エフェクトの実行: size in percent rounded away from zero, placed once, effect 0 erases all")
{
    PresentStage t;
    AddEffects();
    t.data.BuildTables();
    StageScene& scene = t.stage.Scene();
    cCharaObject& chara = t.stage.Chara(0);
    scene.m_ScrollX.m_dPos = 400;
    ExecEffect(chara, EffectCommand(1, EFFECT_AT_SCREEN_CENTRE, 50, 0));
    REQUIRE(scene.m_EffectObjs.size() == 1);
    const cEffectObj& half = scene.m_EffectObjs.back();
    CHECK(half.m_nWidth == 17);  // 16.5
    CHECK(half.m_nHeight == 10);
    CHECK(half.m_bScaled == 1);
    CHECK(half.m_dX == 400 + 320 - 8);
    // Placed at the view of the moment, it then stays on its stage place.
    scene.m_ScrollX.m_dPos = 480;
    CHECK(scene.m_EffectObjs.back().m_dX == 400 + 320 - 8);
    CHECK((*g_pPauseRuns).empty());

    // Effect 0 erases every effect, also those of other characters.
    ExecEffect(t.stage.Hero(), EffectCommand(1, EFFECT_AT_STAGE_CELL, 100, 0));
    ExecEffect(chara, EffectCommand(0, 0, 100, 0));
    CHECK(scene.m_EffectObjs.empty());
}

TEST_CASE("エフェクトの実行 with 一時停止 pauses for the effect's whole length; not once the stage quits")
{
    PresentStage t;
    AddEffects();
    t.data.BuildTables();
    StageScene& scene = t.stage.Scene();
    // The effect shown during the pause is marked as pausing play.
    bool pausing = false;
    const auto record = t.pauses.script.onRead;
    t.pauses.script.onRead = [&](int frame) {
        record(frame);
        if (frame == 0)
            pausing = !scene.m_EffectObjs.empty() && scene.m_EffectObjs.back().m_bPause == 1;
    };
    ExecEffect(t.stage.Chara(0), EffectCommand(1, EFFECT_AT_CHARA, 100, 1));
    REQUIRE((*g_pPauseRuns).size() == 1);
    const PauseSequence& run = (*g_pPauseRuns)[0];
    CHECK(run.m_nMode == PAUSE_EFFECT);
    CHECK(run.m_bWaitKey == 0);
    CHECK(run.m_nFrames == 30);  // (2 + 3) tenths
    CHECK(run.m_nDelay == 0);
    CHECK(pausing);

    scene.m_EffectObjs.clear();
    scene.m_bQuit = 1;
    ExecEffect(t.stage.Chara(0), EffectCommand(1, EFFECT_AT_CHARA, 100, 1));
    CHECK(scene.m_EffectObjs.empty());
    CHECK((*g_pPauseRuns).size() == 1);
}

TEST_CASE("ピクチャーの表示: loading, sizes, erasing all or by id, replacing in place")
{
    PresentStage t;
    AddPictures();
    StageScene& scene = t.stage.Scene();
    cCharaObject& chara = t.stage.Chara(0);
    ExecPicture(chara, PictureCommand(1, 1, 3, 50));
    CheckPictureLists(1);
    CHECK(scene.m_Pictures.front().m_nWidth == 20);
    CHECK(scene.m_Pictures.front().m_nHeight == 10);
    CHECK(g_PictureSurfaces.front().nWidth == 40);
    CHECK(std::string(g_PictureImages.front().szPath) == "wide.bmp");

    ExecPicture(chara, PictureCommand(1, 1, 4));
    ExecPicture(chara, PictureCommand(1, 1, 5));
    // Replacing id 3 keeps its place in the drawing order.
    ExecPicture(chara, PictureCommand(1, 1, 3, 200));
    CheckPictureLists(3);
    CHECK(PictureIds() == std::vector<int>{3, 4, 5});
    CHECK(scene.m_Pictures.front().m_nWidth == 80);
    CHECK(g_PictureSurfaces.front().nWidth == 40);
    // Erasing by an id that is not shown does nothing; by a shown one takes that picture.
    ExecPicture(chara, PictureCommand(0, 1, 9));
    CheckPictureLists(3);
    ExecPicture(chara, PictureCommand(0, 1, 4));
    CheckPictureLists(2);
    CHECK(PictureIds() == std::vector<int>{3, 5});
    // Picture 0 without an id erases them all.
    ExecPicture(chara, PictureCommand(0, 0, 0));
    CheckPictureLists(0);
    CHECK(ShownBoxes().empty());
}

TEST_CASE("ピクチャーの表示 of a file that cannot be loaded adds nothing, says so and closes the game")
{
    PresentStage t;
    AddPictures();
    cCharaObject& chara = t.stage.Chara(0);
    ExecPicture(chara, PictureCommand(1, 1, 3));
    ExecPicture(chara, PictureCommand(2, 0, 0));
    CheckPictureLists(1);
    REQUIRE(ShownBoxes().size() == 1);
    CHECK(ShownBoxes()[0].text == "missing.bmp 読み込み失敗！");
    CHECK(ShownBoxes()[0].caption == "エラー");
    CHECK(t.display.Trace().find("missing.bmp 読み込み失敗！") != std::string::npos);
    // Replacing id 3 by it: the old picture goes, nothing comes in its place.
    ExecPicture(chara, PictureCommand(2, 1, 3));
    CheckPictureLists(0);
}

#ifdef _WIN32
TEST_CASE("ピクチャーの表示 stopped by the game's close adds nothing and says nothing: no box, no error line")
{
    PresentStage t(TestBackEnd::D3D9);
    if (!t.bStarted)
        return;
    AddPictures();
    cCharaObject& chara = t.stage.Chara(0);
    ExecPicture(chara, PictureCommand(1, 1, 3));
    CheckPictureLists(1);
    // The close begins: the next load stops before it reads its file.
    SetPictureLoadStop([] { return true; });
    ExecPicture(chara, PictureCommand(1, 1, 4));
    SetPictureLoadStop(nullptr);
    CheckPictureLists(1);
    CHECK(PictureIds() == std::vector<int>{3});
    CHECK(ShownBoxes().empty());
    CHECK(t.display.Trace().find("読み込み失敗") == std::string::npos);
}
#endif

TEST_CASE("ピクチャーの表示 with 一時停止: the pause by display time, and the picture removed after it")
{
    PresentStage t;
    AddPictures();
    cCharaObject& chara = t.stage.Chara(0);
    ExecPicture(chara, PictureCommand(1, 1, 7));
    struct Case {
        const char* name;
        int timeKind, tenths;
        PauseSequence expected;
    };
    PauseSequence untilKey, timed;
    untilKey.Set(PAUSE_PICTURE, 1, 0, 0);
    timed.Set(PAUSE_PICTURE, 0, 12, 0);
    const Case cases[] = {
        {"until the advance key", PICTURE_UNTIL_KEY, 10, untilKey},
        {"for 0.2 s", PICTURE_TIMED, 2, timed},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        (*g_pPauseRuns).clear();
        ExecPicture(chara, PictureCommand(1, 0, 0, 100, c.timeKind, c.tenths, 1));
        REQUIRE((*g_pPauseRuns).size() == 1);
        const PauseSequence& run = (*g_pPauseRuns)[0];
        CHECK(run.m_nMode == c.expected.m_nMode);
        CHECK(run.m_bWaitKey == c.expected.m_bWaitKey);
        CHECK(run.m_nFrames == c.expected.m_nFrames);
        CHECK(run.m_nDelay == 0);  // a picture accepts the key at once
        CheckPictureLists(1);
        CHECK(PictureIds() == std::vector<int>{7});
    }
    // Replacing by id with a pause takes the new picture away from the old one's place.
    (*g_pPauseRuns).clear();
    ExecPicture(chara, PictureCommand(1, 1, 8));
    ExecPicture(chara, PictureCommand(1, 1, 7, 100, PICTURE_TIMED, 1, 1));
    CHECK((*g_pPauseRuns).size() == 1);
    CheckPictureLists(1);
    CHECK(PictureIds() == std::vector<int>{8});
    // Shown until the stage ends, a picture has no pause to wait for and stays.
    ExecPicture(chara, PictureCommand(1, 0, 0, 100, PICTURE_UNTIL_STAGE_END, 10, 1));
    CHECK((*g_pPauseRuns).size() == 1);
    CheckPictureLists(2);
}

TEST_CASE("graphic, animation and effect commands change the character that runs them")
{
    cDatabaseFixture data;
    g_Database.m_vAnimes.assign({MakeAnime({{0, 1, 0}}), MakeAnime({{6, 2, 0}, {7, 2, 0}})});
    cEdCharaEffect none, flash;
    flash.m_nKind = 7;
    flash.m_nParams[0] = 10;
    g_Database.m_vCharaEffects.assign({none, flash});
    data.BuildTables();
    cStageFixture stage(kPresentCommandsMap);
    cCharaObject& chara = stage.Chara(0);

    ExecChangeGraphic(chara, Command(25, {4, 7, -3}));
    CHECK(chara.m_Rec.m_cGraphicKind == 4);
    CHECK(chara.m_Rec.m_sGraphic == 7);
    CHECK(chara.m_Rec.m_sFrameShift == -3);
    CHECK(chara.m_nGraphic == 7);

    ExecCharaEffect(chara, Command(29, {1, EFFECT_PLAY_RETURN, 1}));
    CHECK(chara.m_CharaEffect.m_nEffect == 1);
    CHECK(chara.m_CharaEffect.m_nOrder == EFFECT_PLAY_RETURN);
    CHECK(chara.m_CharaEffect.m_bLoop == 1);

    // Run by a flow, the animation is tagged with that flow instance.
    GiveFlows(chara, {MakeFlow(0, {Command(27, {1})})});
    chara.StartFlowsByTrigger(0);
    chara.UpdateFlows(0);
    REQUIRE(!chara.m_AnimeQueue.empty());
    CHECK(chara.m_AnimeQueue.front().m_nFlowSerial == chara.m_Flows[0].m_nSerial);
}

TEST_CASE("画面の色を変更, 画面エフェクトの実行 and 背景の変更 reach the stage's states")
{
    cStageFixture stage(kPresentCommandsMap);
    StageScene& scene = stage.Scene();
    cCharaObject& chara = stage.Chara(0);
    ExecScreenColor(chara, Command(32, {255, 0, 128, 50, 0, 3, 1, 4}));
    const cScreenColour& colour = scene.m_ScreenColour;
    CHECK(colour.m_bActive == 1);
    CHECK(colour.m_cR == 255);
    CHECK(colour.m_cB == 128);
    CHECK(colour.m_nIntensity == 50);
    CHECK(colour.m_nDuration == 18);
    CHECK(colour.m_bBlink == 1);
    CHECK(colour.m_nRepeat == 4);

    ExecScreenEffect(chara, Command(30, {0, 0, 0}));
    CHECK(scene.m_ScrEffect.m_nEffect == 0);

    g_StageLoadBuffer.m_vBacks.resize(2);
    g_StageLoadBuffer.m_vBacks[0].m_bShowFromStart = 0;
    int32_t& second = g_StageLoadBuffer.m_vBacks[1].m_bShowFromStart;
    second = 1;
    ExecChangeBackground(chara, Command(33, {2, 2}));
    CHECK(second == 0);
    ExecChangeBackground(chara, Command(33, {2, 2}));
    CHECK(second == 1);  // flipped twice: as it was
    ExecChangeBackground(chara, Command(33, {2, 1}));
    CHECK(second == 0);
    ExecChangeBackground(chara, Command(33, {2, 0}));
    CHECK(second == 1);
    ExecChangeBackground(chara, Command(33, {2, 3}));
    ExecChangeBackground(chara, Command(33, {3, 1}));
    ExecChangeBackground(chara, Command(33, {0, 1}));
    CHECK(second == 1);
    CHECK(g_StageLoadBuffer.m_vBacks[0].m_bShowFromStart == 0);
    g_StageLoadBuffer.m_vBacks.clear();
}

TEST_CASE("効果音の再生 and BGMの再生 reach the main window with their slots")
{
    cDatabaseFixture data;
    g_Database.m_vSounds.resize(5);
    cStageFixture stage(kPresentCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cRequestRecorder requests;
    cEdCommand sound = Command(34, {3});
    ExecPlaySound(sound, chara);
    sound.m_bSkipOffscreen = 1;
    ExecPlaySound(sound, chara);
    chara.m_dX += 2000;  // out of view
    chara.m_dRight += 2000;
    ExecPlaySound(sound, chara);
    CHECK(requests.Sounds() == std::vector<int>{3 + 16, 3 + 16});
    sound.m_bSkipOffscreen = 0;
    ExecPlaySound(sound, chara);
    CHECK(requests.Sounds().size() == 3);

    // Through the handler table, as a flow runs it.
    requests.Clear();
    g_PlayState.m_bStageBgmLoop = 0;
    cEdCommand bgm = Command(35, {2, 1});
    cCommandInst inst;
    inst.m_pCommand = &bgm;
    DispatchCommand(chara, inst);
    CHECK(requests.Music() == std::vector<std::pair<int, int>>{{4, 2}});
    CHECK(g_PlayState.m_bStageBgmLoop == 1);
}
