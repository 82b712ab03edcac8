// The editor on the shipped project: the stage and the palette windows up, and every pen tool
// painting an entry picked in the stage palette on each of the three layers; screenshots of the
// stage edit window and the two palettes of each layer for review; the database window's preview
// of the sample's animation sets and animations.
#include "editor/app/EditorMain.h"
#include "editor/app/StageCommands.h"
#include "editor/palettes/AnimePage.h"
#include "editor/palettes/AnimeSetPage.h"
#include "editor/palettes/DatabaseWindow.h"
#include "editor/palettes/PaletteWindow.h"

#include "tests/editor/app/EditorFixture.h"
#include "tests/editor/palettes/ShippedEditor.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>
#include <vector>

namespace {

// Plays tool strokes on the stage edit window, list selections on the database sheet and answers
// to message boxes, all on the shipped project, and checks the cells, preview dots and lists that
// result. A stroke starts with a palette pick that fills the pen pattern in g_EditState; a tool
// command then decides how OnViewMouse puts that pattern into the layers of g_Stage. Mouse takes
// stage cells, subtracts the scroll position and aims 5 dots inside the 32-dot cell, so callers
// never deal in view coordinates. Each case makes its own ShippedEditor.
void Mouse(cStageEditWindow& window, UINT msg, int cellX, int cellY, bool left)
{
    window.m_Mouse.m_nX = (cellX - window.m_nScrollX) * 32 + 5;
    window.m_Mouse.m_nY = (cellY - window.m_nScrollY) * 32 + 5;
    window.m_Mouse.m_bLeft = left;
    window.m_Mouse.m_bRight = false;
    window.OnViewMouse(msg);
}

// One move goes straight to the end cell, with no cells reported in between, so a line or
// rectangle has to be worked out from its two ends. The button is already up in the state that
// goes with the release.
void Stroke(cStageEditWindow& window, int x0, int y0, int x1, int y1)
{
    Mouse(window, WM_LBUTTONDOWN, x0, y0, true);
    Mouse(window, WM_MOUSEMOVE, x1, y1, true);
    Mouse(window, WM_LBUTTONUP, x1, y1, false);
}

int GraphicAt(int layer, int x, int y)
{
    const int index = g_Stage.CellIndex(x, y);
    if (layer == kLayerBlock)
        return g_Stage.m_vBlockLayer.At(index).m_sGraphic;
    if (layer == kLayerChara)
        return g_Stage.m_vCharaLayer.At(index).m_sGraphic;
    return g_Stage.m_vItemLayer.At(index).m_sGraphic;
}

// Only the pattern's first cell is read, which is enough after a single pick.
int PenGraphic(int layer)
{
    if (layer == kLayerBlock)
        return g_EditState.m_vBlockPattern.At(0).m_sGraphic;
    if (layer == kLayerChara)
        return g_EditState.m_vCharaPattern.At(0).m_sGraphic;
    return g_EditState.m_vItemPattern.At(0).m_sGraphic;
}

// The dots of a 32-bit surface that are not black.
int LitDots(const cDib& surface)
{
    int lit = 0;
    for (int y = 0; y < surface.GetHeight(); ++y) {
        // Rows are found through the stride, because it need not equal the width times four.
        const uint8_t* row = surface.GetBits() + surface.GetStride() * y;
        // The fourth byte of each dot is left out, so a dot whose three colour bytes are zero
        // counts as black whatever that byte holds.
        for (int x = 0; x < surface.GetWidth(); ++x)
            lit += (row[4 * x] | row[4 * x + 1] | row[4 * x + 2]) != 0;
    }
    return lit;
}

} // namespace

// Row `row` of a database page's list becomes its only selection, as a click makes it, and the
// preview draws its first step: its dots that are not black.
template <typename Page>
int LitPreviewDots(Page& page, WORD listId, int row)
{
    HWND list = GetDlgItem(page.m_hWnd, listId);
    // Index -1 clears every row of a multiple-selection list, so that the row set next is the only
    // one selected.
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    SendMessageA(list, LB_SETSEL, TRUE, row);
    SendMessageA(list, LB_SETCARETINDEX, WPARAM(row), FALSE);
    // LB_SETSEL does not notify the parent, so the selection change is sent by hand; without it
    // the page would not learn of the new row.
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    page.DrawPreview(0);
    return LitDots(page.PreviewPicture().m_Dib);
}

