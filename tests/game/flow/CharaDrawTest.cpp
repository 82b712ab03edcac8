// Character drawing through the recording sink: each draw mode's calls, the blink and translucent
// sequences, frozen frames, a transparent character, the end of a dying character, marks and the
// HP and SP gauges.
#include "game/flow/CharaBase.h"

#include "game/flow/CharaEffectModes.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/SurfaceTypes.h"
#include "game/records/GameGlobals.h"
#include "records/EffectRecords.h"
#include "records/SystemData.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// A computer character of the stage pinned with its graphic at (100, 200) of the back buffer,
// a 32-bit DirectDraw-form screen, and the CharaEffect entries a test gives.
class cCharaDrawScene {
public:
    // The character stands at the map's first cell, but the pin set below decides where it is
    // drawn, so the expected coordinates do not depend on the map.
    cCharaDrawScene() : m_Stage({"E..", "###"})
    {
        // Drawing needs at least one animation set; an existing table is left as it is.
        if (g_Database.m_vAnimeSets.empty())
            g_Database.m_vAnimeSets.resize(1);
        // Depth and frame rate are globals. They are saved before being overwritten so that the
        // destructor can put them back, even when a test has changed them again.
        m_nSavedBpp = g_DD.nBpp;
        m_nSavedRate = g_nFrameRate;
        g_DD.nBpp = 32;
        g_nFrameRate = 60;
        // The surfaces are chosen after the colour depth has been set to 32.
        SelectCharaSurfaces();
        cCharaBase& chara = Chara();
        chara.m_bPinX = chara.m_bPinY = 1;
        chara.m_nPinLeft = 100;
        chara.m_nPinTop = 200;
    }
    ~cCharaDrawScene()
    {
        g_DD.nBpp = m_nSavedBpp;
        g_nFrameRate = m_nSavedRate;
    }
    // The destructor restores globals, so a copy would restore them a second time, possibly while
    // another scene relies on its own values.
    cCharaDrawScene(const cCharaDrawScene&) = delete;
    cCharaDrawScene& operator=(const cCharaDrawScene&) = delete;

    cCharaBase& Chara() { return m_Stage.Chara(0); }

    // Entry 1 of the CharaEffect database becomes (kind, params) and runs on the character.
    void Start(int kind, std::vector<int> params, int order = EFFECT_PLAY_NORMAL)
    {
        // The effect runs as number 1 because number 0 means that no effect is running; the table
        // therefore needs two entries.
        g_Database.m_vCharaEffects.resize(2);
        cEdCharaEffect& entry = g_Database.m_vCharaEffects[1];
        entry.m_nKind = kind;
        // Parameters that a test leaves out are written as 0, so values from an earlier Start
        // cannot linger in the shared table.
        for (int i = 0; i < kEffectParamCount; ++i)
            entry.m_nParams[i] = i < static_cast<int>(params.size()) ? params[i] : 0;
        // The tables are rebuilt after the entry has been filled and before the character takes
        // the effect from them.
        m_Data.BuildTables();
        Chara().m_CharaEffect.Set(1, order, 0);
    }

    // The character as a giant of factor 2 (64 × 64 from a 32-dot sheet: stretched).
    void MakeGiant()
    {
        // Changing the record's factor does not resize the graphic here, so the drawn size is set
        // to 2 × 32 = 64 by hand and the two have to agree.
        Chara().m_Rec.m_cGiant = 2;
        Chara().m_nGraphW = Chara().m_nGraphH = 64;
    }

    cDrawLog log;

private:
    // Members are built in the order of declaration: the database exists before the stage that
    // uses it and is destroyed after it.
    cDatabaseFixture m_Data;
    cStageFixture m_Stage;
    int m_nSavedBpp = 0, m_nSavedRate = 0;
};

