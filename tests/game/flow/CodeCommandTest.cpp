// The command コードの実行 on a running stage: the gauges of a changed HP or SP, the HP check of
// another character, the maxima pulling HP and SP down, infinite lives, the scroll speed, error
// boxes through the display's message box, and the entries in the two tables.
#include "game/flow/CodeCommand.h"
#include "game/flow/CommandTables.h"
#include "game/flow/ItemEffects.h"
#include "game/platform/SurfaceTypes.h"
#include "game/records/GameGlobals.h"
#include "base/CheckedAccess.h"
#include "records/CodeKeywords.h"
#include "records/CommandNames.h"
#include "records/EdCommand.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

namespace {

// Runs code texts through RunCode, or through the two command tables, against a real stage and
// checks what reaches the characters, the scene and the global play state. CodeStage prepares the
// same start for every test, and the character passed to RunCode is the one that plain words such
// as hp refer to. RunCode gives 1 for a clean run and 0 for a failed one. The play state, the
// display settings and the close handler are global and outlive a test, so tests set what they
// depend on and put back the window mode and the handler.
const std::vector<std::string> kCodeCommandMap = {"......", ".P.E..", "######"};

// A stage with the running character's maxima set, every variable list in place (the stage's as
// the scene makes it) and a seed.
struct CodeStage {
    CodeStage() : stage(kCodeCommandMap)
    {
        // The common variables belong to the global play state, so they are zeroed here or values
        // of an earlier test would remain.
        g_PlayState.m_vCommonVars.assign(1000, 0);
        stage.Scene().m_Random.Seed(7);
        // The maxima sit in the record and the current values in the character: HP 50 of 100 and
        // SP 10 of 40.
        chara().m_Rec.m_nHP = 100;
        chara().m_Rec.m_nSP = 40;
        chara().m_nHp = 50;
        chara().m_nSp = 10;
        // Points into the stage held by this same object, so a CodeStage is used where it was
        // built and not copied.
        stage.Scene().m_pCurChara = &chara();
    }
    cCharaObject& chara() { return stage.Chara(0); }
    cStageFixture stage;
};

// At namespace scope, so that a handler lambda without captures can count in it.
int g_nCodeBadIndexes = 0;

}  // namespace

TEST_CASE("HP and SP changed by the code start their gauges with the change; a failed run starts none")
{
    CodeStage s;
    cCharaObject& c = s.chara();
    CHECK(RunCode("hp = hp + 10", c) == 1);
    CHECK(c.m_nHp == 60);
    CHECK(c.m_HpGauge.m_nFrames == 120);
    CHECK(c.m_HpGauge.m_dAmount == doctest::Approx(5.0));  // 10 of 100 is 5 of the 50 dots
    CHECK(c.m_SpGauge.m_nFrames == 0);

    // 60 + 1000 is held to the maximum of 100 and still counts as a clean run.
    CHECK(RunCode("hp = hp + 1000", c) == 1);
    CHECK(c.m_nHp == 100);

    // Start from an unused gauge, so that 0 frames after the failed run means it was not started.
    c.m_SpGauge = cGaugeAnime();
    // A window display: the box shows over it at once.
    const int windowMode = g_DD.nWindowMode;
    g_DD.nWindowMode = 1;
    MessageBoxAnswerer answerer;
    // The division fails and its group counts as 0, yet the assignment goes on: sp becomes 30 + 0.
    // The run still returns 0, and that is what keeps the gauge from starting.
    CHECK(RunCode("sp = 30 + (1 / 0)", c) == 0);
    // Restored before the checks, because a failing REQUIRE would leave the test early with the
    // global changed.
    g_DD.nWindowMode = windowMode;
    CHECK(c.m_nSp == 30);
    CHECK(c.m_SpGauge.m_nFrames == 0);
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].caption == "エラー");
    CHECK(answerer.Boxes()[0].text == "0除算が行われました！(1 / 0)");
}

TEST_CASE("the target's HP at 0 asks for the stage's HP check; without a target nothing happens")
{
    CodeStage s;
    cHero& hero = s.stage.Hero();
    cCharaObject& c = s.chara();
    s.stage.Scene().m_pCurChara = &hero;
    hero.m_pTarget = nullptr;
    MessageBoxAnswerer answerer;
    // A missing target is a quiet failure: result 0, no box, and the other character's HP
    // untouched.
    CHECK(RunCode("tg.hp = 0", hero) == 0);
    CHECK(c.m_nHp == 50);
    CHECK(s.stage.Scene().m_bHpCheck == 0);
    CHECK(answerer.Boxes().empty());

    hero.m_pTarget = &c;
    CHECK(RunCode("tg.hp = 0", hero) == 1);
    CHECK(c.m_nHp == 0);
    CHECK(s.stage.Scene().m_bHpCheck == 1);

    // The flag is cleared first, or the 1 from the target's case would still be there.
    s.stage.Scene().m_bHpCheck = 0;
    c.m_nHp = 0;
    CHECK(RunCode("hp = 0", c) == 1);  // the running character's own HP asks for nothing
    CHECK(s.stage.Scene().m_bHpCheck == 0);
}

