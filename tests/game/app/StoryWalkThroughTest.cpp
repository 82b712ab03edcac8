// Story mode played through game.exe with real key presses on a copy of the shipped project: the
// title's new game, the walk to world 1 on the map, the world (its first stage made a straight
// walk in the copy) played to its clear, the map with the world marked cleared, the world menu's
// save to slot 1, and the title's continue from that slot.
// Each scene is checked on a capture of the window (kept under this folder's build directory as
// walkthrough\NN-name.bmp) against the project's own pictures, and the save on disk.
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/ProjectPaths.h"
#include "records/WorldMap.h"
#include "tests/game/app/GameProgramFixture.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace game_program;

constexpr int kWalkCell = 32;
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The menu scenes clear the screen to this palette entry.
constexpr int kMenuClearColour = 16;

void SavePicture(const Picture& picture, const std::filesystem::path& path)
{
    const int rowBytes = (picture.width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = DWORD(rowBytes * picture.height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::vector<uint8_t> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &header, sizeof header);
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* row = bytes.data() + file.bfOffBits + size_t(picture.height - 1 - y) * size_t(rowBytes);
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF colour = picture.At(x, y);
            row[3 * x] = GetBValue(colour);
            row[3 * x + 1] = GetGValue(colour);
            row[3 * x + 2] = GetRValue(colour);
        }
    }
    if (FILE* out = _wfopen(path.wstring().c_str(), L"wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

// The w x h dots at (x, y) of the screen show the same dots of the sheet at (sx, sy); the sheet's
// transparent black is skipped, as the game draws with that colour key.
bool ShowsPart(const Picture& screen, int x, int y, const Picture& sheet, int sx, int sy, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const COLORREF want = sheet.At(sx + i, sy + j);
            if (want != kBlack && screen.At(x + i, y + j) != want)
                return false;
        }
    return true;
}

bool SameDots(const Picture& a, const Picture& b, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (a.At(i, j) != b.At(i, j))
                return false;
    return true;
}

// The sample's pictures and world map, read from the copy the game runs on.
struct SampleLook {
    Picture title = LoadPicture("bmp\\Title.bmp");
    Picture chips = LoadPicture("bmp\\WorldMapChip.bmp");
    Picture events = LoadPicture("bmp\\WorldEvent.bmp");
    cEdWorldMap map;

    SampleLook() { REQUIRE(map.Load(ProjectPaths[kPathWorldMap])); }

    // The title picture above the menu.
    bool Title(const Picture& screen) const { return SameDots(screen, title, 0, 0, kScreenWidth, 200); }

    // The map with the hero at (heroX, heroY) in the centre cell (9, 7), world 1 cleared or not:
    // every cell of the view shows its chip and the event on it (world 2 only once world 1 is
    // cleared, world 1 then in its cleared look), except the hero's own cell, the lives box and,
    // standing on a world, its name and ranking panel.
    bool Map(const Picture& screen, int heroX, int heroY, bool worldOneCleared) const
    {
        const int viewX = heroX - 9, viewY = heroY - 7;
        for (int row = 0; row < 15; ++row)
            for (int column = 0; column < 20; ++column) {
                const int x = viewX + column, y = viewY + row;
                if (x < 0 || y < 0 || x >= map.m_nWidth || y >= map.m_nHeight || !Checked(column, row, heroX, heroY))
                    continue;
                const int chip = map.m_vGrid.At((y << map.m_nShift) + x);
                const int graphic = map.m_vChips.At(chip).m_nGraphic;
                const Picture* sheet = &chips;
                int sx = graphic % 5 * kWalkCell, sy = graphic / 5 * kWalkCell;
                if (const cEdWorldEventPage* page = EventAt(x, y, worldOneCleared)) {
                    sheet = &events;
                    sx = page->m_nWorldNumber == 1 && worldOneCleared ? kWalkCell : 0;
                    sy = page->m_nGraphic * kWalkCell;
                }
                if (!ShowsPart(screen, column * kWalkCell, row * kWalkCell, *sheet, sx, sy, kWalkCell, kWalkCell))
                    return false;
            }
        return true;
    }

    const cEdWorldEventPage* EventAt(int x, int y, bool worldOneCleared) const
    {
        for (const cEdWorldEvent& event : map.m_vEvents) {
            const cEdWorldEventPage& page = event.m_vPages.At(0);
            if (event.m_nX == x && event.m_nY == y && (page.m_nNeedWorld == 0 || worldOneCleared))
                return &page;
        }
        return nullptr;
    }

    bool OnWorld(int x, int y) const { return EventAt(x, y, true) != nullptr; }

    bool Checked(int column, int row, int heroX, int heroY) const
    {
        if (column == 9 && row == 7)
            return false;
        if (row <= 1 && column >= 15)
            return false;  // the lives box
        if (OnWorld(heroX, heroY) && (column >= 11 || (row >= 5 && row <= 8)))
            return false;  // the world's name, score, ranking and play confirmation
        return true;
    }
};

// Waits until the game has read its keys twice more (the first read may have begun before the
// caller's last key change); false when no frame ran for the whole bound.
bool WaitInputReads(HWND window)
{
    const LONG_PTR start = InputReads(window);
    for (ULONGLONG end = GetTickCount64() + 30000; InputReads(window) < start + 2;) {
        if (GetTickCount64() >= end)
            return false;
        Sleep(1);
    }
    return true;
}

// Wine answers a key that was up from a copy kept for 50 ms after each look at the key state.
constexpr DWORD kKeyStateCopyMs = 60;

// One press that a frame has read, released before the menus' key repeat, and seen released by a
// frame so that the next press counts as a new one. The reads are counted only once the game's
// copy of the key state has run out. False when the frames stood still.
bool Tap(HWND window, WORD key)
{
    SendKey(key, true);
    Sleep(kKeyStateCopyMs);
    const bool seen = WaitInputReads(window);
    SendKey(key, false);
    return WaitInputReads(window) && seen;
}

using ScreenTest = std::function<bool(const Picture&)>;

// Drives the game window and keeps a capture of each scene it reaches.
class WalkThrough {
public:
    WalkThrough(HWND window, std::filesystem::path folder) : m_window(window), m_folder(std::move(folder))
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    const Picture& Last() const { return m_last; }

    // Waits until the window shows what the test wants and keeps that capture as `name`; after the
    // timeout the last capture is kept instead, and false tells the step failed.
    // settled: only a capture equal to the one before counts, so that a fade is not taken for the
    // scene it leads to.
    bool Wait(const char* name, const ScreenTest& shows, DWORD timeoutMs = 60000, bool settled = false)
    {
        // A capture takes a while on a loaded machine: the bound is on the clock, not on tries.
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        bool seen = false;
        while (!seen) {
            const Picture before = m_last;
            m_last = Capture(m_window);
            seen = shows(m_last) && (!settled || before.pixels == m_last.pixels);
            if (seen || GetTickCount64() >= end)
                break;
            Sleep(20);
        }
        Keep(name);
        return seen;
    }

    // Presses the key until the window shows the effect; a press the scene did not take (one that
    // came before it reads its keys) is pressed again.
    bool Press(WORD key, const char* name, const ScreenTest& shows, int tries = 3, DWORD timeoutMs = 20000,
               bool settled = false)
    {
        for (int i = 0; i < tries; ++i) {
            if (i > 0)
                NoteRetry("pressed " + KeyName(key) + " again for " + name,
                          "the window did not show it within " + std::to_string(timeoutMs / 1000) + " s");
            if (!Tap(m_window, key))
                return false;
            if (Wait(name, shows, timeoutMs, settled))
                return true;
        }
        return false;
    }

    // Taps a direction until the capture changes from the one before inside the w x h dots at
    // (x, y) and holds still.
    bool TapChanging(WORD key, const char* name, int x, int y, int w, int h)
    {
        const Picture before = m_last;
        return Press(
            key, name, [&](const Picture& now) { return !SameDots(now, before, x, y, w, h); }, 3, 15000, true);
    }

    // Holds a button until the window shows the effect: a menu takes a held button once, however
    // long a loaded machine takes to show its answer. A button is taken again only after a frame
    // saw it released: when the effect did not show, the button is let go until a frame read it
    // released, and held again.
    bool Hold(WORD key, const char* name, const ScreenTest& shows)
    {
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                NoteRetry("held " + KeyName(key) + " again for " + name, "the window did not show it within 15 s");
            SendKey(key, true);
            const bool seen = Wait(name, shows, 15000, true);
            SendKey(key, false);
            if (!WaitInputReads(m_window))
                return false;
            if (seen)
                return true;
        }
        return false;
    }

    // Holds a button until the capture changes from the one before and holds still.
    bool HoldChanging(WORD key, const char* name)
    {
        const Picture before = m_last;
        return Hold(key, name, [&](const Picture& now) { return now.pixels != before.pixels; });
    }

private:
    void Keep(const char* name)
    {
        char file[64];
        std::snprintf(file, sizeof file, "%02d-%s.bmp", ++m_kept, name);
        SavePicture(m_last, m_folder / file);
    }

    HWND m_window;
    std::filesystem::path m_folder;
    Picture m_last;
    int m_kept = 0;
};

