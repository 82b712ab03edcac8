// The command メッセージ: the object it shows, replacing and erasing by id, and the pause on
// thPause that ends on the advance key or the time, with the opening and advance sounds.
#include "game/flow/MessageCommand.h"

#include "game/flow/CommandTables.h"
#include "game/flow/ItemEffects.h"
#include "game/records/GameGlobals.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <iterator>
#include <string>

namespace {

// kMessage is the command's index in CommandHandlerTable, and kMessageFont the entry of g_Fonts
// whose cells the fixture changes.
constexpr int kMessage = 19, kMessageFont = 1;
constexpr int kSoundOpen = 11, kSoundAdvance = 12;

// Positions in the command's m_vParams; slot 14 is written by number below.
enum { P_POSITION = 0, P_TIME_KIND = 6, P_TIME = 7, P_PAUSE = 8, P_HAS_ID = 12, P_ID = 13, P_ERASE = 15 };

// A message command shown for a time without pause, at the screen centre.
cEdCommand Message(const char* text, int id = -1)
{
    // A time of 30 tenths becomes 30 × 6 = 180 frames. A negative id leaves the id switch off, so
    // 0 is still usable as an id.
    cEdCommand command = MakeCommand(kMessage, 0);
    command.m_strText = text;
    command.m_vParams.At(P_TIME_KIND) = TIME_FRAMES;
    command.m_vParams.At(P_TIME) = 30;
    command.m_vParams.At(14) = 1;  // window
    if (id >= 0) {
        command.m_vParams.At(P_HAS_ID) = 1;
        command.m_vParams.At(P_ID) = id;
    }
    return command;
}

cEdCommand Paused(const char* text, int timeKind, int tenths = 0)
{
    // This starts from an ordinary message and overwrites its time, so the default of 0 tenths
    // suits the kinds that do not end by time.
    cEdCommand command = Message(text);
    command.m_vParams.At(P_TIME_KIND) = timeKind;
    command.m_vParams.At(P_TIME) = tenths;
    command.m_vParams.At(P_PAUSE) = 1;
    return command;
}

// A stage with the hero and a character on the memory display, a message font of 8 × 16 cells,
// scripted pause frames and recorded sounds.
class cMessageStage {
public:
    cMessageStage() : m_Stage({"P.E.", "####"})
    {
        // Messages are drawn to surfaces of their own, so the display has to be running before a
        // test executes one.
        REQUIRE(m_Display.Start(TestBackEnd::Memory));
        cFont& font = g_Fonts[kMessageFont];
        m_nCellW = font.m_nCellW;
        m_nCellH = font.m_nCellH;
        font.m_nCellW = 8;
        font.m_nCellH = 16;
        // The count at the start is the base for Surfaces(), which then tells only what this test
        // has added.
        m_nSurfaces = static_cast<int>(g_MessageSurfaces.size());
    }
    ~cMessageStage()
    {
        // The surfaces live in a global container, so each is given back while its display object
        // still exists to identify it; only then is the list emptied. The stage is a member and is
        // still alive here.
        for (cDisplayObj& obj : List())
            RemoveMessageSurface(obj);
        List().clear();
        g_Fonts[kMessageFont].m_nCellW = m_nCellW;
        g_Fonts[kMessageFont].m_nCellH = m_nCellH;
    }
    cMessageStage(const cMessageStage&) = delete;
    cMessageStage& operator=(const cMessageStage&) = delete;

    StageScene& Scene() { return m_Stage.Scene(); }
    std::list<cDisplayObj>& List() { return Scene().m_DisplayObjs; }
    cCharaObject& Chara() { return m_Stage.Chara(0); }
    int Surfaces() const { return static_cast<int>(g_MessageSurfaces.size()) - m_nSurfaces; }
    // The texts of the display list in drawing order.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const cDisplayObj& obj : List())
            texts.push_back(obj.m_strText);
        return texts;
    }

    DisplayTest m_Display;
    cStageFixture m_Stage;
    cSubLoopScript script;
    cRequestRecorder requests;

private:
    int m_nCellW = 0, m_nCellH = 0, m_nSurfaces = 0;
};

// Where a message of w × h dots is placed above an object: centred over its graphic on the screen,
// its bottom on the graphic's top, as "x,y".
std::string AboveOf(const cGameObject& object, int w, int h)
{
    // Stage position less graphic offset less scroll gives the graphic's screen corner, cut to
    // whole dots. A 26-dot message over a 32-dot graphic then starts at left + 16 − 13, three dots
    // in from its edge.
    const int left = static_cast<int>(object.m_dX - object.m_nOffX - g_pStageScene->m_ScrollX.m_dPos);
    const int top = static_cast<int>(object.m_dY - object.m_nOffY - g_pStageScene->m_ScrollY.m_dPos);
    return std::to_string(left + (object.m_nGraphW >> 1) - (w >> 1)) + "," + std::to_string(top - h);
}

