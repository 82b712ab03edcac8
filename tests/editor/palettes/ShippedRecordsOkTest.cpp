// Every record of the shipped sample that a sheet of the whole project edits, opened in its dialog
// and OK'd without a change, keeps its bytes, and the sheet's 適用 stays off: the entries of the
// common palette in their sheets, with every flow's conditions, key conditions and commands and
// every item command in their own dialogs; the system settings; the project options; the
// database window over every entry and every part an entry's own dialog edits; the world map's
// events, event templates and settings. After each walk the project is saved through the editor's
// own paths and every file keeps the bytes it has in project/. (The stages are walked in
// ShippedRecordsOkStages*Test.cpp.)
#include "tests/editor/palettes/ShippedRecordsOk.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace shipped_ok;

TEST_CASE("every entry of the shipped common palette: OK without a change changes nothing")
{
    ShippedEditor editor;
    SavedProject project;
    OkPalettes(kEditCommonPaletteEntry, g_CommonPalette);
    project.Check({"data\\CommonPalette.cplt4", "data\\PrjOption.dat", "data\\GValInfo.dat"});
}

TEST_CASE("the shipped system settings, project options and database over every entry and its parts: OK without a change changes nothing")
{
    ShippedEditor editor;
    SavedProject project;
    const Bytes system = RecordBytes(g_System);
    OkSettingsSheet(kSystemSettingsCommand, Window().m_lpSystemSheet);
    CHECK_MESSAGE(RecordBytes(g_System) == system, "the system settings' OK changed the system data's bytes");
    const Bytes options = RecordBytes(g_PrjOption);
    InstallProjectOptions();
    OkSettingsSheet(kProjectOptionsCommand, Window().m_lpPrjSheet);
    CHECK_MESSAGE(RecordBytes(g_PrjOption) == options, "the project options' OK changed their bytes");
    ConnectStageCommand(kProjectOptionsCommand, nullptr);

    const std::vector<std::vector<Bytes>> database = DatabaseBytes();
    std::vector<int> sizes;
    g_Database.ForEachList([&](auto& list, int) { sizes.push_back(int(list.size())); });
    InstallDatabaseWindow();
    SendMessageA(Window().m_hWnd, WM_COMMAND, MAKEWPARAM(kDatabaseCommand, 0), 0);
    fixture::Pump();
    cDatabaseWindow* window = CurrentDatabaseWindow();
    REQUIRE(window);
    const HWND sheet = window->m_hWnd;
    CHECK_MESSAGE(!ApplyOn(sheet), "the database opened with 適用 on");
    for (int page = 0; page < kDbPageCount; ++page) {
        CAPTURE(page);
        window->SetCurPage(page);
        fixture::Pump();
        cDatabasePage* shown = window->Page(page);
        REQUIRE(shown);
        const DatabasePageWalk& walk = kDatabasePages[page];
        // The rows of the entries, without the empty row after them.
        const int rows = sizes[std::size_t(page)] - walk.firstShown;
        CHECK(rows > 0);
        for (int row = 0; row < rows; ++row) {
            CAPTURE(row);
            const std::string text = RowText(shown->m_hWnd, walk.list, row);
            CAPTURE(text);
            SelectRow(shown->m_hWnd, walk.list, row);
            CHECK_MESSAGE(!ApplyOn(sheet), "choosing the entry turned 適用 on");
            OkEveryPart(sheet, *shown, walk, row + walk.firstShown);
        }
    }
    PressOk(sheet);
    CHECK(CurrentDatabaseWindow() == nullptr);
    const std::vector<std::vector<Bytes>> after = DatabaseBytes();
    REQUIRE(after.size() == database.size());
    for (std::size_t list = 0; list < database.size(); ++list) {
        CAPTURE(list);
        CHECK_MESSAGE(after[list] == database[list], "the database's OK changed the bytes of an entry of the list");
    }
    ConnectStageCommand(kDatabaseCommand, nullptr);
    SetDatabaseWindowTick(nullptr);
    std::vector<std::string> saved = {"data\\System.dat", "data\\PrjOption.dat", "data\\GValInfo.dat"};
    for (const auto& entry : std::filesystem::directory_iterator("data\\database"))
        saved.push_back(entry.path().string());
    project.Check(saved);
}

TEST_CASE("the shipped world map's placed events, event templates and settings: OK without a change changes nothing")
{
    ShippedEditor editor;
    SavedProject project;
    InstallWorldMapWindow();
    cStageEditState::SetAvailMemorySource([] { return uint64_t(1) << 40; });
    SendMessageA(Window().m_hWnd, WM_COMMAND, MAKEWPARAM(kWorldMapCommand, 0), 0);
    fixture::Pump();
    REQUIRE(g_lpWorldMapWindow);
    cWorldMapWindow& map = *g_lpWorldMapWindow;
    CHECK(g_WorldMap.m_vEvents.size() == 2);
    for (int event = 0; event < int(g_WorldMap.m_vEvents.size()); ++event) {
        CAPTURE(event);
        CAPTURE(g_WorldMap.m_vEvents.At(event).m_strName);
        OkWorldMapDialog([&] { map.EditEvent(g_WorldMap.m_vEvents.At(event)); });
    }
    for (int event = 0; event < int(g_WorldMap.m_vEventPalette.size()); ++event) {
        CAPTURE(event);
        OkWorldMapDialog([&] { map.EditEvent(g_WorldMap.m_vEventPalette.At(event)); });
    }
    OkWorldMapDialog([&] { map.RunSettings(); });
    // The world map window's own 上書き保存.
    SendMessageA(map.m_hWnd, WM_COMMAND, MAKEWPARAM(kSaveCommand, 0), 0);
    fixture::Pump();
    cStageEditState::SetAvailMemorySource(nullptr);
    map.Destroy();
    delete g_lpWorldMapWindow;
    g_lpWorldMapWindow = nullptr;
    project.Check({"data\\WorldMap.dat", "data\\PrjOption.dat"});
}