// The first stage under way: its ground under an even sky (the title's sky is a gradient).
bool StageShown(const Picture& screen, const Picture& title)
{
    return SameDots(screen, title, 0, 416, 2 * kWalkCell, 2 * kWalkCell) && screen.At(600, 200) == screen.At(600, 300) &&
           screen.At(600, 200) == screen.At(40, 150) && screen.At(600, 200) != title.At(600, 200);
}

// The stage under way: its status bar (a plain colour at its left end) is still on screen.
bool StagePlaying(HWND window, COLORREF bar)
{
    return ScreenPixel(window, 2, 8) == bar || ScreenPixel(window, 500, 8) == bar;
}

// The goal stands this many cells ahead of the hero on the flat stage.
constexpr int kGoalAhead = 4;

// World 1's first stage as a short straight walk: the copy keeps its ground, the hero, the items
// and the goal, moved a few cells ahead of the hero, and loses the blocks above the ground, the pit
// and every other character, so that walking right reaches the goal soon however a loaded machine
// paces the frames. The pictures stay those of the sample, so the scene checks still compare
// against them.
void FlattenStage(const char* path)
{
    cEdPalette common;
    REQUIRE(common.Load(ProjectPaths[kPathCommonPalette]));
    const int goalEntry = GoalEntry(common);
    REQUIRE(goalEntry > 0);
    cEdStage stage;
    REQUIRE(stage.Load(path));
    int heroX = 0, heroY = 0;
    REQUIRE(stage.FindPlayer(heroX, heroY));
    cEdItem goal;
    for (int y = 0; y < stage.m_nHeight; ++y)
        for (int x = 0; x < stage.m_nWidth; ++x) {
            const size_t cell = size_t(stage.CellIndex(x, y));
            cEdBlock& block = stage.m_vBlockLayer.At(cell);
            if (y <= heroY)
                block = cEdBlock();
            else if (block.m_sGraphic == 0)
                block = stage.m_vBlockLayer.At(size_t(stage.CellIndex(0, y)));
            if (x != heroX || y != heroY)
                stage.m_vCharaLayer.At(cell) = cEdChara();
            cEdItem& item = stage.m_vItemLayer.At(cell);
            if (item.m_sGraphic && item.m_sInheritIndex == goalEntry) {
                goal = item;
                item = cEdItem();
            }
        }
    REQUIRE(goal.m_sGraphic);
    stage.m_vItemLayer.At(size_t(stage.CellIndex(heroX + kGoalAhead, heroY))) = goal;
    REQUIRE(stage.Save(path));
}