// The lines of one drawn frame: the stage places its objects on the screen, the character draws.
std::vector<std::string> DrawOnce(cCharaDrawScene& scene, int frozen = 0)
{
    // The log is emptied first, so the returned lines belong to this frame alone.
    scene.log.Clear();
    // Objects must be placed before the character draws, because this step turns the pinned
    // position into the screen position.
    g_pStageScene->PlaceObjectsOnScreen();
    scene.Chara().Draw(&BackBuffer, frozen);
    return scene.log.Lines();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += (all.empty() ? "" : " | ") + line;
    return all;
}

// Per drawn frame: 1 when the frame drew the character with that operation ("blt", "blend").
std::string Shown(cCharaDrawScene& scene, int frames, const std::string& op)
{
    std::string shown;
    for (int i = 0; i < frames; ++i) {
        // The first line alone is tested, so a mark drawn after the character does not count. The
        // space after the operation keeps "blt" from matching "bltex".
        const std::vector<std::string> lines = DrawOnce(scene);
        shown += !lines.empty() && lines[0].rfind(op + " ", 0) == 0 ? '1' : '0';
    }
    return shown;
}

// The character sheet is not loaded here, so every cell is the top-left cell of Character1: S4
// in video memory, S22 its system copy (also the chosen one without hardware stretching). Work
// surfaces are S68.
struct ModeCase {
    const char* name;
    int kind;
    std::vector<int> params;
    std::string lines;
};

} // namespace

TEST_CASE("each draw mode sends its copy with the effect's start value, for a cell drawn at its own size")
{
    // Three strips of 32 rows are rounded up to 11 rows each. The lens radius is (int)(√2 × 16) =
    // 22 and its work area 2 × 22 = 44; shifted by (4, -2), the larger half grows to 20, so the
    // radius is (int)(√2 × 20) = 28 and the area 56. Enlarging from 32 to 64 adds 32 dots, half of
    // them on each side, hence 100 - 16 = 84.
    const std::vector<ModeCase> cases = {
        {"plain", 0, {}, "blt BB 100,200 32x32 <- S4 0,0 f1"},
        {"破裂", 1, {5, 3, 32}, "burst BB 100,200 32x32 <- S4 0,0 d3 f1"},
        {"分割（横） of 3: strips of 11 rows", 2, {5, 4, 32, 3}, "splith BB 100,200 32x32 s11 d4 <- S4 0,0 f1"},
        {"分割（縦）", 3, {5, 4, 32, 4}, "splitv BB 100,200 32x32 s8 d4 <- S4 0,0 f1"},
        {"波（横）", 4, {5, 6, 32, 2, 3}, "waveh BB 100,200 32x32 n2 a6 p0 b3 <- S4 0,0 f1"},
        {"波（縦）", 5, {5, 6, 32, 2, 3}, "wavev BB 100,200 32x32 n2 a6 p0 b3 <- S4 0,0 f1"},
        {"点滅 hides the first frame", 6, {10, 2}, ""},
        {"回転A about the centre", 7, {10, 30, 1440}, "rotate BB 116,216 32x32 o16,16 a30 <- S22 0,0 f1"},
        {"回転B", 8, {10, 45, 1440}, "rotate BB 116,216 32x32 o16,16 a45 <- S22 0,0 f1"},
        {"回転（奥）", 9, {10, 20, 256}, "flip BB 100,200 32x32 <- S22 0,0 / S22 0,0 32x32 f1 s20 x0"},
        {"円 from the cell's centre", 10, {5, 12, 0, 2}, "circle BB 116,216 h16,16 r12 b2 <- S4 16,16 f1"},
        {"拡大 to 64: 64 × 64 at (−16, −16)", 11, {10, 64, 32}, "bltex BB 84,184 64x64 <- S22 0,0 32x32 f1"},
        {"拡大 at 32: its own size", 11, {10, 32, 64}, "bltex BB 100,200 32x32 <- S22 0,0 32x32 f1"},
        {"レンズ: radius (int)(√2 × 16), filter work cleared 2r", 12, {10, 100, 5, 0, 0},
         "fill S68 0,0 44x44 p0 | blt S68 0,0 32x32 <- S4 0,0 f0 | lens BB 116,216 r22 k100 <- S68 16,16 f1"},
        {"レンズ shifted", 12, {10, 50, 5, 4, -2},
         "fill S68 0,0 56x56 p0 | blt S68 0,0 32x32 <- S4 0,0 f0 | lens BB 120,214 r28 k50 <- S68 20,14 f1"},
        {"色変化", 13, {10, 2, 4, 40}, "wash BB 100,200 32x32 <- S22 0,0 f1 c40 d2"},
        {"半透明", 14, {10, 9999}, "blend BB 100,200 32x32 <- S22 0,0 f1 a128"},
        {"モザイク", 15, {10, 4, 8}, "mosaic BB 100,200 32x32 c4 <- S22 0,0 f1"},
        {"ぼかし", 16, {10, 1, 4}, "blur BB 100,200 32x32 r1,1 <- S22 0,0 f1"},
        {"a damaged kind draws plainly", 40, {10, 1, 4}, "blt BB 100,200 32x32 <- S4 0,0 f1"},
        {"分割 of 0 strips: one strip, no division by zero", 2, {5, 4, 32, 0},
         "splith BB 100,200 32x32 s32 d4 <- S4 0,0 f1"},
        {"波 with bands of 0 rows: bands of 1", 4, {5, 6, 32, 2, 0}, "waveh BB 100,200 32x32 n2 a6 p0 b1 <- S4 0,0 f1"},
    };
    for (const ModeCase& c : cases) {
        CAPTURE(c.name);
        // Each case gets its own scene, since effects keep counters that would carry over into the
        // next first frame.
        cCharaDrawScene scene;
        scene.Start(c.kind, c.params);
        // The joined text is compared as a whole, so an extra call or a different order fails too.
        // The empty string expected for 点滅 means that no call was made.
        CHECK(Joined(DrawOnce(scene)) == c.lines);
    }
}

