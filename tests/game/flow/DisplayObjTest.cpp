// Display objects on the memory display through the recording sink: positions by kind, following
// and latching, auto-adjust, timed removal and frozen frames, the opening box, automatic updates,
// a gone owner, marks and the failure to make a text surface.
#include "game/flow/DisplayObj.h"

#include "game/records/GameGlobals.h"
#include "game/stage/MainWindowRequests.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The message number the last test expects when a text surface cannot be made.
constexpr unsigned kWmClose = 0x0010;
constexpr int kMessageFont = 1;

// A stage with a character (id 7) whose graphic's top-left is at stage dot (200, 150), the view
// scrolled to (64, 32), on the memory display. The message font counts 8 × 16 dots a character, so
// "abc" measures 26 × 18 with its margins.
class cDisplayScene {
public:
    // The log is declared before the display and the stage, so it exists before them and goes
    // after them. The owner's graphic appears on the screen at (200 − 64, 150 − 32) = (136, 118),
    // and the expected positions of the tests below are worked out from that point.
    cDisplayScene() : m_Stage({"E.........", "..........", "##########"})
    {
        REQUIRE(m_Display.Start(TestBackEnd::Memory));
        cCharaObject& owner = m_Stage.Chara(0);
        owner.m_nId = 7;
        owner.m_dX = 200;
        owner.m_dY = 150;
        owner.m_nOffX = owner.m_nOffY = 0;
        owner.m_nGraphW = owner.m_nGraphH = 32;
        cFont& font = g_Fonts[kMessageFont];
        // The fonts are global, so the message font's cell size is kept here and the destructor
        // puts it back. Without that, later tests would measure their text with 8 × 16 cells.
        m_nSavedCellW = font.m_nCellW;
        m_nSavedCellH = font.m_nCellH;
        font.m_nCellW = 8;
        font.m_nCellH = 16;
        Scroll(64, 32);
        // The surface list is global too. Its length at this point is the zero from which
        // NewSurfaces counts, so surfaces that were there before do not disturb a test.
        m_nSavedSurfaces = static_cast<int>(g_MessageSurfaces.size());
    }
    ~cDisplayScene()
    {
        // The destructor's body runs before the members are destroyed, so the list is emptied
        // while the stage and the display still exist.
        Scene().m_DisplayObjs.clear();
        g_Fonts[kMessageFont].m_nCellW = m_nSavedCellW;
        g_Fonts[kMessageFont].m_nCellH = m_nSavedCellH;
    }
    cDisplayScene(const cDisplayScene&) = delete;
    cDisplayScene& operator=(const cDisplayScene&) = delete;

    StageScene& Scene() { return m_Stage.Scene(); }
    void Scroll(double x, double y)
    {
        Scene().m_ScrollX.m_dPos = x;
        Scene().m_ScrollY.m_dPos = y;
    }
    int NewSurfaces() const { return static_cast<int>(g_MessageSurfaces.size()) - m_nSavedSurfaces; }

    // One drawn frame of the object; its lines.
    std::vector<std::string> Draw(cDisplayObj& obj, int frozen = 0, int* result = nullptr)
    {
        // The log starts empty, so the lines returned belong to this one drawing and not to the
        // making of the object or an earlier frame.
        log.Clear();
        // The result is 1 once the object's time has run out and 0 while it stays. A caller that
        // wants it passes a pointer, the others leave it null.
        const int r = DrawDisplayObj(obj, &BackBuffer, frozen);
        if (result)
            *result = r;
        return log.Lines();
    }

    cDrawLog log;

private:
    DisplayTest m_Display;
    cStageFixture m_Stage;
    int m_nSavedSurfaces = 0;
    int m_nSavedCellW = 0, m_nSavedCellH = 0;
};

// A message "abc" for a time (no opening box) at a position, owned by the character.
DisplayObjParams Message(int posKind, const char* text = "abc")
{
    DisplayObjParams p;
    p.nKind = DISPLAY_MESSAGE;
    p.text = text;
    p.nPosKind = posKind;
    // With 32-dot cells this is (64, 96), and the offset below makes it (69, 102) for a position
    // on the screen. The position kinds tied to the owner or the screen centre leave the cell out
    // and add just the offset.
    p.nCellX = 2;
    p.nCellY = 3;
    p.nOffsetX = 5;
    p.nOffsetY = 6;
    // With this time kind the message shows its text from the first draw. The test of the opening
    // box sets another kind to get the growing boxes.
    p.nTimeKind = TIME_UNTIL_END;
    p.nOwnerId = 7;
    return p;
}

