// The world map window opened on a fixture map the way menu 40064 opens it, with the seams its
// tests drive: mouse messages at view cells, commands and the event popup.
#pragma once

#include "editor/palettes/WorldMapWindow.h"

#include "editor/app/CursorState.h"
#include "editor/app/StageEditState.h"
#include "tests/editor/app/EditorFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace worldmap {

constexpr int kMapWidth = 30;
constexpr int kMapHeight = 20;
inline const char* const kMapPath = ProjectPaths[kPathWorldMap];

inline int ChipOf(int x, int y) { return (x * 3 + y) % 10; }
inline int& Cell(int x, int y) { return g_WorldMap.m_vGrid.At((y << g_WorldMap.m_nShift) + x); }

// A 30 × 20 map of varied chips, one template of one world page, saved to its file.
inline void WriteFixtureMap()
{
    g_WorldMap.SetDefaults();
    REQUIRE(g_WorldMap.SetSize(kMapWidth, kMapHeight));
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            Cell(x, y) = ChipOf(x, y);
    g_WorldMap.m_vEventPalette.resize(1);
    g_WorldMap.m_vEventPalette[0].m_strName = "城";
    REQUIRE(g_WorldMap.Save(kMapPath));
}

// The running editor with the world map window open the way menu 40064 opens it.
struct MapEditor : RunningEditor {
    MapEditor()
    {
        WriteFixtureMap();
        g_EditConfig.m_bEventEditPlaced = g_EditConfig.m_bEventEditBeforePlace = g_EditConfig.m_bEventAutoWorldNo = 0;
        InstallWorldMapWindow();
        Command(40064);
        fixture::Pump();
        map = g_lpWorldMapWindow;
        REQUIRE(map);
        REQUIRE(map->m_hWnd);
        cStageEditState::SetAvailMemorySource([] { return uint64_t(1) << 40; });
    }
    ~MapEditor()
    {
        cStageEditState::SetAvailMemorySource(nullptr);
        if (g_lpWorldMapWindow && g_lpWorldMapWindow->m_hWnd)
            g_lpWorldMapWindow->Destroy();
        delete g_lpWorldMapWindow;
        g_lpWorldMapWindow = nullptr;
    }
    void MapCommand(WORD id) { SendMessageA(map->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // A mouse message at a cell of the unscrolled view, buttons as given.
    void Mouse(UINT msg, int x, int y, bool left, bool right = false)
    {
        map->m_Mouse.m_nX = x * 32 + 5;
        map->m_Mouse.m_nY = y * 32 + 5;
        map->m_Mouse.m_bLeft = left;
        map->m_Mouse.m_bRight = right;
        map->OnMouse(msg);
    }
    void Click(int x, int y)
    {
        Mouse(WM_LBUTTONDOWN, x, y, true);
        Mouse(WM_LBUTTONUP, x, y, false);
    }
    // A popup command at a cell, as a right click in event mode opens it.
    void Popup(WORD id, int x, int y)
    {
        Mouse(WM_MOUSEMOVE, x, y, false);
        map->PreparePopup();
        MapCommand(id);
    }
    cWorldMapWindow* map = nullptr;
};

// The boxes an answerer saw, without the editor's windows that it sees activated again.
inline std::vector<AnsweredBox> Asked(const MessageBoxAnswerer& answerer)
{
    std::vector<AnsweredBox> boxes;
    for (const AnsweredBox& box : MessageBoxesOf(answerer))
        if (box.caption != "ワールドマップ" && box.caption != "マップチップパレット" && box.caption != "イベントパレット")
            boxes.push_back(box);
    return boxes;
}

inline cEdWorldEvent WorldEvent(const char* name, int pages)
{
    cEdWorldEvent event;
    event.m_strName = name;
    event.m_vPages.resize(size_t(pages));
    for (int p = 0; p < pages; ++p)
        event.m_vPages[size_t(p)].m_strWorldName = std::string(name) + std::to_string(p);
    return event;
}

} // namespace worldmap
