// A shot on the screen of the real game.exe: the sample's stage 1-2 with its turret moved six cells
// ahead of the hero, played under DirectDraw and Direct3D; the turret's fireball, cell for cell as
// the shot sheet draws it, shows at two different places of the window in two captures.
#include "records/CommandNames.h"
#include "records/EdStage.h"
#include "tests/game/app/GameProgramFixture.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace game_program;

constexpr const char* kTurretStage = "data\\stg4\\turret.stg4_668";
constexpr int kTurretDistance = 6;     // cells ahead of the hero
constexpr int kShotCell = 16;          // a shot's cell on the shot sheet and on the screen
constexpr int kShotSheetRows = 30;
// From the start until two fireballs have flown: the turret waits 2 s before each one.
constexpr LONG_PTR kFramesToSee = 900;

// The graphic of the turret's fireball: its first shot command's.
int FireballGraphic(const cEdChara& turret)
{
    for (const cEdFlow& flow : turret.m_vFlows)
        for (const cEdCommand& command : flow.m_vCommands)
            if (command.m_cKind == CMD_SHOT && command.GetShot())
                return command.GetShot()->m_sGraphic;
    return 0;
}

// The sample's stage 1-2 with its turret (the one character on the hero's row beside the hero)
// moved onto the hero's row six cells ahead of it, facing it, and no banners; gives the turret's
// fireball graphic.
int MakeTurretStage()
{
    cEdStage stage;
    REQUIRE(stage.Load("data\\stg4\\w01-2.stg4_668"));
    int heroX = 0, heroY = 0;
    REQUIRE(stage.FindPlayer(heroX, heroY));
    int turretX = -1;
    for (int x = 0; x < stage.m_nWidth; ++x)
        if (x != heroX && stage.m_vCharaLayer.At(size_t(stage.CellIndex(x, heroY))).m_sGraphic != 0)
            turretX = x;
    REQUIRE(turretX > heroX + kTurretDistance);
    cEdChara& turret = stage.m_vCharaLayer.At(size_t(stage.CellIndex(turretX, heroY)));
    const int graphic = FireballGraphic(turret);
    REQUIRE(graphic > 0);
    stage.m_vCharaLayer.At(size_t(stage.CellIndex(heroX + kTurretDistance, heroY))) = turret;
    turret.ClearCell();
    stage.m_bShowStageX = stage.m_bShowReady = 0;
    REQUIRE(stage.Save(kTurretStage));
    return graphic;
}

// One frame of a shot's cell: its opaque dots, each with its place in the cell and its colour.
struct ShotDot {
    int x, y;
    COLORREF colour;
};
using ShotCell = std::vector<ShotDot>;

// The two frames of the graphic's cell on bmp\Shot.bmp (the sheet of left-facing shots), each also
// mirrored; a cell shows some transparent dots around its picture.
std::vector<ShotCell> FireballCells(int graphic)
{
    const Picture sheet = LoadPicture("bmp\\Shot.bmp");
    const COLORREF transparent = PaletteColour(0);
    std::vector<ShotCell> cells;
    for (int frame = 0; frame < 2; ++frame) {
        const int left = (frame + 2 * (graphic / kShotSheetRows)) * kShotCell, top = graphic % kShotSheetRows * kShotCell;
        ShotCell plain, mirrored;
        for (int y = 0; y < kShotCell; ++y)
            for (int x = 0; x < kShotCell; ++x) {
                const COLORREF dot = sheet.At(left + x, top + y);
                if (dot == transparent)
                    continue;
                plain.push_back({x, y, dot});
                mirrored.push_back({kShotCell - 1 - x, y, dot});
            }
        REQUIRE(plain.size() > size_t(kShotCell * kShotCell / 4));
        REQUIRE(plain.size() < size_t(kShotCell * kShotCell));
        cells.push_back(plain);
        cells.push_back(mirrored);
    }
    return cells;
}

bool ShowsCellAt(const Picture& screen, const ShotCell& cell, int left, int top)
{
    for (const ShotDot& dot : cell)
        if (screen.At(left + dot.x, top + dot.y) != dot.colour)
            return false;
    return true;
}

// The top-left corner of a fireball whole on the screen, or nullopt.
std::optional<POINT> FindFireball(const Picture& screen, const std::vector<ShotCell>& cells)
{
    for (int top = 0; top + kShotCell <= screen.height; ++top)
        for (int left = 0; left + kShotCell <= screen.width; ++left)
            for (const ShotCell& cell : cells)
                if (ShowsCellAt(screen, cell, left, top))
                    return POINT{left, top};
    return std::nullopt;
}

} // namespace

TEST_CASE("a turret's fireball is seen flying across the window of the real game")
{
    const std::string* ini = nullptr;
    SUBCASE("DirectDraw") { ini = &kWindowIni; }
    SUBCASE("Direct3D") { ini = &kDirect3DIni; }
    GameProject project(*ini);
    const std::vector<ShotCell> cells = FireballCells(MakeTurretStage());
    INFO(Log());
    GameProcess game(kTurretStage, false);
    REQUIRE(game.Started());
    HWND window = WaitWindow(game, "Tarvell4", nullptr);
    REQUIRE(window);
    SetForegroundWindow(window);
    // Captures until the fireball was seen at two places: it flies, so a later capture finds it
    // elsewhere than the first one did.
    std::optional<POINT> first, moved;
    const bool seen = WaitFrames(window, kFramesToSee, [&] {
        const std::optional<POINT> at = FindFireball(Capture(window), cells);
        if (at && !first)
            first = at;
        else if (at && (at->x != first->x || at->y != first->y))
            moved = at;
        return moved.has_value();
    });
    CAPTURE(first.has_value());
    CHECK(seen);
    if (first && moved) {
        CAPTURE(first->x);
        CAPTURE(moved->x);
        // Flying along the ground, below the status bar.
        CHECK(first->y >= 32);
        CHECK(first->y == moved->y);
    }
    CHECK(game.Close(window) == 0);
    CheckCleanLog();
}