TEST_CASE("maxima pull HP and SP into 1..max; record fields keep their widths and ranges")
{
    CodeStage s;
    cCharaObject& c = s.chara();
    c.m_nHp = 80;
    CHECK(RunCode("mhp = 50", c) == 1);
    CHECK(c.m_nHp == 50);
    // An HP of 0 is lifted to 1 by setting the maximum, although 0 lies below 50 already: the pull
    // works from both ends.
    c.m_nHp = 0;
    CHECK(RunCode("mhp = 50", c) == 1);
    CHECK(c.m_nHp == 1);
    c.m_nSp = 0;
    // The maximum itself cannot go below 1, and the current SP of 0 then follows it up to 1.
    CHECK(RunCode("msp = 0", c) == 1);
    CHECK(c.m_Rec.m_nSP == 1);
    CHECK(c.m_nSp == 1);

    // In eight bits 300 would turn into 44, so 99 shows that the limit is applied before the value
    // is stored.
    CHECK(RunCode("cid = 300", c) == 1);
    CHECK(c.m_Rec.m_cCharaId == 99);
    CHECK(RunCode("stop = -5", c) == 1);
    CHECK(c.m_Rec.m_sStopEase == 0);
    CHECK(RunCode("v3 = 12 * 3", c) == 1);
    CHECK(c.m_Vars.At(3) == 36);

    // The sight of a computer character changes the record only; the hero's also its range in dots.
    CHECK(RunCode("sight = 5", c) == 1);
    CHECK(c.m_Rec.m_cViewRange == 5);
    CHECK(c.m_nSight != 80);
    cHero& hero = s.stage.Hero();
    // For the hero the range is worked out at once: 5 × 16 = 80 dots.
    CHECK(RunCode("sight = 5", hero) == 1);
    CHECK(hero.m_nSight == 80);
}

TEST_CASE("system values: time, score, infinite lives and the auto-scroll speed")
{
    CodeStage s;
    cCharaObject& c = s.chara();
    c.m_pTarget = &s.stage.Hero();
    s.stage.Hero().m_Vars.At(3) = 5000;
    // The value comes from the target's v3, here the hero's 5000, and is held to the 999 of the
    // time.
    CHECK(RunCode("sys.time = tg.v3", c) == 1);
    CHECK(s.stage.Scene().m_nTimeLeft == 999);

    // 999999 stands for infinite lives: it reads as 0, and an assignment leaves it as it is. With
    // 3 lives, 3 + 200 is held to 99.
    g_PlayState.m_nLives = 999999;
    CHECK(RunCode("C1 = life", c) == 1);
    CHECK(g_PlayState.m_vCommonVars.At(1) == 0);
    CHECK(RunCode("life = 5", c) == 1);
    CHECK(g_PlayState.m_nLives == 999999);
    g_PlayState.m_nLives = 3;
    CHECK(RunCode("life = life + 200", c) == 1);
    CHECK(g_PlayState.m_nLives == 99);

    StageScene& scene = s.stage.Scene();
    // The speed is set with auto-scroll on; 600 is held to 480 and lands in the global stage
    // buffer, which is why it is zeroed again afterwards.
    scene.m_ScrollX.m_bAuto = 1;
    CHECK(RunCode("scrlx = 600", c) == 1);
    CHECK(g_StageLoadBuffer.m_nAutoScrollX == 480);
    scene.m_ScrollX.m_bAuto = 0;
    g_StageLoadBuffer.m_nAutoScrollX = 0;

    CHECK(RunCode("S3 = 7", c) == 1);
    CHECK(scene.m_StageVars.At(3) == 7);
}

TEST_CASE("rand draws from the stage's generator, so a replay repeats it")
{
    int first = 0, second = 0;
    {
        // The constructor seeds the generator with 7, so both stages start at the same point of
        // the same sequence.
        CodeStage s;
        // Two draws packed into one number, the first as tens and the second as units; a draw of 3
        // and then 5 gives 35.
        REQUIRE(RunCode("C5 = rand(0,5) * 10 + rand(0,5)", s.chara()) == 1);
        // Kept in a local, because building the second stage zeroes the common variables.
        first = g_PlayState.m_vCommonVars.At(5);
    }
    {
        CodeStage s;
        REQUIRE(RunCode("C5 = rand(0,5) * 10 + rand(0,5)", s.chara()) == 1);
        second = g_PlayState.m_vCommonVars.At(5);
    }
    CHECK(first == second);
    CHECK(first / 10 <= 5);
    CHECK(first % 10 <= 5);
}