// The top-left of the first blit to the back buffer, "x,y".
std::string BlitAt(const std::vector<std::string>& lines)
{
    // Searching backwards from position 0 only accepts a line that begins with the prefix. The
    // prefix is 7 characters long, so the text from there to the next blank is "x,y". Without such
    // a line the result is "none", which fails the comparison.
    for (const std::string& line : lines)
        if (line.rfind("blt BB ", 0) == 0)
            return line.substr(7, line.find(' ', 7) - 7);
    return "none";
}

} // namespace

TEST_CASE("a message above its speaker or the hero is drawn there, the stage's first character being no hero")
{
    cMessageStage stage;
    cHero& hero = stage.m_Stage.Hero();
    cCharaObject& first = stage.Chara();
    // The number matters because 0 is also the owner recorded for a message that belongs to
    // nobody. The cases show that the first character and the hero are still told apart.
    REQUIRE(first.m_nId == 0);
    struct Case {
        std::string name;
        cCharaBase& speaker;
        int position;
        const cGameObject& above;
    };
    const Case cases[] = {
        {"the first character, above itself", first, POSITION_ABOVE_SELF, first},
        {"the first character, above the hero", first, POSITION_ABOVE_HERO, hero},
        {"the hero, above itself", hero, POSITION_ABOVE_SELF, hero},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdCommand command = Message("abc");
        command.m_vParams.At(P_POSITION) = c.position;
        ExecMessage(c.speaker, command, 0);
        // Messages without an id are appended, so the newest is at the back although earlier cases
        // are still in the list.
        cDisplayObj& shown = stage.List().back();
        // The log starts after the message was made, so it holds only what drawing the object
        // does.
        cDrawLog log;
        DrawDisplayObj(shown, &BackBuffer, 0);
        CHECK(BlitAt(log.Lines()) == AboveOf(c.above, shown.m_nWidth, shown.m_nHeight));
    }
}

TEST_CASE("a message without pause is appended with its owner, time and values, and the flow goes on")
{
    cMessageStage stage;
    struct Case {
        int position;
        bool hero;  // owned by the hero (else by the character, or nobody)
        bool owned;
    };
    // Positions 0 and 8 have no owner, 2 belongs to the speaker and 5 to the hero, whoever gives
    // the command.
    for (const Case& c : {Case{0, false, false}, Case{2, false, true}, Case{5, true, true}, Case{8, false, false}}) {
        CAPTURE(c.position);
        cEdCommand command = Message("abc");
        command.m_vParams.At(P_POSITION) = c.position;
        ExecMessage(stage.Chara(), command, 0);
        const cDisplayObj& shown = stage.List().back();
        const int owner = !c.owned ? 0 : c.hero ? stage.m_Stage.Hero().m_nId : stage.Chara().m_nId;
        CHECK(shown.m_nOwnerId == owner);
        CHECK(shown.m_nKind == DISPLAY_MESSAGE);
        // The numbers follow from the command and the font: 30 × 6 = 180 frames, 3 × 8 + 2 = 26
        // dots wide and 16 + 2 = 18 high.
        CHECK(shown.m_nFrames == 180);
        CHECK(shown.m_nWidth == 26);
        CHECK(shown.m_nHeight == 18);
        CHECK(shown.m_bOpening == 0);  // only a key-wait message opens with the growing box
    }
    CHECK(stage.List().size() == 4);
    CHECK(stage.Surfaces() == 4);
    // No input was read, so the pause loop was never entered.
    CHECK(stage.script.reads == 0);
    CHECK(stage.requests.Sounds().empty());
}

TEST_CASE("a message id: the same size is redrawn in place, another size keeps the place, erase removes it")
{
    cMessageStage stage;
    cCharaObject& chara = stage.Chara();
    ExecMessage(chara, Message("one"), 0);
    ExecMessage(chara, Message("abc", 5), 0);
    ExecMessage(chara, Message("three"), 0);
    // The address of the second object is kept to show that a later message with the same id
    // updates this very object and does not insert a new one.
    const cDisplayObj* place = &*std::next(stage.List().begin());
    DDSURFACEDATA* surface = place->m_pSurface;

    // Three characters again give 26 × 18 dots, so the surface is kept and only its text changes.
    ExecMessage(chara, Message("xyz", 5), 0);
    CHECK(stage.Texts() == std::vector<std::string>{"one", "xyz", "three"});
    CHECK(&*std::next(stage.List().begin()) == place);
    CHECK(place->m_pSurface == surface);
    CHECK(stage.Surfaces() == 3);

    // Eleven characters need 90 dots, so the old surface no longer fits. The count of 3 shows that
    // it was given up when the new one was made.
    ExecMessage(chara, Message("longer text", 5), 0);
    CHECK(stage.Texts() == std::vector<std::string>{"one", "longer text", "three"});
    CHECK(std::next(stage.List().begin())->m_nWidth == 11 * 8 + 2);
    CHECK(stage.Surfaces() == 3);

    cEdCommand erase = Message("", 5);
    erase.m_vParams.At(P_ERASE) = 1;
    ExecMessage(chara, erase, 0);
    CHECK(stage.Texts() == std::vector<std::string>{"one", "three"});
    CHECK(stage.Surfaces() == 2);
    // Neither of these may remove another message or append the empty text of the erase command.
    ExecMessage(chara, erase, 0);  // an id no longer shown
    erase.m_vParams.At(P_HAS_ID) = 0;
    ExecMessage(chara, erase, 0);  // erase without an id
    CHECK(stage.Texts() == std::vector<std::string>{"one", "three"});

    ExecMessage(chara, Message("new", 6), 0);  // an id not shown yet is appended
    CHECK(stage.Texts().back() == "new");
}