TEST_CASE("データベース previews every animation set and every animation of the shipped project with a cell that shows something")
{
    ShippedEditor editor;
    InstallDatabaseWindow();
    SendMessageA(g_pStageEditWindow->m_hWnd, WM_COMMAND, MAKEWPARAM(40063, 0), 0);
    fixture::Pump();
    REQUIRE(g_lpDatabaseWindow);
    auto& window = *static_cast<cDatabaseWindow*>(g_lpDatabaseWindow);
    window.SetCurPage(kDbAnimeSetPage);
    // The page's dialog is created when the page is shown, so its window is required only after
    // the switch and the pump.
    fixture::Pump();
    auto& sets = *static_cast<cAnimeSetPage*>(window.Page(kDbAnimeSetPage));
    REQUIRE(sets.m_hWnd);
    CHECK(g_Database.m_vAnimeSets.size() == 3);
    // The list shows every set from entry 0 on: row and entry are one.
    for (int entry = 0; entry < int(g_Database.m_vAnimeSets.size()); ++entry) {
        CAPTURE(entry);
        CAPTURE(g_Database.m_vAnimeSets.At(entry).m_strName);
        CHECK(LitPreviewDots(sets, kAnimeSetListId, entry) > 0);
    }
    window.SetCurPage(kDbAnimePage);
    fixture::Pump();
    auto& animes = *static_cast<cAnimePage*>(window.Page(kDbAnimePage));
    REQUIRE(animes.m_hWnd);
    // The list shows the animations from entry 1 on (entry 0, なし, is the absence of one).
    CHECK(g_Database.m_vAnimes.size() >= 2);
    // Entry 1 is in row 0, hence entry - 1 below. The size check above makes sure that this loop
    // runs at least once.
    for (int entry = 1; entry < int(g_Database.m_vAnimes.size()); ++entry) {
        CAPTURE(entry);
        CAPTURE(g_Database.m_vAnimes.At(entry).m_strName);
        CHECK(LitPreviewDots(animes, kAnimePageListId, entry - 1) > 0);
    }
    // The sheet is closed while the editor still runs.
    SendMessageA(window.m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    fixture::Pump();
    // The command handler and the tick are program-wide, so they are cleared here to keep them
    // from reaching later cases.
    ConnectStageCommand(40063, nullptr);
    SetDatabaseWindowTick(nullptr);
}

TEST_CASE("the editor on the shipped project paints with every tool on the three layers")
{
    ShippedEditor editor;
    REQUIRE(g_EditState.g_bStageOpen);
    cStageEditWindow& window = *g_pStageEditWindow;
    window.m_nScrollX = window.m_nScrollY = 0;
    const char* const names[] = {"blocks", "characters", "items"};
    for (int layer = kLayerBlock; layer <= kLayerItem; ++layer) {
        CAPTURE(layer);
        g_EditState.SetLayer(layer);
        // Tool windows are numbered two to a layer, and the layer number serves as the palette
        // kind: the item layer, 2, has its pair at 4 plus the scope.
        auto* palette = static_cast<cPaletteWindow*>(window.ToolWindowAt(2 * layer + kPaletteStage));
        auto* common = static_cast<cPaletteWindow*>(window.ToolWindowAt(2 * layer + kPaletteCommon));
        REQUIRE(palette);
        REQUIRE(common);
        CHECK(IsWindowVisible(palette->m_hWnd));
        CHECK(IsWindowVisible(common->m_hWnd));
        // Dot 37 is in column 1, so this picks entry 1.
        palette->m_Mouse.m_nX = 32 + 5;
        palette->m_Mouse.m_nY = 5;
        palette->OnLButtonDown(0, 0);
        const int pen = PenGraphic(layer);
        // A pen with graphic 0 could match cells that no tool had painted, and the checks below
        // would then prove nothing.
        REQUIRE(pen != 0);

        // Pen, line and rectangle inside the view (20 × 15 cells); then a frame of four lines
        // around three empty cells of the sample stage, which the fill covers without leaking out.
        const int top = layer == kLayerItem ? 0 : 1 + 4 * layer;
        // The strokes run in order, and the fill depends on the four lines before it. They close
        // columns 14 to 18 over three rows, leaving cells 15, 16 and 17 of the middle row, and the
        // fill starts at 16. On the character layer top is 5, so that row is 6.
        const struct {
            WORD command;
            int x0, y0, x1, y1;
        } strokes[] = {
            {40044, 1, top, 1, top},           // pen
            {40045, 3, top, 8, top + 1},       // line
            {40046, 10, top, 12, top + 2},     // rectangle
            {40045, 14, top, 18, top},         // the fill's frame
            {40045, 14, top + 2, 18, top + 2},
            {40045, 14, top, 14, top + 2},
            {40045, 18, top, 18, top + 2},
            {40047, 16, top + 1, 16, top + 1}, // fill
        };
        // Read before any stroke: this cell touches the frame's right side at column 18 and would
        // change first if the fill leaked.
        const int outside = GraphicAt(layer, 19, top + 1);
        for (const auto& s : strokes) {
            CAPTURE(s.command);
            // The tool command goes to the palette window, yet the next stroke on the stage edit
            // window must already use that tool.
            SendMessageA(palette->m_hWnd, WM_COMMAND, MAKEWPARAM(s.command, 0), 0);
            Stroke(window, s.x0, s.y0, s.x1, s.y1);
            CHECK(GraphicAt(layer, s.x0, s.y0) == pen);
            CHECK(GraphicAt(layer, s.x1, s.y1) == pen);
        }
        // The loop checks only the two ends of a stroke, which for the fill are both its start
        // cell, so its neighbours are checked here.
        CHECK(GraphicAt(layer, 15, top + 1) == pen);
        CHECK(GraphicAt(layer, 17, top + 1) == pen);
        CHECK(GraphicAt(layer, 19, top + 1) == outside);
        // All three windows are drawn before the first screenshot, so that the pictures show the
        // finished strokes.
        window.Draw();
        palette->Draw();
        common->Draw();
        DialogDriver(window).Screenshot(std::string("shipped_stage_") + names[layer]);
        DialogDriver(*common).Screenshot(std::string("shipped_common_palette_") + names[layer]);
        DialogDriver(*palette).Screenshot(std::string("shipped_stage_palette_") + names[layer]);
    }
}

TEST_CASE("lowering the number of common blocks under the placed spikes of w01-2 asks first; No keeps them")
{
    ShippedEditor editor("data\\stg4\\w01-2.stg4_668");
    REQUIRE(g_EditState.g_bStageOpen);
    const int spikes = 5;
    // Ties index 5 to the entry by name, so a reordered sample palette stops the case here instead
    // of testing another block.
    REQUIRE(g_CommonPalette.m_vBlockPalette.At(spikes).m_strName == "トゲ");
    int spikeCell = -1;
    for (size_t i = 0; i < g_Stage.m_vBlockLayer.size() && spikeCell < 0; ++i) {
        const cEdBlock& block = g_Stage.m_vBlockLayer.At(int(i));
        // The graphic is tested as well as the source, so that a cell without a picture is not
        // taken for a placed spike.
        if (block.m_sGraphic != 0 && block.m_cInheritSource == INHERIT_COMMON && block.m_sInheritIndex == spikes)
            spikeCell = int(i);
    }
    REQUIRE(spikeCell >= 0);
    // A copy, because the cell itself may be changed by the command and has to be compared with
    // its earlier state.
    const cEdBlock before = g_Stage.m_vBlockLayer.At(spikeCell);
    const size_t count = g_CommonPalette.m_vBlockPalette.size();
    g_EditState.SetLayer(kLayerBlock);
    // Cleared first, so that a nonzero value at the end could only come from the refused change.
    g_EditState.g_bCommonPaletteModified = 0;
    std::vector<std::string> questions;
    MessageBoxAnswerer boxes;
    // The count dialog gets 3, which leaves entries 0 to 2 and would drop entry 5 from under the
    // placed spikes. That brings up the confirmation, which is answered with No.
    boxes.SetDialogHandler([&](HWND dialog) {
        char caption[64] = "";
        GetWindowTextA(dialog, caption, sizeof caption);
        if (std::string(caption) == "データ数") {
            SetDlgItemTextA(dialog, 1003, "3");
            return 1000;
        }
        return std::string(caption) == "確認" ? IDNO : 0;
    });
    auto* common = static_cast<cPaletteWindow*>(g_pStageEditWindow->ToolWindowAt(2 * kPaletteBlock + kPaletteCommon));
    REQUIRE(common);
    SendMessageA(common->m_hWnd, WM_COMMAND, MAKEWPARAM(40088, 0), 0);
    fixture::Pump();
    for (const AnsweredBox& box : boxes.Boxes())
        if (box.caption == "確認")
            questions.push_back(box.text);
    // Exactly one question is expected, however many placed spikes inherit from the entry.
    REQUIRE(questions.size() == 1);
    CHECK(questions[0].find("配置したものの継承元") != std::string::npos);
    CHECK(g_CommonPalette.m_vBlockPalette.size() == count);
    const cEdBlock& after = g_Stage.m_vBlockLayer.At(spikeCell);
    CHECK(after.m_sGraphic == before.m_sGraphic);
    CHECK(after.m_sInheritIndex == spikes);
    CHECK(g_EditState.g_bCommonPaletteModified == 0);
}