TEST_CASE("a giant character goes through the work surface, with its values scaled by the giant size")
{
    // Distances double with factor 2: burst 3 becomes 6, wave height 6 becomes 12, circle radius
    // 12 becomes 24. The wave count and the mosaic cell keep their values. The turned source needs
    // (int)(32 × √2) = 45 dots and is then stretched to 90 around (132, 232), so its corner is 132
    // - 45 = 87. 拡大 still adds 32 dots rather than doubling them: 64 + 32 = 96.
    const std::vector<ModeCase> cases = {
        {"plain", 0, {}, "bltex BB 100,200 64x64 <- S22 0,0 32x32 f1"},
        {"破裂", 1, {5, 3, 32}, "bltex S68 0,0 64x64 <- S22 0,0 32x32 f0 | burst BB 100,200 64x64 <- S68 0,0 d6 f1"},
        {"波（横）", 4, {5, 6, 32, 2, 3},
         "bltex S68 0,0 64x64 <- S22 0,0 32x32 f0 | waveh BB 100,200 64x64 n2 a12 p0 b6 <- S68 0,0 f1"},
        {"回転A (DirectDraw): the source turned with room for its corners", 7, {10, 30, 1440},
         "fill S68 0,0 45x45 p0 | rotate S68 22,22 32x32 o16,16 a30 <- S22 0,0 f0 | "
         "bltex BB 87,187 90x90 <- S68 0,0 45x45 f1"},
        {"円", 10, {5, 12, 0, 2},
         "bltex S68 0,0 64x64 <- S22 0,0 32x32 f0 | circle BB 132,232 h32,32 r24 b4 <- S68 32,32 f1"},
        {"拡大 to 64", 11, {10, 64, 32},
         "bltex S68 0,0 64x64 <- S22 0,0 32x32 f0 | bltex BB 84,184 96x96 <- S68 0,0 64x64 f1"},
        {"モザイク straight from filter work", 15, {10, 4, 8},
         "bltex S68 0,0 64x64 <- S22 0,0 32x32 f0 | mosaic BB 100,200 64x64 c4 <- S68 0,0 f1"},
    };
    for (const ModeCase& c : cases) {
        CAPTURE(c.name);
        cCharaDrawScene scene;
        scene.MakeGiant();
        scene.Start(c.kind, c.params);
        CHECK(Joined(DrawOnce(scene)) == c.lines);
    }
}

