// The lowercase letters of a stage message as game.exe draws them on a copy of the shipped project:
// letters, unless the System asks for symbol pictures.
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "records/ProjectPaths.h"
#include "records/SystemData.h"
#include "tests/game/app/GameProgramFixture.h"
#include "tests/game/app/TextDotsFixture.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using namespace game_program;

const char* const kCourse = "data\\stg4\\w01-1.stg4_668";

// The goal's message says `text`, in the common palette and in its placed copies.
void SetGoalMessage(cEdItem& goal, const char* text)
{
    for (cEdCommand& command : goal.m_vCommands)
        if (!command.m_strText.empty())
            command.m_strText = text;
}

// World 1's first course with the goal placed where the hero stands, so that it is taken in the
// first frame of play and its message shows above the hero; the message is "Hello".
void GoalUnderTheHero()
{
    cEdPalette common;
    REQUIRE(common.Load(ProjectPaths[kPathCommonPalette]));
    const int goalEntry = GoalEntry(common);
    REQUIRE(goalEntry > 0);
    SetGoalMessage(common.m_vItemPalette.At(goalEntry), "Hello");
    REQUIRE(common.Save(ProjectPaths[kPathCommonPalette]));

    cEdStage stage;
    REQUIRE(stage.Load(kCourse));
    int heroX = 0, heroY = 0;
    REQUIRE(stage.FindPlayer(heroX, heroY));
    cEdItem goal;
    for (cEdItem& item : stage.m_vItemLayer)
        if (item.m_sGraphic && item.m_sInheritIndex == goalEntry) {
            goal = item;
            item = cEdItem();
        }
    REQUIRE(goal.m_sGraphic);
    SetGoalMessage(goal, "Hello");
    stage.m_vItemLayer.At(stage.CellIndex(heroX, heroY)) = goal;
    REQUIRE(stage.Save(kCourse));
}

void ShowSymbolPictures(int on)
{
    cEdSystem system;
    REQUIRE(system.Load(ProjectPaths[kPathSystem]));
    system.m_bSymbolImages = on;
    REQUIRE(system.Save(ProjectPaths[kPathSystem]));
}

// The 14 × 14 picture inside the letter's cell of bmp\Symbol.bmp at (x, y) of the screen.
bool ShowsSymbol(const Picture& screen, const Picture& symbols, char letter, int x, int y)
{
    const int left = (letter - 'a') * kCell + 1;
    for (int j = 0; j < kCell - 2; ++j)
        for (int i = 0; i < kCell - 2; ++i)
            if (screen.At(x + i, y + j) != symbols.At(left + i, 1 + j))
                return false;
    return true;
}

std::optional<POINT> FindSymbol(const Picture& screen, const Picture& symbols, char letter)
{
    for (int y = 0; y + kCell <= screen.height; ++y)
        for (int x = 0; x + kCell <= screen.width; ++x)
            if (ShowsSymbol(screen, symbols, letter, x, y))
                return POINT{x, y};
    return std::nullopt;
}

// Plays the course with the System's symbol switch; `seen` tells when the screen shows what the
// test waits for.
bool PlayCourse(int symbols, const std::function<bool(const Picture&)>& seen)
{
    GameProject project(kWindowIni);
    INFO(Log());
    GoalUnderTheHero();
    ShowSymbolPictures(symbols);
    GameProcess game(kCourse, false);
    REQUIRE(game.Started());
    HWND window = WaitWindow(game, "Tarvell4", nullptr);
    REQUIRE(window);
    SetForegroundWindow(window);
    const bool shown = PumpUntil([&] { return seen(Capture(window)); });
    game.Close(window);
    return shown;
}

} // namespace

TEST_CASE("the lowercase letters of a stage message are letters; the System's symbol switch makes them pictures")
{
    TempDir pictures;
    CopyShippedProject(false);
    const Picture symbols = LoadPicture("bmp\\Symbol.bmp");

    // Switched on, "l" shows its picture: where the message stands.
    std::optional<POINT> letter;
    CHECK(PlayCourse(1, [&](const Picture& screen) { return (letter = FindSymbol(screen, symbols, 'l')).has_value(); }));
    REQUIRE(letter);

    // Switched off (the default), the same cell holds the glyph's bright dots, and no letter of
    // the message shows its picture anywhere.
    CHECK(PlayCourse(0, [&](const Picture& screen) {
        const CellMask dots = TextDots(screen, letter->x - 1, letter->y - 1);
        return std::count(dots.begin(), dots.end(), true) >= 4 && !FindSymbol(screen, symbols, 'l') &&
               !FindSymbol(screen, symbols, 'o');
    }));
}
