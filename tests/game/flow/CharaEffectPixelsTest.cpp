// Every character draw mode, at its own size and stretched, drawn through the device draw sink
// into an offscreen surface under DirectDraw and Direct3D, the pixels read back; the plain copy
// against its reference pixels.
#include "tests/game/platform/DisplayFixture.h"

#include "game/flow/CharaBase.h"
#include "game/flow/CharaEffectModes.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DeviceDrawSink.h"
#include "records/EffectRecords.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const uint32_t kCharaEffectPixelsMagenta = 0xFF00FF, kCharaEffectPixelsGrey = 0x202020, kCharaEffectPixelsRed = 0xFF0000, kCharaEffectPixelsBlue = 0x0000FF;
constexpr int kTargetSize = 192;
constexpr int kLeft = 64, kTop = 64;  // the character's graphic on the target

// The image-table entries the character drawing reads: Character1 and its mirrored copy with
// their system copies, the marks, and the work surfaces. Entries that only DirectDraw keeps are
// records over their base entry under Direct3D (LinkImageSurfaces).
const std::vector<int> kEntries = {IMG_CHARACTER1, IMG_CHARACTER1 + 1, IMG_SYSTEM_COPIES, IMG_SYSTEM_COPIES + 1,
                                   IMG_MARK, IMG_MARK_SYSTEM, IMG_WORK_VIDEO, IMG_WORK_SYSTEM, IMG_WORK_LARGE,
                                   IMG_WORK_LARGE_SYSTEM};

// Cell 0 red and cell 1 blue, each inside a transparent frame of 2 dots.
uint32_t FramedCells(int x, int y)
{
    if (x % 32 < 2 || y % 32 < 2 || x % 32 > 29 || y % 32 > 29)
        return kCharaEffectPixelsMagenta;
    return x < 32 ? kCharaEffectPixelsRed : kCharaEffectPixelsBlue;
}

// Character1 (64 × 480) drawn by picture(x, y). The entries are made as the start-up makes them
// from the image table; everything is released after.
class cCharaSheets {
public:
    explicit cCharaSheets(uint32_t (*picture)(int, int) = FramedCells)
    {
        WriteBmp24("chara.bmp", 64, 480, picture);
        ImageDesc table[kImageCount];
        FillImageTable(table);
        for (int entry : kEntries) {
            const ImageDesc& d = table[entry];
            DDSURFACEDATA* sd = &g_Surfaces[entry];
            if (d.nBlankWidth > 0)
                REQUIRE(DDCreateSurface(sd, d.nBlankWidth, d.nBlankHeight, d.bColorKey, d.nDDMemType, d.nMemType,
                                        d.bDeferred, 0));
            else
                REQUIRE(DDCreateSurfaceFromFile(sd, "chara.bmp", d.bColorKey, 32, d.nDDMemType, d.nMemType,
                                                d.bDeferred, 0, d.nMirrorWidth, 0, 0) == 0);
        }
        LinkImageSurfaces();
        SelectCharaSurfaces();
        SetDrawSink(&m_Sink);
    }
    ~cCharaSheets()
    {
        SetDrawSink(nullptr);
        for (int i = 0; i < kImageCount; ++i) {
            DDReleaseSurface(&g_Surfaces[i]);
            g_Surfaces[i].lpMirror = nullptr;
        }
    }
    cCharaSheets(const cCharaSheets&) = delete;
    cCharaSheets& operator=(const cCharaSheets&) = delete;

private:
    cDeviceDrawSink m_Sink;
};

// Parameters of each kind that draw the character visibly in the effect's first frame.
const std::vector<std::vector<int>> kParams = {
    {},                  // plain
    {5, 4, 32},          // 破裂
    {5, 3, 32, 4},       // 分割（横）
    {5, 3, 32, 4},       // 分割（縦）
    {5, 3, 32, 2, 2},    // 波（横）
    {5, 3, 32, 2, 2},    // 波（縦）
    {10, 2},             // 点滅 (drawn in its visible phase)
    {10, 30, 1440},      // 回転A
    {10, 30, 1440},      // 回転B
    {10, 4, 256},        // 回転（奥）
    {5, 12, 0, 2},       // 円
    {10, 48, 32},        // 拡大
    {10, 20, 5, 0, 0},   // レンズ
    {10, 2, 4, 40},      // 色変化
    {10, 9999},          // 半透明
    {10, 2, 8},          // モザイク
    {10, 1, 4},          // ぼかし
};