TEST_CASE("ぼかし on an 8-bit screen washes toward colour 31 instead")
{
    cCharaDrawScene scene;
    // The depth is changed after the scene has set it to 32; the scene's destructor restores the
    // value from before both changes.
    g_DD.nBpp = 8;
    scene.Start(16, {10, 3, 4});
    // The blur's start value 3 is reused as the strength of the wash.
    CHECK(Joined(DrawOnce(scene)) == "wash BB 100,200 32x32 <- S22 0,0 f1 c31 d3");
}

TEST_CASE("点滅 hides the character for p1 + 1 frames, then shows and hides it for p1 frames in turn")
{
    cCharaDrawScene scene;
    scene.Start(6, {10, 2});
    // With interval 2 the pattern is 3 hidden, 2 shown, 2 hidden, 2 shown, 2 hidden. The first
    // stretch is one frame longer because the counter begins at 0 and must pass the interval.
    CHECK(Shown(scene, 11, "blt") == "00011001100");
}

TEST_CASE("半透明 is translucent for p1 + 1 frames; with 9999 for the whole effect")
{
    SUBCASE("interval 2")
    {
        cCharaDrawScene scene;
        scene.Start(14, {10, 2});
        // The same counting as for 点滅 but starting with the effect visible: 3 translucent, 2
        // plain, 2 translucent, 2 plain.
        CHECK(Shown(scene, 9, "blend") == "111001100");
    }
    SUBCASE("interval 9999, until the effect of 0.5 s ends")
    {
        cCharaDrawScene scene;
        scene.Start(14, {5, 9999});
        // 0.5 s at 60 frames a second is 30 frames. The effect is still set after them, since it
        // ends when its time has been passed, not when it is reached.
        CHECK(Shown(scene, 30, "blend") == std::string(30, '1'));
        CHECK(scene.Chara().m_CharaEffect.m_nEffect == 1);
        // The ending frame is still drawn with the effect; the effect number is cleared after
        // drawing, so the plain copy starts one frame later.
        CHECK(Shown(scene, 1, "blend") == "1");  // the 31st frame ends it
        CHECK(scene.Chara().m_CharaEffect.m_nEffect == 0);
        CHECK(Shown(scene, 1, "blt") == "1");    // plain from then on
    }
}

TEST_CASE("the wave's phase counts drawn frames and wraps at 360; frozen frames hold it")
{
    cCharaDrawScene scene;
    // The duration of 9999 keeps the effect from ending while the phase is watched.
    scene.Start(4, {9999, 6, 32, 2, 3});
    DrawOnce(scene);
    CHECK(DrawOnce(scene)[0].find(" p1 ") != std::string::npos);
    // Drawing uses the phase and then advances it. The frozen frame shows 2 without advancing, so
    // the next live frame shows 2 again.
    CHECK(DrawOnce(scene, 1)[0].find(" p2 ") != std::string::npos);
    CHECK(DrawOnce(scene)[0].find(" p2 ") != std::string::npos);
    // The counter is set just below the limit, because 359 + 1 = 360 must come back as 0.
    scene.Chara().m_CharaEffect.m_nWork1 = 359;
    DrawOnce(scene);
    CHECK(scene.Chara().m_CharaEffect.m_nWork1 == 0);
}