TEST_CASE("a key-wait message holds the game thread on thPause: sound 11, 10 frames without keys, then sound 12")
{
    cMessageStage stage;
    cCharaObject& chara = stage.Chara();
    ExecMessage(chara, Message("kept"), 0);
    // One entry is used per pass of the pause loop. Entry 3 falls into the first ten frames and
    // entry 14 after them, so the number of presents tells which press ended the message.
    stage.script.buttons.assign(30, 0);
    stage.script.buttons[3] = 1;   // inside the key delay
    stage.script.buttons[14] = 1;

    const cEdCommand command = Paused("wait", TIME_UNTIL_KEY);
    GiveFlows(chara, {MakeFlow(TRIGGER_NONE, {command})});
    // The chain flag belongs to the flow, not to the command, so the scene must name the flow that
    // is running.
    stage.Scene().m_pCurFlow = &chara.m_Flows[0];
    cCommandInst inst;
    inst.m_pCommand = &command;
    // doctest runs the whole case again for each subcase, so both start with a new stage and the
    // same script.
    SUBCASE("the first message of the flow")
    {
        CommandHandlerTable[kMessage](chara, inst);
        CHECK(stage.requests.Sounds() == std::vector<int>{kSoundOpen, kSoundAdvance});
        CHECK(stage.script.presents == 14);
    }
    SUBCASE("a message chained to the one before: no sound 11, no delay")
    {
        chara.m_Flows[0].m_bMessageChain = 1;
        CommandHandlerTable[kMessage](chara, inst);
        CHECK(stage.requests.Sounds() == std::vector<int>{kSoundAdvance});
        // Without the delay the press at entry 3 already counts, after three presents.
        CHECK(stage.script.presents == 3);
    }
    CHECK(stage.Texts() == std::vector<std::string>{"kept"});  // the paused message is gone again
    CHECK(stage.Surfaces() == 1);
    // This and the checks around it hold for both ways: the latch is set, the older message is
    // untouched, and no thread remains on thPause.
    CHECK(stage.Scene().m_bButtonLatch == 1);
    CHECK_FALSE(thPause.HasThread());
}

TEST_CASE("a timed message with pause shows time × 6 frames; display time 1 takes no pause and stays")
{
    cMessageStage stage;
    ExecMessage(stage.Chara(), Paused("timed", TIME_FRAMES, 2), 0);
    // Two tenths make 2 × 6 = 12 frames.
    CHECK(stage.script.presents == 12);
    CHECK(stage.List().empty());
    CHECK(stage.requests.Sounds().empty());

    ExecMessage(stage.Chara(), Paused("until the end", TIME_UNTIL_END), 0);
    // The timed message accounts for all 13 reads. The second one has its pause parameter set too,
    // but its time kind overrides that and it reads nothing.
    CHECK(stage.script.reads == 13);
    CHECK(stage.Texts() == std::vector<std::string>{"until the end"});
}

TEST_CASE("an item's messages chain after the first; a closing stage shows no message")
{
    cMessageStage stage;
    cEdCommand item = Paused("got it", TIME_UNTIL_KEY);
    item.m_cFamily = 1;
    item.m_cKind = 4;
    // The button is down at every even entry. Those at 0 to 8 fall into the ten frames without
    // keys, so the one at 10 ends the message after 10 presents.
    for (int frame = 0; frame < 40; ++frame)
        stage.script.buttons.push_back(frame % 2 == 0 ? 1 : 0);
    stage.Scene().m_bItemMsgChain = 0;
    CHECK(RunItemEffect(stage.m_Stage.Hero(), item) == 0);
    CHECK(stage.Scene().m_bItemMsgChain == 1);
    CHECK(stage.requests.Sounds() == std::vector<int>{kSoundOpen, kSoundAdvance});
    CHECK(stage.script.presents == 10);

    // With the stage closing, neither the plain nor the pausing form may add an object or enter
    // the loop; the read count saved here proves the latter.
    stage.Scene().m_bQuit = 1;
    const int reads = stage.script.reads;
    ExecMessage(stage.Chara(), Message("late"), 0);
    ExecMessage(stage.Chara(), Paused("late", TIME_UNTIL_KEY), 0);
    CHECK(stage.List().empty());
    CHECK(stage.script.reads == reads);
    stage.Scene().m_bQuit = 0;
}
