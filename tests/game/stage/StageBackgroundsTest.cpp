// Backgrounds of a running stage: colour 16 behind an empty layer, parallax, auto-scroll wrap-around
// and the opaque first layer, read from the draw log.
#include "tests/game/platform/DisplayFixture.h"

#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/StageScene.h"
#include "records/EdStage.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// A stage with eight background slots, all off, and a 200 × 100 picture in slots 0 and 1; the
// view at the stage's top-left corner.
class cBackgroundStage {
public:
    // The display has to run before surfaces can be created, so m_Display is declared first. The
    // destructor's body releases the surfaces while that display still exists, since members go
    // only after the body has run.
    cBackgroundStage() : m_Stage({"..", ".P"})
    {
        REQUIRE(m_Display.Start(TestBackEnd::Memory));
        // The slots live in the global load buffer, not in the fixture; the destructor writes this
        // copy back so that the next test does not inherit the changes.
        m_Saved = g_StageLoadBuffer.m_vBacks;
        g_StageLoadBuffer.m_vBacks.assign(8, cEdStageBack());
        for (cEdStageBack& back : g_StageLoadBuffer.m_vBacks)
            back.m_bShowFromStart = 0;
        for (int slot : {0, 1})
            REQUIRE(DDCreateSurface(&g_Surfaces[IMG_BACKGROUND1 + slot], 200, 100, 1, 0, 0, 0, 0));
        // 320 is the 10-cell margin before the stage, so here both parallax offsets are 0 whatever
        // the rate.
        m_Stage.Scene().m_ScrollX.m_dPos = 320;
        m_Stage.Scene().m_ScrollY.m_dPos = 320;
    }
    ~cBackgroundStage()
    {
        for (int slot : {0, 1})
            DDReleaseSurface(&g_Surfaces[IMG_BACKGROUND1 + slot]);
        g_StageLoadBuffer.m_vBacks = m_Saved;
    }

    StageScene& Scene() { return m_Stage.Scene(); }
    cEdStageBack& Back(int slot) { return g_StageLoadBuffer.m_vBacks[slot]; }
    // Each call has its own log, so the lines returned belong to this one draw and the indexes in
    // the tests start from 0.
    std::vector<std::string> Draw(int layer)
    {
        cDrawLog log;
        Scene().DrawBackgrounds(&BackBuffer, layer);
        return log.Lines();
    }

private:
    DisplayTest m_Display;
    cStageFixture m_Stage;
    cCheckedVector<cEdStageBack> m_Saved;
};

std::string FirstTile(const std::vector<std::string>& lines)
{
    return lines.size() > 1 ? lines[1] : "";
}

} // namespace

TEST_CASE("with no background enabled layer 0 is colour 16 and layer 1 draws nothing")
{
    cBackgroundStage stage;
    CHECK(stage.Draw(0) == std::vector<std::string>{"fill BB 0,0 640x480 p16"});
    CHECK(stage.Draw(1).empty());
    stage.Back(0).m_bShowFromStart = 1;
    // The front switch moves the slot to layer 1, so layer 0 counts as empty again and still needs
    // its fill.
    stage.Back(0).m_bFront = 1;
    CHECK(stage.Draw(0) == std::vector<std::string>{"fill BB 0,0 640x480 p16"});  // nothing on this layer
}

TEST_CASE("a parallax rate of 0.5 moves the tiles at half the view's speed; the first layer-0 background is "
          "opaque and the next transparent")
{
    cBackgroundStage stage;
    for (int slot : {0, 1}) {
        stage.Back(slot).m_bShowFromStart = 1;
        stage.Back(slot).m_dSpeedX = stage.Back(slot).m_dSpeedY = 0.5;
    }
    // 100 dots into the stage at rate 0.5 put the first tile at −50.
    stage.Scene().m_ScrollX.m_dPos = 420;
    std::vector<std::string> lines = stage.Draw(0);
    REQUIRE(lines.size() == 2 * (2 + 4 * 5));  // each: a batch of 4 columns × 5 rows
    CHECK(lines[0] == "batch {");
    CHECK(lines[1] == "blt BB -50,0 200x100 <- S55 0,0 f0");
    CHECK(lines[20] == "blt BB 550,400 200x100 <- S55 0,0 f0");
    CHECK(lines[23] == "blt BB -50,0 200x100 <- S56 0,0 f1");
    stage.Scene().m_ScrollX.m_dPos = 620;  // 200 dots further: 100 dots of picture
    stage.Scene().m_ScrollY.m_dPos = 330;
    // (620 − 320) × 0.5 = 150 and (330 − 320) × 0.5 = 5. 150 is still below the picture's width of
    // 200, so it is not wrapped.
    CHECK(FirstTile(stage.Draw(0)) == "blt BB -150,-5 200x100 <- S55 0,0 f0");
    // (200 − 320) × 0.5 = −60; one picture width is added to give 140. A start left negative would
    // put the first tile at +60 and leave a bare strip at the left.
    stage.Scene().m_ScrollX.m_dPos = 200;  // left of the stage: the start is kept non-negative
    CHECK(FirstTile(stage.Draw(0)) == "blt BB -140,-5 200x100 <- S55 0,0 f0");

    stage.Back(0).m_bUseColor = 1;
    stage.Back(0).m_nColor = 7;
    lines = stage.Draw(0);
    CHECK(lines[0] == "fill BB 0,0 640x480 p7");
    CHECK(lines[2].find(" f1") != std::string::npos);
}