// The transparent colour and the grey of palette entry 5 that every target below is filled with.
bool SetEffectColours()
{
    DDSetTransmit(255, 0, 255);
    g_DD.palSource[5] = g_DD.palDisplay[5] = {0x20, 0x20, 0x20, 0};
    return true;
}

// One character standing on a floor, with an entry of every effect kind in the database.
struct cEffectStage {
    cEffectStage()
    {
        if (g_Database.m_vAnimeSets.empty())
            g_Database.m_vAnimeSets.resize(1);
        g_Database.m_vCharaEffects.resize(kCharaEffectKinds);
    }
    // The entry of kind, its parameters those of kParams.
    static cEdCharaEffect& Entry(int kind)
    {
        cEdCharaEffect& entry = g_Database.m_vCharaEffects[kind];
        entry.m_nKind = kind;
        for (int i = 0; i < kEffectParamCount; ++i)
            entry.m_nParams[i] = i < static_cast<int>(kParams[kind].size()) ? kParams[kind][i] : 0;
        return entry;
    }

    bool colours = SetEffectColours();
    cDatabaseFixture data;
    cStageFixture stage{{"E..", "###"}};
};

uint32_t CharaEffectPixelsRgb(DDSURFACEDATA* surface, int x, int y)
{
    return ReadPixel(surface, x, y) & 0xFFFFFF;
}

int ChangedPixels(DDSURFACEDATA* target)
{
    const std::vector<uint8_t> rgb = SurfaceRGB(target, kTargetSize, kTargetSize);
    int changed = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        changed += (static_cast<uint32_t>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]) != kCharaEffectPixelsGrey;
    return changed;
}

// Draws the character with each kind's effect, once at its own size and once as a giant of
// factor 2, on a grey target; each draw must change pixels and leave the error log empty.
void DrawEveryMode(DisplayTest& t)
{
    cEffectStage fixture;
    for (int kind = 0; kind < kCharaEffectKinds; ++kind)
        cEffectStage::Entry(kind);
    fixture.data.BuildTables();
    cCharaSheets sheets;
    DDSURFACEDATA target;
    REQUIRE(DDCreateSurface(&target, kTargetSize, kTargetSize, 0, 0, 0, 0, 0));
    cCharaBase& chara = fixture.stage.Chara(0);
    chara.m_nGraphic = 0;
    chara.m_bPinX = chara.m_bPinY = 1;
    chara.m_nPinLeft = kLeft;
    chara.m_nPinTop = kTop;
    for (int giant : {1, 2}) {
        chara.m_Rec.m_cGiant = static_cast<uint8_t>(giant);
        chara.m_nGraphW = chara.m_nGraphH = 32 * giant;
        for (int kind = 0; kind < kCharaEffectKinds; ++kind) {
            CAPTURE(giant);
            CAPTURE(kind);
            DDFillSurface(&target, 5);
            chara.m_CharaEffect.Set(static_cast<int16_t>(kind), EFFECT_PLAY_NORMAL, 0);
            if (kind == 6)
                chara.m_CharaEffect.m_nWork2 = 1;
            const std::size_t traced = t.Trace().size();
            fixture.stage.Scene().PlaceObjectsOnScreen();
            chara.Draw(&target, 0);
            CHECK(ChangedPixels(&target) > 0);
            CHECK(t.Trace().substr(traced) == "");
        }
    }
    // The plain copy: the red cell inside its transparent frame, nothing around it.
    chara.m_Rec.m_cGiant = 1;
    chara.m_nGraphW = chara.m_nGraphH = 32;
    chara.m_CharaEffect.Reset();
    DDFillSurface(&target, 5);
    fixture.stage.Scene().PlaceObjectsOnScreen();
    chara.Draw(&target, 0);
    CHECK(CharaEffectPixelsRgb(&target, kLeft - 1, kTop + 10) == kCharaEffectPixelsGrey);
    CHECK(CharaEffectPixelsRgb(&target, kLeft + 1, kTop + 1) == kCharaEffectPixelsGrey);
    CHECK(CharaEffectPixelsRgb(&target, kLeft + 2, kTop + 2) == kCharaEffectPixelsRed);
    CHECK(CharaEffectPixelsRgb(&target, kLeft + 29, kTop + 29) == kCharaEffectPixelsRed);
    CHECK(CharaEffectPixelsRgb(&target, kLeft + 30, kTop + 30) == kCharaEffectPixelsGrey);
    CHECK(CharaEffectPixelsRgb(&target, kLeft + 32, kTop + 16) == kCharaEffectPixelsGrey);
    DDReleaseSurface(&target);
}