// The top-left of the message's blit in the lines, "x,y".
std::string BlitAt(const std::vector<std::string>& lines)
{
    // The search at position 0 is a test for the prefix, and 7 is its length. The space after
    // "blt" keeps stretched copies, logged as "bltex", from matching. The first match wins, so
    // with several messages in one log this finds the one drawn first.
    for (const std::string& line : lines)
        if (line.rfind("blt BB ", 0) == 0)
            return line.substr(7, line.find(' ', 7) - 7);
    return "none";
}

} // namespace

TEST_CASE("the position of each position kind, from the owner, the screen or the stage")
{
    struct Case {
        int posKind;
        std::string at;
    };
    // Owner on screen at (136, 118), 32 × 32; message 26 × 18, offsets (5, 6), cell (2, 3).
    const std::vector<Case> cases = {
        {POSITION_SCREEN_CENTRE, "312,237"}, {POSITION_ABOVE_SELF, "144,106"}, {POSITION_BELOW_SELF, "144,157"},
        {POSITION_CENTRE_SELF, "144,131"},   {POSITION_ABOVE_HERO, "144,106"}, {POSITION_BELOW_HERO, "144,157"},
        {POSITION_CENTRE_HERO, "144,131"},   {POSITION_SCREEN, "69,102"},      {POSITION_STAGE, "325,390"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.posKind);
        cDisplayScene scene;
        cDisplayObj obj(Message(c.posKind));
        // Three characters of 8 dots and a margin of 1 on both sides give 26, and one row of 16
        // dots with its margins gives 18.
        CHECK(obj.m_nWidth == 26);
        CHECK(obj.m_nHeight == 18);
        CHECK(BlitAt(scene.Draw(obj)) == c.at);
        // The object is a local and not in the scene's list, so its surface is taken out by hand.
        // It would otherwise stay in the global list and count in the next scene's starting
        // number.
        RemoveMessageSurface(obj);
    }
}

TEST_CASE("following: the screen centre without follow-screen stays on the stage; with it, on the screen")
{
    cDisplayScene scene;
    cDisplayObj anchored(Message(POSITION_SCREEN_CENTRE));
    DisplayObjParams p = Message(POSITION_SCREEN_CENTRE);
    p.bFollowScreen = 1;
    cDisplayObj following(p);
    // The second pair differs in the follow switch alone: atOwner is made before it is set and
    // latched after.
    DisplayObjParams q = Message(POSITION_ABOVE_SELF);
    cDisplayObj atOwner(q);
    q.bFollowScreen = 1;
    cDisplayObj latched(q);
    // All four are drawn once before the view moves, so the later draws show which places are kept
    // on the screen and which move with the stage.
    CHECK(BlitAt(scene.Draw(anchored)) == "312,237");
    CHECK(BlitAt(scene.Draw(following)) == "312,237");
    CHECK(BlitAt(scene.Draw(atOwner)) == "144,106");
    CHECK(BlitAt(scene.Draw(latched)) == "144,106");
    // The view moves 10 dots right and 20 down, so what is tied to the stage shifts by (−10, −20):
    // 312 becomes 302 and 237 becomes 217.
    scene.Scroll(74, 52);
    CHECK(BlitAt(scene.Draw(anchored)) == "302,217");
    CHECK(BlitAt(scene.Draw(following)) == "312,237");
    CHECK(BlitAt(scene.Draw(atOwner)) == "134,86");  // placed anew at its owner
    CHECK(BlitAt(scene.Draw(latched)) == "144,106"); // stays where it first was on the screen
    for (cDisplayObj* obj : {&anchored, &following, &atOwner, &latched})
        RemoveMessageSurface(*obj);
}