TEST_CASE("an effect ends once its value has passed its end; kind 0 never ends; frozen frames do not advance it")
{
    cCharaDrawScene scene;
    scene.Start(1, {1, 0, 6});  // 0 → 6 in 6 frames, passed in the 7th
    // Twenty frozen frames are far more than the effect lasts, so any advance during them would
    // have ended it.
    for (int i = 0; i < 20; ++i)
        DrawOnce(scene, 1);
    CHECK(scene.Chara().m_CharaEffect.m_nEffect == 1);
    CHECK(scene.Chara().m_CharaEffect.m_dValue == 0);
    int frames = 0;
    // The limit of 100 turns an effect that does not end into a failed check instead of an endless
    // loop.
    while (scene.Chara().m_CharaEffect.m_nEffect != 0 && frames < 100) {
        DrawOnce(scene);
        ++frames;
    }
    // The value rises by 1 a frame from 0. After six frames it is 6, which equals the end but has
    // not passed it; the seventh frame takes it beyond.
    CHECK(frames == 7);
    CHECK(DrawOnce(scene)[0].rfind("blt ", 0) == 0);

    // Kind 0 has the same parameters as the burst above, so a time limit would have shown within
    // 200 frames.
    scene.Start(0, {1, 0, 6});
    for (int i = 0; i < 200; ++i)
        DrawOnce(scene);
    CHECK(scene.Chara().m_CharaEffect.m_nEffect == 1);
}

TEST_CASE("a transparent character draws nothing but runs its effect to its end; its gauges are drawn")
{
    cCharaDrawScene scene;
    cCharaBase& chara = scene.Chara();
    chara.m_Rec.m_bTransparent = 1;
    scene.Start(1, {1, 0, 6});
    for (int i = 0; i < 6; ++i)
        CHECK(DrawOnce(scene).empty());
    // The effect is still set after six empty frames and gone after the seventh, the same count as
    // for a visible character. Skipping the drawing must not skip the counting.
    CHECK(chara.m_CharaEffect.m_nEffect == 1);
    CHECK(DrawOnce(scene).empty());
    CHECK(chara.m_CharaEffect.m_nEffect == 0);
    // The gauge appears after a change of HP, so one has to be made before there is anything to
    // draw.
    chara.ChangeHp(-10, 1, 1);
    scene.log.Clear();
    chara.DrawHpGauge(&BackBuffer);
    CHECK_FALSE(scene.log.Lines().empty());
}

TEST_CASE("the mark: the unscaled cell of Mark.bmp, or stretched from the mark sheet for a giant")
{
    cCharaDrawScene scene;
    cCharaBase& chara = scene.Chara();
    chara.m_Rec.m_cMarkDisplay = 1;
    chara.m_Rec.m_sMark = 17;  // column 1, row 2
    std::vector<std::string> lines = DrawOnce(scene);
    // The mark follows the character, so two lines must exist before the second is read.
    REQUIRE(lines.size() == 2);
    // With 8 marks in a row, 17 = 2 × 8 + 1, which puts the cell at (1 × 32, 2 × 32).
    CHECK(lines[1] == "blt BB 100,200 32x32 <- S43 32,64 f1");
    scene.MakeGiant();
    lines = DrawOnce(scene);
    REQUIRE(lines.size() == 2);
    // The source cell is the same; the giant takes it from the other mark surface and stretches it
    // from 32 to 64.
    CHECK(lines[1] == "bltex BB 100,200 64x64 <- S44 32,64 32x32 f1");
}

TEST_CASE("a dying computer character ends with its death effect, at once without one")
{
    cCharaDrawScene scene;
    cCharaBase& chara = scene.Chara();
    chara.m_bDead = 1;
    // The result 1 means that the character is finished. With no effect running, there is nothing
    // to wait for.
    CHECK(chara.DrawCharaEffect(&BackBuffer, 0) == 1);

    scene.Start(1, {1, 0, 6});
    // Counting starts at 1 because the call that ends the loop, the one returning 1, does not
    // reach the increment.
    int calls = 1;
    while (chara.DrawCharaEffect(&BackBuffer, 0) == 0 && calls < 100)
        ++calls;
    CHECK(calls == 7);
    CHECK(chara.m_CharaEffect.m_nEffect == 0);
    // The call that reports the end has still drawn the effect, so its last frame is not lost.
    CHECK(scene.log.Lines().back().rfind("burst ", 0) == 0);
}

