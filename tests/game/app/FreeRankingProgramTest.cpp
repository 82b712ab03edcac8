// The free-mode ranking of a stage kept across runs of game.exe: two runs of a stage named on the
// command line, each ranked with F3 on the result screen under a name typed into the name entry
// and closed while its ranking screen is up, leave both rows in the stage's ranking file and end;
// the second run adds to what the first one stored.
#include "game/records/Ranking.h"
#include "records/EdStage.h"
#include "records/ProjectPaths.h"
#include "records/SystemData.h"
#include "tests/game/app/GameProgramFixture.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace game_program;

constexpr const char* kGoalStage = "data\\stg4\\goal.stg4_668";
// The name the ranking files of a stage outside a numbered series are kept under.
constexpr const char* kGoalSeries = "data\\stg4\\goal.";
// The name entry (dialog 102): its edit box and OK button.
constexpr int kNameEdit = 1003, kNameOk = 1000;
// From the start to the result screen: the clear's explosion and message run a few seconds.
constexpr LONG_PTR kFramesToResult = 1800;
// The presses of F3 that the system may leave untaken before the test gives up on the name entry.
constexpr int kPresses = 5;
// The role of the result screen's key help among the System's texts, and its colour number.
constexpr int kRankingKeyHelp = 27;
constexpr int kKeyHelpColour = 241;

// The sample's first stage with its goal moved onto the hero's own cell and no banners, so that
// the stage is cleared in its first frames of play; every ranking column switched on.
void MakeGoalStage()
{
    cEdStage stage;
    REQUIRE(stage.Load("data\\stg4\\w01-1.stg4_668"));
    int heroX = 0, heroY = 0;
    REQUIRE(stage.FindPlayer(heroX, heroY));
    // The goal is the only item on the hero's row.
    int goalX = -1;
    for (int x = 0; x < stage.m_nWidth; ++x)
        if (x != heroX && stage.m_vItemLayer.At(size_t(stage.CellIndex(x, heroY))).m_sGraphic != 0)
            goalX = x;
    REQUIRE(goalX >= 0);
    cEdItem& goal = stage.m_vItemLayer.At(size_t(stage.CellIndex(goalX, heroY)));
    stage.m_vItemLayer.At(size_t(stage.CellIndex(heroX, heroY))) = goal;
    goal = cEdItem();
    stage.m_bShowStageX = stage.m_bShowReady = stage.m_bShowClear = 0;
    stage.m_vRankingColumns.assign(kRankingColumnCount, 1);
    REQUIRE(stage.Save(kGoalStage));
}

// A dialog box of the game once it is shown (a dialog shows itself after its set-up, which fills
// its controls), or null.
HWND ShownGameBox(const GameProcess& game)
{
    HWND box = ProcessWindow(game, "#32770");
    return box && IsWindowVisible(box) ? box : nullptr;
}

// The names of the used rows of a table, top down, one blank between two.
std::string Names(const cRankingTable& table)
{
    std::string names;
    for (const cRankingEntry& entry : table.m_Entries)
        if (entry.m_bUsed)
            names += (names.empty() ? "" : " ") + entry.m_strName;
    return names;
}

// The stored score table holds `name`.
bool Stored(const std::string& name)
{
    cRanking ranking;
    if (!LoadRanking(ranking, kModeFree, kGoalSeries))
        return false;
    const std::string names = " " + Names(ranking.m_Tables.At(0)) + " ";
    return names.find(" " + name + " ") != std::string::npos;
}

// The key help of the result screen, "press F3 to enter the ranking": what shows that the screen
// takes F3. The screen writes it in the text colour on the 16-dot row at y 456, from x 320 less 8
// dots a byte of the text. It shows when the row's dots of the text colour begin within the text's
// first two bytes, lie nowhere outside the span of 16 dots a byte, and are at least 8 a byte.
bool ShowsRankingKey(HWND window, const std::string& help, COLORREF text)
{
    constexpr int kCentreX = 320, kRowY = 456, kRowHeight = 16, kHalfByte = 8;
    const int bytes = int(help.size());
    const int left = kCentreX - kHalfByte * bytes, right = kCentreX + kHalfByte * bytes;
    const ScreenPicture row = CaptureScreen(window, 0, kRowY, kScreenWidth, kRowHeight);
    int first = row.width, outside = 0, inside = 0;
    for (int y = 0; y < row.height; ++y)
        for (int x = 0; x < row.width; ++x) {
            if (row.At(x, y) != text)
                continue;
            first = std::min(first, x);
            (x >= left && x < right ? inside : outside) += 1;
        }
    return outside == 0 && first < left + 4 * kHalfByte && inside >= bytes * kHalfByte;
}

// The project's key help of the result screen.
std::string RankingKeyHelp()
{
    cEdSystem system;
    REQUIRE(system.Load(ProjectPaths[kPathSystem]));
    return system.m_vTexts.At(kRankingKeyHelp);
}