TEST_CASE("auto-adjust keeps the box on the screen, below the 20-dot band")
{
    struct Case {
        int x, y;
        std::string at;
    };
    // Screen coordinates (kind 7 at cell 0): message 26 × 18.
    const std::vector<Case> cases = {
        {-5, 100, "0,100"}, {613, 100, "614,100"}, {612, 100, "612,100"}, {100, 5, "100,20"},
        {100, 461, "100,462"}, {100, 460, "100,460"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        cDisplayScene scene;
        DisplayObjParams p = Message(POSITION_SCREEN);
        // At cell 0 the offsets alone are the screen coordinates, so the table can name them
        // directly.
        p.nCellX = p.nCellY = 0;
        p.nOffsetX = c.x;
        p.nOffsetY = c.y;
        p.bAutoAdjust = 1;
        p.bFollowScreen = 1;
        cDisplayObj obj(p);
        CHECK(BlitAt(scene.Draw(obj)) == c.at);
        RemoveMessageSurface(obj);
    }
}

TEST_CASE("a 180-frame message is drawn 180 times and removed with its surface on the 181st")
{
    cDisplayScene scene;
    DisplayObjParams p = Message(POSITION_SCREEN_CENTRE);
    p.nTimeKind = TIME_FRAMES;
    p.nFrames = 180;
    // The message goes into the stage's list because DrawDisplayList is what removes an ended
    // object together with its surface. Drawing it alone would only report the end.
    scene.Scene().m_DisplayObjs.emplace_back(p);
    CHECK(scene.NewSurfaces() == 1);
    int drawn = 0;
    for (int frame = 1; frame <= 180; ++frame) {
        scene.log.Clear();
        DrawDisplayList(scene.Scene().m_DisplayObjs, &BackBuffer, 0);
        // The comparison adds 1 for a frame in which the message was copied to the screen. The log
        // is cleared before each drawing, so no frame is counted twice.
        drawn += BlitAt(scene.log.Lines()) != "none";
    }
    CHECK(drawn == 180);
    // After the 180th drawing the object is still in the list, because its end is noticed only by
    // the next drawing, which finds no frames left.
    CHECK(scene.Scene().m_DisplayObjs.size() == 1);
    scene.log.Clear();
    DrawDisplayList(scene.Scene().m_DisplayObjs, &BackBuffer, 0);
    // The batch is opened and closed around nothing: the drawing that removes the message no
    // longer shows it.
    CHECK(scene.log.Lines() == std::vector<std::string>{"batch {", "batch }"});
    CHECK(scene.Scene().m_DisplayObjs.empty());
    CHECK(scene.NewSurfaces() == 0);
}

TEST_CASE("while play is held only objects with the pause switch count down")
{
    cDisplayScene scene;
    DisplayObjParams p;
    p.nTimeKind = TIME_FRAMES;
    p.nFrames = 2;
    // Both objects count 2 frames and differ only in the pause switch, which is set between the
    // two.
    cDisplayObj held(p);
    p.bPause = 1;
    cDisplayObj counting(p);
    int result = 0;
    for (int i = 0; i < 5; ++i)
        scene.Draw(held, 1, &result);
    CHECK(result == 0);
    // Five held drawings took nothing from the count, so the object still has its full 2 frames
    // when play goes on.
    CHECK(held.m_nFrames == 2);
    // Two frames allow two drawings with result 0, and the third reports the end, in the same way
    // as the 180-frame message above.
    scene.Draw(counting, 1, &result);
    scene.Draw(counting, 1, &result);
    CHECK(result == 0);
    scene.Draw(counting, 1, &result);
    CHECK(result == 1);
}

TEST_CASE("a message placed at a character that is removed disappears in the same drawing")
{
    cDisplayScene scene;
    DisplayObjParams p = Message(POSITION_ABOVE_SELF);
    // The scene has only character 7, so number 99 stands for an owner that is gone.
    p.nOwnerId = 99;
    scene.Scene().m_DisplayObjs.emplace_back(p);
    // The text surface is made even though the owner cannot be found. The missing owner counts
    // only when the message is drawn.
    CHECK(scene.NewSurfaces() == 1);
    DrawDisplayList(scene.Scene().m_DisplayObjs, &BackBuffer, 0);
    CHECK(scene.Scene().m_DisplayObjs.empty());
    CHECK(scene.NewSurfaces() == 0);
    // The log still holds the lines from making the surface. They do not matter, since BlitAt
    // looks only for copies to the screen.
    CHECK(BlitAt(scene.log.Lines()) == "none");
}

TEST_CASE("an opening message shows 9 growing boxes, 0.1 to 0.9 of its size, before its text; a chained one opens at once")
{
    cDisplayScene scene;
    DisplayObjParams p = Message(POSITION_SCREEN);
    p.nCellX = p.nCellY = 0;
    p.nOffsetX = 100;
    p.nOffsetY = 100;
    // Unlike the time kind set by Message, this one starts with the opening box.
    p.nTimeKind = TIME_UNTIL_KEY;
    cDisplayObj opening(p);
    CHECK(opening.m_bOpening == 1);
    std::vector<std::string> boxes;
    // The object has no pause switch, yet its box grows in held drawings. Growth must not depend
    // on that switch, or a message shown by the pause loop would never reach its text.
    for (int frame = 1; frame <= 9; ++frame) {
        const std::vector<std::string> lines = scene.Draw(opening, 1);  // the pause loop draws it
        REQUIRE(lines.size() == 1);
        boxes.push_back(lines[0]);
    }
    // Sizes and places are cut to whole dots separately. At 0.1 the box is 2.6 × 1.8, so 2 × 1,
    // and its corner is 100 + (26 − 2.6) / 2 = 111.7 and 100 + (18 − 1.8) / 2 = 108.1, so (111,
    // 108). At 0.5 the corner (106.5, 104.5) becomes (106, 104).
    CHECK(boxes[0] == "box BB 111,108 2x1 F1");
    CHECK(boxes[4] == "box BB 106,104 13x9 F1");
    CHECK(boxes[8] == "box BB 101,100 23x16 F1");
    // The tenth drawing is the first with the text, at the message's own corner.
    CHECK(BlitAt(scene.Draw(opening, 1)) == "100,100");
    p.bChain = 1;
    cDisplayObj chained(p);
    CHECK(chained.m_bOpening == 0);
    CHECK(BlitAt(scene.Draw(chained, 1)) == "100,100");
    RemoveMessageSurface(opening);
    RemoveMessageSurface(chained);
}

TEST_CASE("the text surface: drawn once at (1, 1), on colour 0 or in the window box, the text never a format")
{
    cDisplayScene scene;
    DisplayObjParams p = Message(POSITION_SCREEN_CENTRE, "%s%n");
    cDisplayObj plain(p);
    // The log is read without clearing it first, so the two lines are all that has been logged
    // since the scene was set up.
    const std::vector<std::string> plainLines = scene.log.Lines();
    REQUIRE(plainLines.size() == 2);
    // Four characters give 4 × 8 + 2 = 34 dots. The log must show the percent signs as they were
    // given. Treated as a format, the text would make the program read arguments that do not
    // exist.
    CHECK(plainLines[0] == "fill X0 0,0 34x18 p0");
    CHECK(plainLines[1] == "text X0 1,1 F1 \"%s%n\"");
    scene.log.Clear();
    p.bWindow = 1;
    cDisplayObj window(p);
    REQUIRE(scene.log.Lines().size() == 2);
    // The log was cleared, and its naming starts over with it: this second surface is X0 again
    // although the first one still exists.
    CHECK(scene.log.Lines()[0] == "box X0 0,0 34x18 F1");
    RemoveMessageSurface(plain);
    RemoveMessageSurface(window);
    CHECK(scene.NewSurfaces() == 0);
}

TEST_CASE("automatic updates: on frames at the interval; a longer text replaces the surface, one of the same size reuses it")
{
    cDisplayScene scene;
    int& value = scene.Scene().m_StageVars.At(3);
    // The variable is set before the message is made, because the constructor already puts its
    // value into the text.
    value = 1;
    DisplayObjParams p = Message(POSITION_SCREEN_CENTRE, "v=#S3.");
    p.bVariables = p.bAutoUpdate = 1;
    p.nUpdateInterval = 10;
    cDisplayObj obj(p);
    cDisplayObj later(Message(POSITION_SCREEN_CENTRE));  // its surface follows obj's in the list
    CHECK(obj.m_strText == "v=1");
    CHECK(obj.m_strSource == "v=#S3.");
    // The address is kept to see whether the update reuses the surface. An equal address alone
    // would not prove it, as a surface removed and made again could land in the same place. The
    // check on the end of the list settles that, since a new surface would stand after later's.
    DDSURFACEDATA* first = obj.m_pSurface;
    CHECK(&g_MessageSurfaces.back() == later.m_pSurface);

    value = 2;
    // With an interval of 10, frame 15 is not due, while 20 and 30 are.
    scene.Scene().m_nFrameCount = 15;
    scene.Draw(obj);
    CHECK(obj.m_strText == "v=1");  // not a frame of the interval
    scene.Scene().m_nFrameCount = 20;
    const std::vector<std::string> same = scene.Draw(obj);
    CHECK(obj.m_strText == "v=2");
    CHECK(obj.m_pSurface == first);
    CHECK(&g_MessageSurfaces.back() == later.m_pSurface);  // not made again
    // The surface is first prepared anew, then the text is written at index 1, and the copy to the
    // screen comes last.
    REQUIRE(same.size() == 3);
    CHECK(same[1] == "text X0 1,1 F1 \"v=2\"");

    // Five characters need 5 × 8 + 2 = 42 dots, more than the 26 of the old surface, so this one
    // cannot be used again.
    value = 100;
    scene.Scene().m_nFrameCount = 30;
    scene.Draw(obj);
    CHECK(obj.m_strText == "v=100");
    CHECK(obj.m_nWidth == 42);
    CHECK(&g_MessageSurfaces.back() == obj.m_pSurface);  // a new surface, made after later's
    CHECK(obj.m_pSurface->nWidth == 42);
    // The count stays at 2 because the replaced surface was removed. Otherwise a growing counter
    // would leave one behind at each change of size.
    CHECK(scene.NewSurfaces() == 2);
    RemoveMessageSurface(obj);
    RemoveMessageSurface(later);
}

// The game's setting that a pause hides the placed objects, on while it lives.
struct cHidePlacedOnPause {
    // Member initializers run before the constructor's body, so the old setting is read before the
    // body overwrites it.
    int nSaved = g_System.m_bHidePlacedOnPause;
    cHidePlacedOnPause() { g_System.m_bHidePlacedOnPause = 1; }
    ~cHidePlacedOnPause() { g_System.m_bHidePlacedOnPause = nSaved; }
};

// The index of the first line that draws onto the screen, or the number of lines.
size_t FirstScreenDraw(const std::vector<std::string>& lines)
{
    // A line that names the screen with a space on both sides is a draw onto it, and lines that
    // begin with "batch" are passed over. When nothing draws onto the screen the result is the
    // number of lines, which the caller has to rule out before comparing.
    for (size_t n = 0; n < lines.size(); ++n)
        if (lines[n].find(" BB ") != std::string::npos && lines[n].rfind("batch", 0) != 0)
            return n;
    return lines.size();
}

TEST_CASE("a self-updating message's new text goes into its surface before the frame's first draw onto the screen, "
          "once; not while a pause hides the placed objects")
{
    // Drawn among the screen's draws, the text would make the Direct3D renderer draw everything it
    // holds for the screen first and start again after it.
    struct Case {
        const char* name;
        int nState;
        const char* shown;
        int nTexts;
    };
    const Case cases[] = {{"playing", 2, "v=2", 1}, {"paused, the placed objects hidden", 3, "v=1", 0}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cDisplayScene scene;
        cHidePlacedOnPause hide;
        StageScene& stage = scene.Scene();
        int& value = stage.m_StageVars.At(3);
        // The counter takes in the value 1 when it is made. The value changes to 2 afterwards, so
        // the drawing has a new text to write.
        value = 1;
        // A message without a window drawn onto the screen before the counter in the list.
        stage.m_DisplayObjs.emplace_back(Message(POSITION_SCREEN_CENTRE));
        DisplayObjParams p = Message(POSITION_SCREEN, "v=#S3.");
        p.bVariables = p.bAutoUpdate = 1;
        // An interval of 1 makes any frame due, so the frame count need not be set.
        p.nUpdateInterval = 1;
        stage.m_DisplayObjs.emplace_back(p);
        // The reference is taken after the last insertion, so no later one can make it invalid.
        cDisplayObj& counter = stage.m_DisplayObjs.back();
        value = 2;
        stage.m_nState = c.nState;
        scene.log.Clear();
        stage.Draw(0, 0, 0, 0);
        const std::vector<std::string> lines = scene.log.Lines();

        CHECK(counter.m_strText == c.shown);
        const std::string text = "text " + scene.log.Name(counter.m_pSurface) + " 1,1 F1 \"v=2\"";
        const auto written = std::find(lines.begin(), lines.end(), text);
        CHECK(std::count(lines.begin(), lines.end(), text) == c.nTexts);
        // Nothing was written in this case, so the iterator is the end of the lines and must not
        // be used as a position.
        if (c.nTexts == 0)
            continue;
        // Without a draw onto the screen the next check would hold for any position and prove
        // nothing.
        REQUIRE(FirstScreenDraw(lines) < lines.size());
        CHECK(static_cast<size_t>(written - lines.begin()) < FirstScreenDraw(lines));
        // The space after the name keeps X1 from matching X10.
        const std::string shown = "<- " + scene.log.Name(counter.m_pSurface) + " ";
        // The new text also has to reach the screen in the same frame, by exactly one copy from
        // the counter's surface.
        CHECK(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                  return line.rfind("blt BB ", 0) == 0 && line.find(shown) != std::string::npos;
              }) == 1);
    }
}