TEST_CASE("a dying player-controlled character is finished on the (frame rate + 1)-th frame after its effect")
{
    cCharaDrawScene scene;
    cCharaBase& chara = scene.Chara();
    // Control 0 makes this a player-controlled character, which is what adds the wait after the
    // effect.
    chara.m_nControl = 0;
    chara.m_bDead = 1;
    scene.Start(1, {1, 0, 6});
    // The seventh call ends the effect but still returns 0, where a computer character would
    // return 1.
    for (int i = 0; i < 7; ++i)
        CHECK(chara.DrawCharaEffect(&BackBuffer, 0) == 0);
    CHECK(chara.m_CharaEffect.m_nEffect == 0);
    for (int i = 0; i < 10; ++i)
        CHECK(chara.DrawCharaEffect(&BackBuffer, 1) == 0);  // held frames do not count
    int calls = 1;
    while (chara.DrawCharaEffect(&BackBuffer, 0) == 0 && calls < 200)
        ++calls;
    // The wait is finished when the counter exceeds the frame rate of 60, so it takes 61 live
    // calls.
    CHECK(calls == 61);
    CHECK(chara.m_nDeathWait == 61);

    SUBCASE("at another frame rate")
    {
        g_nFrameRate = 30;
        // The counter still stands at 61 from the first wait and would end the new one at once.
        chara.m_nDeathWait = 0;
        calls = 1;
        while (chara.DrawCharaEffect(&BackBuffer, 0) == 0 && calls < 200)
            ++calls;
        // The limit is read from the current frame rate: 30 + 1 = 31.
        CHECK(calls == 31);
    }
}

TEST_CASE("the HP gauge: a loss of 10 of 100 shows a 45-dot bar and a 5-dot segment that shrinks for a second")
{
    cCharaDrawScene scene;
    cCharaBase& chara = scene.Chara();
    // The accessory picture is not loaded, so its height is faked; the height alone decides which
    // row layout the gauge uses.
    g_Surfaces[IMG_ACCESSORY].nHeight = 240;  // a tall picture: rows from 208 in steps of 2
    if (g_System.m_vStatusItems.size() < kStatusRoleCount)
        g_System.m_vStatusItems.resize(kStatusRoleCount);
    // The reference is taken after the resize, which could move the elements and leave it
    // dangling.
    cEdSysStatusItem& hp = g_System.m_vStatusItems[kStatusHp];
    const cEdSysStatusItem saved = hp;
    // The loss leaves 90 %, well above this limit of 30 %, so the ordinary bar is expected.
    hp.m_nBarThreshold = 30;
    hp.m_nBarUnit = 1;  // low at 30 % or less
    // The gauge is drawn directly, without the placing step, so the screen position it reads is
    // given by hand.
    chara.m_nScrLeft = 100;
    chara.m_nScrTop = 200;
    CHECK(chara.ChangeHp(-10, 1, 1) == 0);
    chara.DrawHpGauge(&BackBuffer);
    // The bar has 50 dots for 100 HP: 90 HP take 45 and the lost 10 take 5, starting at 91 + 45 =
    // 136. The gauge is centred on the 32-dot graphic, 100 + 16 - 25 = 91, and lies 3 dots above
    // its top.
    CHECK(Joined(scene.log.Lines()) ==
          "blt BB 91,197 50x2 <- S49 0,208 f1 | blt BB 91,197 45x2 <- S49 0,210 f1 | blt BB 136,197 5x2 <- S49 0,214 f1");
    // The segment loses 5/60 of a dot per frame: 4.5 dots in the 7th frame, under 1 from the 50th.
    std::vector<std::vector<std::string>> frames(1, scene.log.Lines());
    for (int frame = 2; frame <= 121; ++frame) {
        scene.log.Clear();
        chara.DrawHpGauge(&BackBuffer);
        frames.push_back(scene.log.Lines());
    }
    REQUIRE(frames[6].size() == 3);
    // Six frames have shortened the segment before this one: 5 - 6 × 5 / 60 = 4.5, cut to 4 dots.
    CHECK(frames[6][2] == "blt BB 136,197 4x2 <- S49 0,214 f1");
    // After 49 steps about 0.9 of a dot is left, which is cut to 0, and a segment of no width is
    // not sent at all.
    CHECK(frames[49].size() == 2);
    CHECK(frames[119].size() == 2);  // the 120th frame still shows the bar
    CHECK(frames[120].empty());      // two seconds after the change
    hp = saved;
    g_Surfaces[IMG_ACCESSORY].nHeight = 0;
}