TEST_CASE("kind 36 in the handler table and item kind 21 in the item effect table run the code")
{
    CodeStage s;
    cEdCommand command;
    command.m_cKind = CMD_CODE;
    command.m_strText = "C2 = 42";
    // The inner parentheses hand doctest a plain bool, so it does not have to print function
    // pointers.
    CHECK((CommandHandlerTable[CMD_CODE] == &ExecCodeCommand));
    cCommandInst inst;
    inst.m_pCommand = &command;
    DispatchCommand(s.chara(), inst);
    CHECK(g_PlayState.m_vCommonVars.At(2) == 42);

    // Item kinds lie 15 below the command kinds: 36 − 15 = 21. The new text writes 43, which tells
    // this run from the one before.
    command.m_cKind = CMD_CODE - 15;
    command.m_strText = "C2 = 43";
    CHECK(RunItemEffect(s.stage.Hero(), command) == 0);
    CHECK(g_PlayState.m_vCommonVars.At(2) == 43);
}

TEST_CASE("a variable number outside its list is refused with an error box and indexes no list; C255 and S255 are in")
{
    CodeStage s;
    cCharaObject& c = s.chara();
    // The 1000 entries of CodeStage would hold C256; the list gets its real size so that 255 is
    // the last index.
    g_PlayState.m_vCommonVars.assign(cPlayState::kCommonVarCount, 0);
    g_nCodeBadIndexes = 0;
    // An index outside a checked list would ask the game to close; the handler counts this
    // instead, and 0 shows that the code refused the number first.
    SetCloseRequestHandler([] { ++g_nCodeBadIndexes; });
    const int windowMode = g_DD.nWindowMode;
    g_DD.nWindowMode = 1;
    MessageBoxAnswerer answerer;
    for (const char* text : {"C256 = 1", "S256 = 1", "C-1 = 1", "C1 = S256"})
        CHECK_MESSAGE(RunCode(text, c) == 0, text);
    CHECK(RunCode("S255 = 5", c) == 1);
    CHECK(RunCode("C255 = S255 + 2", c) == 1);
    g_DD.nWindowMode = windowMode;
    SetCloseRequestHandler(nullptr);

    CHECK(g_nCodeBadIndexes == 0);
    std::vector<std::string> texts;
    for (const AnsweredBox& box : answerer.Boxes())
        texts.push_back(box.text);
    // Four boxes in the order of the texts, so the two runs with index 255 added none.
    CHECK(texts == std::vector<std::string>{"変数 \"C256\" の番号が範囲外です！", "変数 \"S256\" の番号が範囲外です！",
                                            "変数 \"C-1\" の番号が範囲外です！", "変数 \"S256\" の番号が範囲外です！"});
    // Entry 0 is checked because a bad index could have been turned into the first element, and C1
    // because its assignment read the refused S256.
    CHECK(g_PlayState.m_vCommonVars.At(0) == 0);
    CHECK(g_PlayState.m_vCommonVars.At(1) == 0);
    CHECK(s.stage.Scene().m_StageVars.At(0) == 0);
    CHECK(s.stage.Scene().m_StageVars.At(255) == 5);
    CHECK(g_PlayState.m_vCommonVars.At(255) == 7);
}

TEST_CASE("every property and system value clamps an assignment to the range the editor's check uses")
{
    CodeStage s;
    cCharaObject& c = s.chara();
    // A count of 999999 would ignore assignments to life, so an ordinary one is set.
    g_PlayState.m_nLives = 3;
    // An assignment in parentheses has the stored value as its own value, so C1 receives the
    // number after clamping, for any property and without knowing its field.
    const auto stored = [&c](const std::string& word, int value) {
        const std::string code = "C1 = (" + word + " = " + std::to_string(value) + ")";
        CHECK_MESSAGE(RunCode(code, c) == 1, code);
        return g_PlayState.m_vCommonVars.At(1);
    };
    // The table ends with an empty word.
    for (int prop = 0; CodeCharaProps[prop][0]; ++prop) {
        const std::string word = CodeCharaProps[prop];
        CAPTURE(word);
        const CodeRange& range = CodeCharaPropRanges[prop];
        // Reset in each round, since the rounds for mhp and msp leave the minimum in the record.
        c.m_Rec.m_nHP = 100;
        c.m_Rec.m_nSP = 40;
        // The upper limits of hp and sp are the record's maxima and not the table's, so these two
        // words take their top from the values just set.
        const int top = word == "hp" ? 100 : word == "sp" ? 40 : range.m_nMax;
        CHECK(stored(word, 99999999) == top);
        CHECK(stored(word, -99999999) == range.m_nMin);
    }
    for (int prop = 0; CodeSysProps[prop][0]; ++prop) {
        const std::string word = CodeSysProps[prop];
        CAPTURE(word);
        CHECK(stored(word, 99999999) == CodeSysPropRanges[prop].m_nMax);
        CHECK(stored(word, -99999999) == CodeSysPropRanges[prop].m_nMin);
    }
    CHECK(RunCode("z = 9", c) == 1);
    CHECK(c.m_Rec.m_cZ == 7);
}