TEST_CASE("marks: 16 × 16, rising up to 7 dots over their 30 frames above the owner")
{
    cDisplayScene scene;
    DisplayObjParams p;
    p.nKind = DISPLAY_EXTRA_LIFE;
    p.nPosKind = POSITION_ABOVE_HERO;
    p.bFollowScreen = 1;
    p.nTimeKind = TIME_FRAMES;
    p.nFrames = 30;
    p.nOwnerId = 7;
    cDisplayObj life(p);
    // A mark has no text surface of its own, so this test has none to remove.
    CHECK(life.m_pSurface == nullptr);
    CHECK(life.m_nWidth == 16);
    // Above the owner at (136, 118): (144, 102).
    CHECK(scene.Draw(life) == std::vector<std::string>{"blt BB 144,102 16x16 <- S49 0,48 f1"});
    // With the draw above and the one below, these 28 make 30, the mark's whole time. By then it
    // has risen from 102 to 95.
    for (int frame = 2; frame < 30; ++frame)
        scene.Draw(life);
    CHECK(scene.Draw(life) == std::vector<std::string>{"blt BB 144,95 16x16 <- S49 0,48 f1"});
    int result = 0;
    scene.Draw(life, 0, &result);
    CHECK(result == 1);

    p.nKind = DISPLAY_CELL;
    p.nCellKind = 2;  // an item: its small picture
    p.nCellNumber = 16;
    // A new object starts its rise from the beginning, so it is back at 102.
    cDisplayObj cell(p);
    CHECK(scene.Draw(cell) == std::vector<std::string>{"blt BB 144,102 16x16 <- S42 32,16 f1"});
    p.nOwnerId = 99;
    cDisplayObj orphan(p);
    // A mark whose owner is gone stays and counts, whereas a message in the same position is
    // removed at once.
    CHECK(scene.Draw(orphan, 0, &result).empty());  // nothing drawn, still counting
    CHECK(result == 0);
}

TEST_CASE("a text surface that cannot be made closes the game; the object has no surface and draws nothing")
{
    cStageFixture stage({"E..", "###"});
    // The recorder has to exist before the message is made, since the request to close is sent
    // from the constructor.
    cRequestRecorder requests;
    cDrawLog log;
    const std::size_t before = g_MessageSurfaces.size();
    cDisplayObj obj(Message(POSITION_SCREEN_CENTRE));  // no display is open
    // The failed surface leaves no entry in the global list, so there is nothing to remove
    // afterwards.
    CHECK(obj.m_pSurface == nullptr);
    CHECK(g_MessageSurfaces.size() == before);
    REQUIRE(requests.All().size() == 1);
    CHECK(requests.All()[0].message == kWmClose);
    log.Clear();
    // The result is 0, so the object does not report an end. The drawing has to cope with the null
    // surface by itself.
    CHECK(DrawDisplayObj(obj, &BackBuffer, 0) == 0);
    CHECK(log.Lines().empty());
}