// Cells of shaded squares of 8 dots, different left and right, with a transparent frame and a
// transparent notch in one corner: a mosaic cell over them averages the dots that show, a blur
// leaves rows of equal dots inside a square.
uint32_t ShadedCells(int x, int y)
{
    const int cx = x % 32, cy = y % 32;
    if (cx < 2 || cy < 2 || cx > 29 || cy > 29 || (cx < 12 && cy < 7))
        return kCharaEffectPixelsMagenta;
    return static_cast<uint32_t>(cx / 8 * 0x40 + 0x20) << 16 | static_cast<uint32_t>(cy / 8 * 0x40 + 0x20) << 8 |
           (x < 32 ? 0x40 : 0xC0);
}

// The target's dots after the character's filter (the mosaic in cells of 5 dots, the blur of
// radius 3) over its shaded cell, facing either way, at its own size and as a giant of factor 2,
// placed wholly on the target and cut by its left and bottom edges: one image of the target per
// draw, one after the other.
std::vector<uint8_t> FilteredDots(int kind, int value)
{
    cEffectStage fixture;
    cEdCharaEffect& entry = g_Database.m_vCharaEffects[kind];
    entry.m_nKind = kind;
    entry.m_nParams[0] = 10;
    entry.m_nParams[1] = entry.m_nParams[2] = value;
    fixture.data.BuildTables();
    cCharaSheets sheets(ShadedCells);
    DDSURFACEDATA target;
    REQUIRE(DDCreateSurface(&target, kTargetSize, kTargetSize, 0, 0, 0, 0, 0));
    cCharaBase& chara = fixture.stage.Chara(0);
    chara.m_nGraphic = 0;
    chara.m_bPinX = chara.m_bPinY = 1;
    std::vector<uint8_t> dots;
    const int places[2][2] = {{kLeft, kTop}, {-13, kTargetSize - 20}};
    for (int giant : {1, 2}) {
        for (int right : {0, 1}) {
            for (const auto& place : places) {
                chara.m_Rec.m_cGiant = static_cast<uint8_t>(giant);
                chara.m_nGraphW = chara.m_nGraphH = 32 * giant;
                chara.m_bRight = right;
                chara.m_nPinLeft = place[0];
                chara.m_nPinTop = place[1];
                chara.m_CharaEffect.Set(static_cast<int16_t>(kind), EFFECT_PLAY_NORMAL, 0);
                DDFillSurface(&target, 5);
                fixture.stage.Scene().PlaceObjectsOnScreen();
                chara.Draw(&target, 0);
                const std::vector<uint8_t> rgb = SurfaceRGB(&target, kTargetSize, kTargetSize);
                dots.insert(dots.end(), rgb.begin(), rgb.end());
            }
        }
    }
    DDReleaseSurface(&target);
    return dots;
}

// The invincibility tint of the tinted draws, and the system flag that shows it, put back after.
struct TintKept {
    DDCOLORBLOCK tint = g_InvincibleTints[1];
    int32_t shown = g_System.m_bInvincibleEffect;
    ~TintKept()
    {
        g_InvincibleTints[1] = tint;
        g_System.m_bInvincibleEffect = shown;
    }
};

