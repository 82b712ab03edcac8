// The walk of the shipped sample's records through their real editor dialogs, each opened and OK'd
// without a change, shared by the test files that split the walk: the dialog presser, the sheet
// walks and, at the end of each walk, the project saved through the editor's own paths and compared
// with project/ file by file.
#pragma once

#include "editor/app/StageCommands.h"
#include "editor/controls/ListInstances.h"
#include "editor/flow/FlowLists.h"
#include "editor/flow/FlowPage.h"
#include "editor/palettes/AnimePage.h"
#include "editor/palettes/AnimeSetPage.h"
#include "editor/palettes/BgmPage.h"
#include "editor/palettes/BlockEditor.h"
#include "editor/palettes/CharaExcPage.h"
#include "editor/palettes/DatabaseWindow.h"
#include "editor/palettes/EffectPage.h"
#include "editor/palettes/EntryEditors.h"
#include "editor/palettes/ItemEffectPage.h"
#include "editor/palettes/ItemSheet.h"
#include "editor/palettes/PrjOptionSheet.h"
#include "editor/palettes/SwordTypePage.h"
#include "editor/palettes/WorldMapWindow.h"
#include "records/WorldMap.h"

#include "tests/editor/app/EditorFixture.h"
#include "tests/editor/palettes/ShippedEditor.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace shipped_ok {


constexpr WORD kOkButton = 1000;
constexpr int kSheetApply = 0x3021;
// The edit buttons of the behaviour page and the item effect page, with the lists they edit.
constexpr WORD kEditCondition = 1084, kEditKeyCond = 1092, kEditCommand = 1070;
constexpr WORD kItemEffectList = 1095, kEditItemEffect = 1070;
// The stage edit window's menu commands of the sheets.
constexpr WORD kSaveCommand = 40005, kStageSettingsCommand = 40013, kProjectOptionsCommand = 40062, kDatabaseCommand = 40063,
               kWorldMapCommand = 40064, kStageOptionsCommand = 40085, kSystemSettingsCommand = 40122;

template <typename Record>
Bytes RecordBytes(const Record& record)
{
    Record copy = record;
    REQUIRE(copy.Save("record.bin"));
    return ReadFileBytes("record.bin");
}

template <typename Record>
std::vector<Bytes> ListBytes(const cCheckedVector<Record>& list)
{
    std::vector<Bytes> bytes;
    for (const Record& record : list)
        bytes.push_back(RecordBytes(record));
    return bytes;
}

// While a body runs, presses OK (1000) once in each dialog that comes up over those open before
// it: the user who opens a record's dialog and changes nothing. A message box counts as
// unexpected and is answered with OK.
class DialogOker {
public:
    int Run(const std::function<void()>& body)
    {
        m_Before = Dialogs();
        s_lpCurrent = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
        body();
        KillTimer(nullptr, timer);
        s_lpCurrent = nullptr;
        return m_nPressed;
    }

    int m_nPressed = 0;
    std::vector<std::string> m_vBoxes;

private:
    static BOOL CALLBACK Collect(HWND hwnd, LPARAM lParam)
    {
        reinterpret_cast<std::set<HWND>*>(lParam)->insert(hwnd);
        return TRUE;
    }
    static std::set<HWND> Dialogs()
    {
        std::set<HWND> windows;
        EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&windows));
        return windows;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_lpCurrent)
            s_lpCurrent->OnTick();
    }
    void OnTick()
    {
        ++m_nTicks;
        for (HWND hwnd : Dialogs()) {
            if (m_Before.count(hwnd) || m_Done.count(hwnd))
                continue;
            DLG_CLASS* dialog = DLG_CLASS::FromWindow(hwnd);
            HWND ok = GetDlgItem(hwnd, kOkButton);
            if (dialog && ok && IsWindowEnabled(ok)) {
                m_Done.insert(hwnd);
                ++m_nPressed;
                ShowWindow(hwnd, SW_SHOW);
                DialogDriver(*dialog).Click(kOkButton);
                return;
            }
            char className[32] = "";
            GetClassNameA(hwnd, className, sizeof className);
            if (!dialog && IsWindowVisible(hwnd) && std::string(className) == "#32770") {
                char text[256] = "";
                GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof text);
                m_Done.insert(hwnd);
                m_vBoxes.push_back(text);
                PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
                return;
            }
            // A dialog without an OK to press is closed after five seconds, and counts as
            // unexpected, so that a failing walk ends.
            if (dialog && IsWindowVisible(hwnd) && m_nTicks > 250) {
                m_Done.insert(hwnd);
                m_vBoxes.push_back("a dialog without OK");
                dialog->End(0);
                return;
            }
        }
    }

    int m_nTicks = 0;
    std::set<HWND> m_Before;
    std::set<HWND> m_Done;
    static inline DialogOker* s_lpCurrent = nullptr;
};