// Walks the hero right on the flat stage into the goal until the result panel covers the sky in
// the middle of the view, then confirms the result. Every key is let go before the stage has left
// the screen, so that the map gets none of them.
bool PlayToTheGoal(WalkThrough& walk, HWND window)
{
    const COLORREF bar = walk.Last().At(2, 8);
    const COLORREF sky = walk.Last().At(600, 200);
    const auto resultShown = [&] {
        return ScreenPixel(window, 450, 262) != sky && ScreenPixel(window, 550, 262) != sky;
    };
    // The short walk and the goal take far fewer frames than a minute of them.
    SendKey(VK_RIGHT, true);
    WaitFrames(window, 3600, [&] { return !StagePlaying(window, bar) || resultShown(); });
    SendKey(VK_RIGHT, false);
    walk.Wait("stage-result", [](const Picture&) { return true; });
    // The stage's result waits for the confirm button; a press before the panel takes it is
    // pressed again when the stage has not left two seconds of frames later.
    for (int i = 0; i < 30 && StagePlaying(window, bar); ++i) {
        if (i > 0)
            NoteRetry("pressed Z again on the stage's result", "the stage had not left 120 frames after the press");
        if (!Tap(window, 'Z'))
            break;
        WaitFrames(window, 120, [&] { return !StagePlaying(window, bar); });
    }
    walk.Wait("stage-left", [](const Picture&) { return true; });
    return !StagePlaying(window, bar);
}