TEST_CASE("gauge rows: a short picture steps by 16; a low value takes the low bar; SP sits 4 dots higher; the dead show none")
{
    cCharaDrawScene scene;
    cCharaBase& chara = scene.Chara();
    chara.m_nScrLeft = 100;
    chara.m_nScrTop = 200;
    g_Surfaces[IMG_ACCESSORY].nHeight = 128;
    chara.m_Rec.m_nSP = 10;
    chara.m_nSp = 10;
    if (g_System.m_vStatusItems.size() < kStatusRoleCount)
        g_System.m_vStatusItems.resize(kStatusRoleCount);
    cEdSysStatusItem& sp = g_System.m_vStatusItems[kStatusSp];
    const cEdSysStatusItem saved = sp;
    // The threshold of 5 is compared with the 4 points left. Read as a percentage it would not
    // apply, because 4 of 10 is 40 %.
    sp.m_nBarThreshold = 5;
    sp.m_nBarUnit = 0;  // a value, not a percentage
    // 10 + 6 is cut back to the maximum of 10. The gauge follows the change that took place, not
    // the amount asked for.
    chara.ChangeSp(6, 1);  // capped at the maximum: no change, no gauge
    chara.DrawSpGauge(&BackBuffer);
    CHECK(scene.log.Lines().empty());
    chara.ChangeSp(-6, 1);  // 4 left, at or below the threshold of 5
    chara.DrawSpGauge(&BackBuffer);
    // 4 of 10 gives 20 of the 50 dots and the lost 6 give 30, starting at 91 + 20 = 111. The low
    // bar is two steps below the background row: 128 + 2 × 16 = 160.
    CHECK(Joined(scene.log.Lines()) == "blt BB 91,193 50x2 <- S49 64,128 f1 | blt BB 91,193 20x2 <- S49 64,160 f1 | "
                                      "blt BB 111,193 30x2 <- S49 64,176 f1");
    // The gauge time from the last change is still running, so it is the dead flag that suppresses
    // the drawing.
    chara.m_bDead = 1;
    scene.log.Clear();
    chara.DrawSpGauge(&BackBuffer);
    CHECK(scene.log.Lines().empty());
    sp = saved;
    g_Surfaces[IMG_ACCESSORY].nHeight = 0;
}

TEST_CASE("without a draw sink (headless play, replays) the effects and the death wait run the same")
{
    cCharaDrawScene scene;
    // The sink is removed after the scene has been built. From here on nothing is logged, so the
    // test can follow the effect through its state alone.
    SetDrawSink(nullptr);
    cCharaBase& chara = scene.Chara();
    scene.Start(6, {1, 2});  // 点滅 of 0.1 s: ends in its 7th frame
    int frames = 0;
    while (chara.m_CharaEffect.m_nEffect != 0 && frames < 100) {
        chara.Draw(&BackBuffer, 0);
        ++frames;
    }
    // 0.1 s is 6 frames and the seventh passes the end, the same count as with a sink. Replays
    // depend on these counters not varying with whether anything is drawn.
    CHECK(frames == 7);
    chara.m_nControl = 0;
    chara.m_bDead = 1;
    int calls = 1;
    while (chara.DrawCharaEffect(&BackBuffer, 0) == 0 && calls < 200)
        ++calls;
    // The death wait also keeps its length of 60 + 1 calls.
    CHECK(calls == 61);
}