inline bool ApplyOn(HWND sheet) { return IsWindowEnabled(GetDlgItem(sheet, kSheetApply)) != 0; }

inline int PageCount(HWND sheet)
{
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    return int(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
}

// The sheet's OK, and the manager collects the closed sheet as the program's next message does.
inline void PressOk(HWND sheet)
{
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    PostMessageA(sheet, WM_NULL, 0, 0);
    fixture::Pump();
}

// Shows every page of the sheet in turn, as clicks on the tabs do; 適用 stays off.
inline void ShowEveryPage(HWND sheet)
{
    for (int page = 0; page < PageCount(sheet); ++page) {
        CAPTURE(page);
        SendMessageA(sheet, PSM_SETCURSEL, WPARAM(page), 0);
        fixture::Pump();
        CHECK_MESSAGE(!ApplyOn(sheet), "showing the page turned 適用 on");
    }
}

// Row `row` of a list of the page becomes its only selection, as a click makes it.
inline void SelectRow(HWND page, WORD listId, int row)
{
    HWND list = GetDlgItem(page, listId);
    REQUIRE(list);
    if (GetWindowLongA(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        SendMessageA(list, LB_SETSEL, TRUE, row);
        SendMessageA(list, LB_SETCARETINDEX, WPARAM(row), FALSE);
    } else {
        SendMessageA(list, LB_SETCURSEL, WPARAM(row), 0);
    }
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    fixture::Pump();
}

inline std::string RowText(HWND page, WORD listId, int row)
{
    HWND list = GetDlgItem(page, listId);
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(row), 0);
    if (length <= 0)
        return "";
    std::string text(std::size_t(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::size_t(length));
    return text;
}

// Each row of the list opened by its edit button and OK'd: one dialog comes up, no message box,
// the row's record (`record` of the page's working copy) keeps its bytes and 適用 stays off (a
// row after one that turned it on can only keep its bytes).
template <typename List>
void OkEveryRow(HWND sheet, DLG_CLASS& page, WORD listId, WORD editButton, const List& records)
{
    for (int row = 0; row < int(records.size()); ++row) {
        SelectRow(page.m_hWnd, listId, row);
        CAPTURE(listId);
        CAPTURE(row);
        const std::string text = RowText(page.m_hWnd, listId, row);
        CAPTURE(text);
        const Bytes before = RecordBytes(records.At(row));
        const bool applyBefore = ApplyOn(sheet);
        DialogOker oker;
        DialogDriver driver(page);
        const int pressed = oker.Run([&] { driver.Click(editButton); });
        CHECK(pressed == 1);
        CHECK(oker.m_vBoxes.empty());
        REQUIRE(row < int(records.size()));
        CHECK_MESSAGE(RecordBytes(records.At(row)) == before, "OK without a change changed the record's bytes");
        if (!applyBefore)
            CHECK_MESSAGE(!ApplyOn(sheet), "OK without a change turned 適用 on");
    }
}

// The behaviour page: every flow, and in it every condition, key condition and command.
inline void OkEveryFlowRecord(HWND sheet)
{
    SendMessageA(sheet, PSM_SETCURSEL, WPARAM(kCharaPageBehaviour), 0);
    fixture::Pump();
    REQUIRE(cFlowPage::s_lpInstance);
    cFlowPage& page = *cFlowPage::s_lpInstance;
    const int flows = int(page.m_vFlowWork.size());
    for (int flow = 0; flow < flows; ++flow) {
        CAPTURE(flow);
        SelectRow(page.m_hWnd, kFlowListId, flow);
        OkEveryRow(sheet, page, kFlowCondListId, kEditCondition, page.m_vCurConds);
        OkEveryRow(sheet, page, kKeyCondListId, kEditKeyCond, page.m_vCurKeyConds);
        OkEveryRow(sheet, page, kCommandListId, kEditCommand, page.m_CurFlow.m_vCommands);
    }
}

inline void OkEveryItemCommand(HWND sheet)
{
    SendMessageA(sheet, PSM_SETCURSEL, WPARAM(kItemPageEffect), 0);
    fixture::Pump();
    REQUIRE(cItemEffectPage::s_lpInstance);
    cItemEffectPage& page = *cItemEffectPage::s_lpInstance;
    OkEveryRow(sheet, page, kItemEffectList, kEditItemEffect, page.m_Entry.m_vCommands);
}

inline cStageEditWindow& Window() { return *g_pStageEditWindow; }

// Where a sheet of each kind stays open, and the walk of its records before its OK.
struct SheetKind {
    int kind;
    int layer;
    void (*walk)(HWND sheet);
};
inline const SheetKind kBlockSheet = {KIND_BLOCK, kLayerBlock, nullptr};
inline const SheetKind kCharaSheet = {KIND_CHARA, kLayerChara, OkEveryFlowRecord};
inline const SheetKind kItemSheet = {KIND_ITEM, kLayerItem, OkEveryItemCommand};

// The open sheet walked page by page and through its records, then OK'd: `record` keeps its
// bytes and 適用 never came on.
template <typename Record>
void OkSheetUnchanged(const SheetKind& kind, const Record& record, const std::function<void()>& open)
{
    const Bytes before = RecordBytes(record);
    open();
    cPropSheet* slot = Window().m_lpEntrySheets[kind.kind];
    REQUIRE(slot);
    const HWND sheet = slot->m_hWnd;
    CHECK_MESSAGE(!ApplyOn(sheet), "the sheet opened with 適用 on");
    ShowEveryPage(sheet);
    if (kind.walk)
        kind.walk(sheet);
    PressOk(sheet);
    CHECK(Window().m_lpEntrySheets[kind.kind] == nullptr);
    CHECK_MESSAGE(RecordBytes(record) == before, "OK without a change changed the record's bytes");
}

// Every entry of a palette list in its sheet, as the palette window opens it.
template <typename Record>
void OkPaletteEntries(const SheetKind& kind, int source, cCheckedVector<Record>& list, Record*& edited)
{
    for (int index = 1; index < int(list.size()); ++index) {
        CAPTURE(source);
        CAPTURE(index);
        CAPTURE(list.At(index).m_strName);
        OkSheetUnchanged(kind, list.At(index), [&] {
            InstallEntryEditors();
            g_EditState.SetLayer(kind.layer);
            g_EditState.m_nEntryEditSource = source;
            g_EditState.m_nPatternFirst = index;
            edited = &list.At(index);
            if (kind.kind == KIND_BLOCK)
                OpenBlockEditor(&Window(), &Window().m_lpEntrySheets[KIND_BLOCK]);
            else
                Window().OpenEntryEditor(kind.kind);
            fixture::Pump();
        });
    }
}

// The three palette lists of the common palette or of the stage.
template <typename Palettes>
void OkPalettes(int source, Palettes& palette)
{
    OkPaletteEntries(kBlockSheet, source, palette.m_vBlockPalette, g_EditState.m_pEditBlock);
    OkPaletteEntries(kCharaSheet, source, palette.m_vCharaPalette, g_EditState.m_pEditChara);
    OkPaletteEntries(kItemSheet, source, palette.m_vItemPalette, g_EditState.m_pEditItem);
}

// The sheet of a placed object, by a right double click on its cell with the cell in view.
inline void OpenPlaced(int layer, int cell)
{
    cStageEditWindow& window = Window();
    const int x = cell & ((1 << g_Stage.m_nPitchShift) - 1), y = cell >> g_Stage.m_nPitchShift;
    InstallEntryEditors();
    g_EditState.SetLayer(layer);
    window.m_nScrollX = x - x % 16;
    window.m_nScrollY = y - y % 12;
    window.m_Mouse.m_nX = (x - window.m_nScrollX) * 32 + 5;
    window.m_Mouse.m_nY = (y - window.m_nScrollY) * 32 + 5;
    window.OnViewMouse(WM_RBUTTONDBLCLK);
    fixture::Pump();
}

// The bytes of a placed object without its cell, which each object's record holds for the file and
// no sheet shows.
template <typename Record>
Bytes BytesBesideCell(const Record& placed)
{
    Record copy = placed;
    copy.m_sPosX = 0;
    copy.m_sPosY = 0;
    return RecordBytes(copy);
}

// Each placed object whose bytes beside its cell no object walked before had: the copies of one
// palette entry that differ in nothing but their cells show nothing new, on this stage or another.
template <typename Record>
void OkPlaced(const SheetKind& kind, cCheckedVector<Record>& layer, std::set<Bytes>& walked)
{
    for (int cell = 0; cell < int(layer.size()); ++cell) {
        const Record& placed = layer.At(cell);
        if (placed.m_sGraphic == 0 || !walked.insert(BytesBesideCell(placed)).second)
            continue;
        CAPTURE(cell);
        CAPTURE(placed.m_strName);
        OkSheetUnchanged(kind, placed, [&] { OpenPlaced(kind.layer, cell); });
    }
}

// A settings sheet opened by its menu command, every page shown, then OK'd.
inline void OkSettingsSheet(WORD command, cPropSheet*& slot)
{
    SendMessageA(Window().m_hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    fixture::Pump();
    REQUIRE(slot);
    const HWND sheet = slot->m_hWnd;
    CHECK_MESSAGE(!ApplyOn(sheet), "the sheet opened with 適用 on");
    ShowEveryPage(sheet);
    PressOk(sheet);
}

// The database pages in sheet order: the entry list, the database record of its row 0, and the
// dialog of a part of the entry (an animation's steps, an effect's frames, a sword position): the
// list of the parts (0: the entry has one, which the button edits) and the button that opens it.
struct DatabasePageWalk {
    WORD list;
    int firstShown;
    WORD partList;
    WORD partEdit;
    int (*parts)(int entry);
};
inline int NoParts(int) { return 0; }
inline int OnePart(int) { return 1; }
inline int SlotParts(int) { return ANIMESET_SLOTS; }
inline int FrameParts(int entry) { return int(g_Database.m_vEffects.At(entry).m_vFrames.size()); }
inline int PositionParts(int entry) { return int(g_Database.m_vSwordTypes.At(entry).m_vPositions.size()); }
inline const DatabasePageWalk kDatabasePages[kDbPageCount] = {
    {kAnimeSetListId, 0, kSlotListId, kSlotEditButton, SlotParts},
    {kAnimePageListId, 1, 0, kAnimePatternButton, OnePart},
    {kCharaExcPageListId, 1, 0, 0, NoParts},
    {kSwordTypeListId, 0, kSwordPosListId, kSwordPosEditButton, PositionParts},
    {kEffectPageListId, 1, kEffectFrameListId, kEffectFrameEditButton, FrameParts},
    {kCharaEffectListId, 1, 0, 0, NoParts},
    {kScrEffectListId, 1, 0, 0, NoParts},
    {kPictureListId, 1, 0, 0, NoParts},
    {kSoundListId, 1, 0, 0, NoParts},
    {kBgmPageListId, 1, 0, 0, NoParts},
};

// Every part of the entry shown on the page opened in its dialog and OK'd: one dialog each, no
// message box, and 適用 stays off.
inline void OkEveryPart(HWND sheet, DLG_CLASS& page, const DatabasePageWalk& walk, int entry)
{
    for (int part = 0; part < walk.parts(entry); ++part) {
        CAPTURE(part);
        if (walk.partList)
            SelectRow(page.m_hWnd, walk.partList, part);
        DialogOker oker;
        DialogDriver driver(page);
        CHECK(oker.Run([&] { driver.Click(walk.partEdit); }) == 1);
        CHECK(oker.m_vBoxes.empty());
        CHECK_MESSAGE(!ApplyOn(sheet), "OK without a change turned 適用 on");
    }
}

inline std::vector<std::vector<Bytes>> DatabaseBytes()
{
    std::vector<std::vector<Bytes>> lists;
    g_Database.ForEachList([&](auto& list, int) { lists.push_back(ListBytes(list)); });
    return lists;
}

// Runs the body while DialogOker presses OK in the one dialog it opens; the world map keeps its
// bytes.
inline void OkWorldMapDialog(const std::function<void()>& body)
{
    const Bytes before = RecordBytes(g_WorldMap);
    DialogOker oker;
    CHECK(oker.Run(body) == 1);
    CHECK(oker.m_vBoxes.empty());
    CHECK_MESSAGE(RecordBytes(g_WorldMap) == before, "OK without a change changed the world map's bytes");
}

// The stage files of part `part` (0 to parts - 1) of the shipped project's, as the editor's first
// start copies them to data\: every parts-th in name order, so that the test files that split the
// walk take each stage once, a stage added later too.
inline std::vector<std::string> ShippedStages(int part, int parts)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedProjectFolder() / "default" / "stg4"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> stages;
    for (std::size_t i = std::size_t(part); i < names.size(); i += std::size_t(parts))
        stages.push_back("data\\stg4\\" + names[i]);
    return stages;
}

// The last write of every file under data\, by path, as the editor's start made them.
inline std::map<std::string, FILETIME> DataWriteTimes()
{
    std::map<std::string, FILETIME> times;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data"))
        if (entry.is_regular_file())
            times[entry.path().string()] = fixture::WriteTime(entry.path().string().c_str());
    return times;
}

// Where a saved file first differs from the shipped one; empty when they are equal.
inline std::string FirstDifference(const Bytes& shipped, const Bytes& saved)
{
    const std::size_t common = std::min(shipped.size(), saved.size());
    for (std::size_t at = 0; at < common; ++at)
        if (shipped[at] != saved[at])
            return "differs from the shipped file at byte " + std::to_string(at);
    if (saved.size() != shipped.size())
        return "has " + std::to_string(saved.size()) + " bytes, the shipped file " + std::to_string(shipped.size());
    return "";
}

// The project as the editor saves it after a walk: each record's own bytes can stay while a value
// mended on load or a byte an OK changed shows only in the file.
class SavedProject {
public:
    // Made once the editor has started and made data\ from default\.
    SavedProject() : m_Started(DataWriteTimes()) {}

    // The user's 上書き保存 (the common palette and, when changed, the stage), then the editor
    // closed as the user closes it, every question answered yes (the project options, the
    // variable names); then each of `saved` (under data\) was written again, and every file of the
    // folder has the bytes of its file in project/, data\ those of default\.
    void Check(const std::vector<std::string>& saved)
    {
        SaveAndQuit();
        for (const std::string& path : saved) {
            CAPTURE(path);
            REQUIRE(m_Started.count(path));
            const FILETIME written = fixture::WriteTime(path.c_str());
            CHECK_MESSAGE(CompareFileTime(&m_Started[path], &written) != 0, "the editor did not save the file");
        }
        namespace fs = std::filesystem;
        const fs::path shipped = ShippedProjectFolder();
        for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
            if (!entry.is_regular_file())
                continue;
            const fs::path relative = fs::relative(entry.path(), shipped);
            CompareWithShipped(entry.path(), relative);
            if (*relative.begin() == "default")
                CompareWithShipped(entry.path(), "data" / fs::relative(relative, "default"));
        }
        for (const auto& entry : fs::recursive_directory_iterator("data")) {
            CAPTURE(entry.path().string());
            if (entry.is_regular_file())
                CHECK_MESSAGE(fs::exists(shipped / "default" / fs::relative(entry.path(), "data")),
                              "the editor saved a file that default\\ does not have");
        }
    }

private:
    static void SaveAndQuit()
    {
        MessageBoxAnswerer answerer(IDYES);
        SendMessageA(Window().m_hWnd, WM_COMMAND, MAKEWPARAM(kSaveCommand, 0), 0);
        fixture::Pump();
        SendMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
        fixture::Pump();
        CHECK(!IsWindow(g_hMainWnd));
        EditorShutdown();
    }
    static void CompareWithShipped(const std::filesystem::path& shippedFile, const std::filesystem::path& copy)
    {
        CAPTURE(copy.string());
        REQUIRE(FileExists(copy.string()));
        const std::string difference = FirstDifference(ReadFileBytes(shippedFile.string()), ReadFileBytes(copy.string()));
        CHECK_MESSAGE(difference.empty(), difference);
    }

    std::map<std::string, FILETIME> m_Started;
};

// Every entry of the stage's palettes, each placed object whose bytes beside its cell `walked` does
// not hold yet, the stage settings and the stage options, in an editor on the stage; then the
// project saved and compared with project/.
inline void OkStage(const std::string& stage, std::set<Bytes>& walked)
{
    CAPTURE(stage);
    ShippedEditor editor(stage.c_str());
    REQUIRE(g_EditState.g_bStageOpen);
    SavedProject project;
    OkPalettes(kEditStagePaletteEntry, g_Stage);
    OkPlaced(kBlockSheet, g_Stage.m_vBlockLayer, walked);
    OkPlaced(kCharaSheet, g_Stage.m_vCharaLayer, walked);
    OkPlaced(kItemSheet, g_Stage.m_vItemLayer, walked);
    const Bytes before = RecordBytes(g_Stage);
    OkSettingsSheet(kStageSettingsCommand, Window().m_lpStageSettingsSheet);
    CHECK_MESSAGE(RecordBytes(g_Stage) == before, "the stage settings' OK changed the stage's bytes");
    const Bytes settled = RecordBytes(g_Stage);
    DialogOker oker;
    CHECK(oker.Run([] { SendMessageA(Window().m_hWnd, WM_COMMAND, MAKEWPARAM(kStageOptionsCommand, 0), 0); }) == 1);
    CHECK(oker.m_vBoxes.empty());
    CHECK_MESSAGE(RecordBytes(g_Stage) == settled, "the stage options' OK changed the stage's bytes");
    project.Check({stage, "data\\CommonPalette.cplt4", "data\\PrjOption.dat", "data\\GValInfo.dat"});
}

// The stages of one part of the walk, each in an editor of its own.
inline void OkStages(int part, int parts)
{
    std::set<Bytes> walked;
    for (const std::string& stage : ShippedStages(part, parts))
        OkStage(stage, walked);
}

} // namespace shipped_ok