// Whether the game still runs and shows its window, for a failed step.
std::string GameState(const GameProcess& game, HWND window)
{
    const long code = game.ExitCode();
    if (code != -1)
        return "game.exe ended with exit code " + std::to_string(code);
    if (!IsWindow(window))
        return "game.exe runs without its window";
    return std::string("game.exe runs; its window ") + (IsWindowVisible(window) ? "visible" : "hidden") +
           (IsIconic(window) ? ", minimised" : "") + (GetForegroundWindow() == window ? ", in front" : ", not in front");
}

} // namespace

TEST_CASE("story mode: new game, a world cleared on the map, saved to slot 1 and continued from the title")
{
    const std::filesystem::path shots = std::filesystem::current_path() / "walkthrough";
    GameProject project(kWindowIni);
    INFO(Log());
    // World 1 ends with its first stage: the series has no second stage to go on to.
    for (const char* stage : {"data\\stg4\\w01-2.stg4_668", "data\\stg4\\w01-3.stg4_668"})
        REQUIRE(DeleteFileA(stage));
    FlattenStage("data\\stg4\\w01-1.stg4_668");
    const SampleLook look;
    const int startX = look.map.m_nStartX, startY = look.map.m_nStartY;
    const cEdWorldEvent* worldOne = nullptr;
    for (const cEdWorldEvent& event : look.map.m_vEvents)
        if (event.m_vPages.At(0).m_nWorldNumber == 1)
            worldOne = &event;
    REQUIRE(worldOne);
    // The sample's walk: east along the path from the start to world 1.
    REQUIRE(worldOne->m_nY == startY);
    REQUIRE(worldOne->m_nX > startX);

    GameProcess game("", false);
    REQUIRE(game.Started());
    HWND window = WaitWindow(game, "Tarvell4", nullptr);
    REQUIRE(window);
    INFO(GameState(game, window));
    SetForegroundWindow(window);
    WalkThrough walk(window, shots);
    const auto title = [&](const Picture& screen) { return look.Title(screen); };
    const auto map = [&](int x, bool cleared) {
        return [&look, x, startY, cleared](const Picture& screen) { return look.Map(screen, x, startY, cleared); };
    };

    REQUIRE(walk.Wait("title", title));
    // はじめから is the first entry, where the cursor starts.
    REQUIRE(walk.Press('Z', "map-start", map(startX, false), 3, 30000));
    for (int x = startX + 1; x <= worldOne->m_nX; ++x)
        REQUIRE(walk.Press(VK_RIGHT, "map-walk", map(x, false)));

    // Confirming on the world asks whether to play it; the answer starts on the second choice.
    REQUIRE(walk.HoldChanging('Z', "map-confirm"));
    REQUIRE(walk.TapChanging(VK_UP, "map-confirm-yes", 200, 256, 240, 64));
    REQUIRE(walk.Press('Z', "stage", [&](const Picture& screen) { return StageShown(screen, look.title); }, 3,
                       30000));
    REQUIRE(PlayToTheGoal(walk, window));
    // Back on the map, on world 1: world 2 shows beyond it.
    REQUIRE(walk.Wait("map-after-clear", map(worldOne->m_nX, true), 20000));
    // One step west shows world 1's flag in its cleared look.
    REQUIRE(walk.Press(VK_LEFT, "map-cleared", map(worldOne->m_nX - 1, true)));

    // The world menu (its box at 264, 192): its first entry saves; the slot list (from 152, 160)
    // starts on slot 1; the answer to the save question (below the list, from 256, 400) starts on
    // the second choice.
    const COLORREF clear = PaletteColour(kMenuClearColour);
    const auto worldMenu = [clear](const Picture& screen) {
        return screen.At(4, 4) == clear && screen.At(300, 200) != clear && screen.At(160, 300) == clear;
    };
    const auto slotList = [clear](const Picture& screen) { return screen.At(160, 300) != clear; };
    const auto saveQuestion = [clear](const Picture& screen) { return screen.At(320, 416) != clear; };
    REQUIRE(walk.Press('X', "world-menu", worldMenu, 3, 30000, true));
    REQUIRE(walk.Hold('Z', "slots", slotList));
    REQUIRE(walk.Hold('Z', "save-question", saveQuestion));
    REQUIRE(walk.TapChanging(VK_UP, "save-yes", 256, 400, 128, 32));
    const std::string slotFile = std::string(ProjectPaths[kPathStorySlotStem]) + "01.dat";
    REQUIRE(walk.Hold('Z', "saved", [&](const Picture&) { return FileExists(slotFile); }));

    // Back to the menu, down to its last entry, to the title.
    REQUIRE(walk.Hold('X', "world-menu-again", worldMenu));
    for (int i = 0; i < 3; ++i)
        REQUIRE(walk.TapChanging(VK_DOWN, "world-menu-down", 264, 192, 112, 64));
    REQUIRE(walk.HoldChanging('Z', "title-question"));
    REQUIRE(walk.TapChanging(VK_UP, "title-yes", 0, 0, kScreenWidth, kScreenHeight));
    REQUIRE(walk.Press('Z', "title-again", title, 3, 30000));

    // つづきから lists the slots over the title; only a slot that exists can be chosen, so slot 1,
    // where the list starts, continues on the map where the hero was saved.
    REQUIRE(walk.TapChanging(VK_DOWN, "title-continue", 0, 200, kScreenWidth, 280));
    REQUIRE(walk.HoldChanging('Z', "continue-list"));
    CHECK_FALSE(look.Title(walk.Last()));
    REQUIRE(walk.Press('Z', "map-continued", map(worldOne->m_nX - 1, true), 3, 30000));

    CHECK(game.Close(window) == 0);
    CheckCleanLog();

    cPlayState saved;
    REQUIRE(LoadStorySlot(saved, 0));
    CHECK(saved.m_vWorldCleared.At(1) == 1);
    CHECK(saved.m_vWorldCleared.At(2) == 0);
    CHECK(saved.m_nMapX == worldOne->m_nX - 1);
    CHECK(saved.m_nMapY == startY);
}