// F3 down on the keyboard as every program of the desktop reads it (the game reads the key's state
// at each frame of the result screen, not its messages): false when the system has not taken the
// press within a second.
bool F3Down()
{
    return PumpUntil([] { return (GetAsyncKeyState(VK_F3) & 0x8000) != 0; }, 1000);
}

// Waits for the result screen's key help, then presses F3 until the screen shows the name entry.
// A press is made again only when it provably never reached the game: the system did not take it,
// so no frame could read it. A press that the system took and the game read through whole frames
// of the result screen, held until 30 frames had run, must show the entry; else the result is null
// with `why` said.
HWND AskForName(const GameProcess& game, HWND window, std::string& why)
{
    const std::string help = RankingKeyHelp();
    const COLORREF text = PaletteColour(kKeyHelpColour);
    const bool helpShown = WaitFrames(window, kFramesToResult, [&] { return ShowsRankingKey(window, help, text); });
    REQUIRE_MESSAGE(helpShown, "the result screen's F3 key help never showed");
    HWND box = nullptr;
    const auto asked = [&] { return (box = ShownGameBox(game)) != nullptr; };
    for (int press = 0; press < kPresses; ++press) {
        SendKey(VK_F3, true);
        const bool taken = F3Down();
        // A frame counted after this began its input read, and so its read of F3, with the key down.
        const LONG_PTR down = InputReads(window);
        const bool shown = taken && WaitFrames(window, 30, asked);
        const LONG_PTR framesRead = InputReads(window) - down;
        SendKey(VK_F3, false);
        if (shown && press > 0)
            NoteRetry("pressed F3 " + (press == 1 ? std::string("once more") : std::to_string(press) + " more times") +
                          " for the name entry",
                      "the system had not taken the press before");
        if (shown)
            return box;
        // Two frames counted: the first of them has read F3 whole, the second begun after it.
        if (taken && framesRead >= 2) {
            why = "F3 was down through " + std::to_string(framesRead) +
                  " frames of the result screen, which shows its F3 key help, and no name entry showed";
            return nullptr;
        }
        if (taken) {
            why = "the game ran fewer than two frames in a minute with F3 down";
            return nullptr;
        }
        PumpUntil([] { return (GetAsyncKeyState(VK_F3) & 0x8000) == 0; }, 1000);
    }
    why = "the system took none of " + std::to_string(kPresses) + " presses of F3";
    return nullptr;
}

// Waits until the ranking screen runs its frames. Once the row is stored the stage thread reads no
// input until that screen ends, so every further read is one of the screen's frames.
bool RankingScreenRuns(HWND window)
{
    const LONG_PTR reads = InputReads(window);
    return PumpUntil([&] { return InputReads(window) >= reads + 2; }, 60000);
}

// One run of game.exe on the goal stage, ranked under `name` typed into the name entry; once its
// ranking file holds the row, the game is closed while its ranking screen is up.
void RankedRun(const char* name)
{
    INFO("run of " << std::string(name));
    GameProcess game(kGoalStage, false);
    REQUIRE(game.Started());
    HWND window = WaitWindow(game, "Tarvell4", nullptr);
    REQUIRE(window);
    INFO(Log());
    SetForegroundWindow(window);
    std::string why;
    HWND box = AskForName(game, window, why);
    REQUIRE_MESSAGE(box, why);
    HWND edit = GetDlgItem(box, kNameEdit);
    REQUIRE(edit);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(kNameOk, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, kNameOk)));
    // The row is saved before the ranking screen shows; no input is read until that screen ends.
    const bool stored = PumpUntil([name] { return Stored(name); });
    char typed[16] = "";
    GetWindowTextA(edit, typed, sizeof typed);
    CHECK_MESSAGE(stored, "name entry " << (IsWindow(box) ? "still open" : "closed") << ", its text \"" << typed << "\"");
    CHECK(RankingScreenRuns(window));
    CHECK(game.Close(window) == 0);
    CheckCleanLog();
}

} // namespace

TEST_CASE("a free-mode ranking keeps the first run's row when a second run of the game registers its own")
{
    GameProject project(kWindowIni);
    MakeGoalStage();
    RankedRun("ONE");
    RankedRun("TWO");

    cRanking ranking;
    REQUIRE(LoadRanking(ranking, kModeFree, kGoalSeries));
    // The same score: the later run ranks below the earlier one.
    CHECK(Names(ranking.m_Tables.At(0)) == "ONE TWO");
    for (int column = 1; column < kRankingColumnCount; ++column) {
        CAPTURE(column);
        const std::string names = Names(ranking.m_Tables.At(column));
        CHECK((names == "ONE TWO" || names == "TWO ONE"));
    }
}