TEST_CASE("an auto-scrolling background wraps at its picture size in both directions on both axes")
{
    struct Case {
        const char* name;
        double speed, startX, startY, expectedX, expectedY;  // picture 200 × 100
    };
    // A positive speed lowers the position: 10 − 30 = −20 becomes 180 across and 80 down. A
    // negative one raises it: 190 + 30 = 220 and 90 + 30 = 120 both become 20.
    const Case cases[] = {
        {"leftwards past 0", 30, 10, 10, 180, 80},
        {"rightwards past the size", -30, 190, 90, 20, 20},
        {"within the picture", 5, 50, 50, 45, 45},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // ScrollBackgrounds changes the slot itself, so every case starts from a fresh stage.
        cBackgroundStage stage;
        cEdStageBack& back = stage.Back(0);
        back.m_bShowFromStart = 1;
        back.m_bAutoScrollX = back.m_bAutoScrollY = 1;
        back.m_dSpeedX = back.m_dSpeedY = c.speed;
        back.m_dPosX = c.startX;
        back.m_dPosY = c.startY;
        stage.Scene().ScrollBackgrounds();
        CHECK(back.m_dPosX == c.expectedX);
        CHECK(back.m_dPosY == c.expectedY);
    }
    // The offset is where the tiles start: 180 + 320 − 320.
    cBackgroundStage stage;
    cEdStageBack& back = stage.Back(0);
    back.m_bShowFromStart = back.m_bAutoScrollX = 1;
    back.m_dPosX = 180;
    CHECK(FirstTile(stage.Draw(0)) == "blt BB -180,0 200x100 <- S55 0,0 f0");
}

TEST_CASE("a colour background hides the backgrounds of its layer before it, and only those")
{
    // Slots 0 and 1 hold pictures; slot 2 is a colour on the layer each case gives.
    struct Case {
        const char* name;
        int colourLayer;
        std::vector<std::string> layer0, layer1;
    };
    const std::string picture0 = "blt BB 0,0 200x100 <- S55 0,0 f0", picture1 = "blt BB 0,0 200x100 <- S56 0,0 f1";
    // The pictures' own flags differ because picture 0 is the first drawn on its layer and is
    // copied opaque, while picture 1 goes over it with transparency.
    const Case cases[] = {
        {"a colour behind the characters covers both pictures", 0, {"fill BB 0,0 640x480 p7"}, {}},
        {"a colour in front covers nothing behind the characters", 1, {picture0, picture1}, {"fill BB 0,0 640x480 p7"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cBackgroundStage stage;
        for (int slot : {0, 1, 2})
            stage.Back(slot).m_bShowFromStart = 1;
        stage.Back(2).m_bUseColor = 1;
        stage.Back(2).m_nColor = 7;
        stage.Back(2).m_bFront = c.colourLayer;
        for (int layer : {0, 1}) {
            // Keeps one line for each background: a fill as it stands, or the first blit after a
            // batch opens. The other tiles would only repeat the same slot.
            std::vector<std::string> firstTiles;
            std::vector<std::string> lines = stage.Draw(layer);
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].rfind("fill", 0) == 0 || (i > 0 && lines[i - 1] == "batch {"))
                    firstTiles.push_back(lines[i]);
            CHECK(firstTiles == (layer == 0 ? c.layer0 : c.layer1));
        }
    }
}

TEST_CASE("a picture without a transparent pixel hides the backgrounds of its layer before it; one such pixel "
          "shows them")
{
    cBackgroundStage stage;
    for (int slot : {0, 1})
        stage.Back(slot).m_bShowFromStart = 1;
    DDSURFACEDATA* second = &g_Surfaces[IMG_BACKGROUND1 + 1];
    // Changing one bit of the surface's own key gives a colour that cannot equal it, so after this
    // fill no pixel of the picture is transparent, whatever the key is.
    const DWORD key = second->lpMem->dwColorKey;
    DDFillRectRGB(second, 0, 0, 200, 100, key ^ 0x10);
    std::vector<std::string> lines = stage.Draw(0);
    REQUIRE(lines.size() == 2 + 4 * 5);
    CHECK(lines[1] == "blt BB 0,0 200x100 <- S56 0,0 f0");  // the first drawn: an opaque copy
    // One key pixel in the very last corner is enough to bring slot 0 back. The picture has
    // already been drawn once as opaque, so the answer must follow a change of its pixels and not
    // stay as first found.
    DDFillRectRGB(second, 199, 99, 1, 1, key);
    lines = stage.Draw(0);
    REQUIRE(lines.size() == 2 * (2 + 4 * 5));
    CHECK(lines[1] == "blt BB 0,0 200x100 <- S55 0,0 f0");
    CHECK(lines[23] == "blt BB 0,0 200x100 <- S56 0,0 f1");
}