// The dots of the character (facing left) with the effect of `kind` (its value `value`), at its own
// size and as a giant of factor 2, on a grey target twice: drawn tinted by the invincibility tint, and drawn
// untinted into a work target cleared to the transparent colour, then copied with the tint, one
// image of each draw after the other (tinted, copied, tinted, copied).
std::vector<uint8_t> TintedAndCopiedDots(int kind, int value, const DDCOLORBLOCK& tint)
{
    const TintKept kept;
    g_InvincibleTints[1] = tint;
    g_System.m_bInvincibleEffect = 1;
    cEffectStage fixture;
    cEffectStage::Entry(kind).m_nParams[1] = value;
    fixture.data.BuildTables();
    cCharaSheets sheets(ShadedCells);
    DDSURFACEDATA target, work;
    REQUIRE(DDCreateSurface(&target, kTargetSize, kTargetSize, 0, 0, 0, 0, 0));
    REQUIRE(DDCreateSurface(&work, kTargetSize, kTargetSize, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    cCharaBase& chara = fixture.stage.Chara(0);
    chara.m_nGraphic = 0;
    chara.m_bPinX = chara.m_bPinY = 1;
    chara.m_nPinLeft = kLeft;
    chara.m_nPinTop = kTop;
    chara.m_bRight = 0;
    const auto draw = [&](DDSURFACEDATA* onto, bool tinted) {
        chara.m_Rec.m_cInvincible = tinted;
        chara.m_Rec.m_cInvincibleEffect = tinted ? 1 : 0;
        chara.m_CharaEffect.Set(static_cast<int16_t>(kind), EFFECT_PLAY_NORMAL, 0);
        fixture.stage.Scene().PlaceObjectsOnScreen();
        chara.Draw(onto, 0);
    };
    std::vector<uint8_t> dots;
    const auto keep = [&] {
        const std::vector<uint8_t> rgb = SurfaceRGB(&target, kTargetSize, kTargetSize);
        dots.insert(dots.end(), rgb.begin(), rgb.end());
    };
    for (int giant : {1, 2}) {
        chara.m_Rec.m_cGiant = static_cast<uint8_t>(giant);
        chara.m_nGraphW = chara.m_nGraphH = 32 * giant;
        DDFillSurface(&target, 5);
        draw(&target, true);
        keep();
        DDFillRectRGB(&work, 0, 0, kTargetSize, kTargetSize, 0);
        draw(&work, false);
        DDFillSurface(&target, 5);
        DDBltColored(&target, 0, 0, kTargetSize, kTargetSize, &work, 0, 0, 1, tint);
        keep();
    }
    DDReleaseSurface(&work);
    DDReleaseSurface(&target);
    return dots;
}

} // namespace

TEST_CASE("mosaic and blur of a character: Direct3D draws DirectDraw's dots, facing either way, stretched and cut by the edge")
{
    const int filters[2][2] = {{15, 5}, {16, 3}}; // kind, cell size or radius
    std::vector<uint8_t> d3d[2];
    {
        DisplayTest t;
        REQUIRE(t.Init(1));
        for (int i = 0; i < 2; ++i)
            d3d[i] = FilteredDots(filters[i][0], filters[i][1]);
    }
    DisplayTest t;
    if (!t.StartDirectDraw(32))
        return;
    for (int i = 0; i < 2; ++i) {
        CAPTURE(filters[i][0]);
        const std::vector<uint8_t> dd = FilteredDots(filters[i][0], filters[i][1]);
        REQUIRE(d3d[i].size() == dd.size());
        std::size_t differing = 0;
        for (std::size_t k = 0; k < dd.size(); ++k)
            differing += d3d[i][k] != dd[k];
        CHECK(differing == 0u);
    }
}

TEST_CASE("Direct3D: every character draw mode reaches an offscreen surface")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DrawEveryMode(t);
}

TEST_CASE("DirectDraw: every character draw mode reaches an offscreen surface")
{
    DisplayTest t;
    if (t.StartDirectDraw(32))
        DrawEveryMode(t);
}

TEST_CASE("Direct3D: a tinted lens, mosaic or blur character shows its untinted dots with the tint, at its own size "
          "and as a giant")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    const DDCOLORBLOCK tints[] = {{0xFF604020, D3DTOP_ADD}, {0xFF303030, D3DTOP_SUBTRACT}};
    const int filters[3][2] = {{12, 20}, {15, 5}, {16, 3}}; // kind, strength, cell size or radius
    const size_t image = static_cast<size_t>(kTargetSize) * kTargetSize * 3;
    for (const DDCOLORBLOCK& tint : tints) {
        for (const auto& filter : filters) {
            CAPTURE(tint.nColorOp);
            CAPTURE(filter[0]);
            const std::vector<uint8_t> dots = TintedAndCopiedDots(filter[0], filter[1], tint);
            REQUIRE(dots.size() == 4 * image);
            for (size_t draw = 0; draw < 4; draw += 2) {
                CAPTURE(draw / 2 + 1); // the giant factor
                size_t differing = 0, shown = 0;
                for (size_t k = 0; k < image; ++k) {
                    differing += dots[draw * image + k] != dots[(draw + 1) * image + k];
                    shown += dots[draw * image + k] != 0x20;
                }
                CHECK(shown > 0u); // the character changed the grey target
                CHECK(differing == 0u);
            }
        }
    }
}
