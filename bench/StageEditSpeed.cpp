// Benchmark of an edit in the stage edit window: the undo snapshot taken before every edit plus
// one full redraw of the view, for the largest stage (512 × 512) with all three layers and with
// one, and for a 512 × 15 stage; each as a ratio of the 16.7 ms frame. Run in a folder holding
// the project's bmp\ and e_bmp\ (tools/bench copies them); argument: the undo depth to ask for
// (default 9, the most a stage allows), of which InitUndo grants what this machine's free memory holds.
#include "common/Dlg.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorPictures.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRounds = 5;

bool LoadPictures()
{
    if (!LoadBmpPalette("bmp\\plt\\Palette.bmp"))
        return false;
    SetTransColor(PaletteColor(g_Palette[0]));
    for (int row = 0; row < kEditorPictureCount; ++row)
        if (row != kStageBackPicture && row != kWorldBackPicture && !LoadEditorPicture(g_EditorPictures, row))
            return false;
    ComposeEditorPictures(g_EditorPictures);
    return true;
}

// Every cell holds a block; every other cell a character and every third an item, so that the
// snapshot copies whole records the way a busy stage makes it.
void FillStage(int width, int height)
{
    g_Stage.SetSize(width, height, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int index = g_Stage.CellIndex(x, y);
            g_Stage.m_vBlockLayer.At(index).m_sGraphic = int16_t(1 + (x + y) % 100);
            if ((x + y) % 2 == 0)
                g_Stage.m_vCharaLayer.At(index).m_sGraphic = int16_t(1 + x % 50);
            if ((x + y) % 3 == 0)
                g_Stage.m_vItemLayer.At(index).m_sGraphic = int16_t(1 + y % 30);
        }
}

// Milliseconds of one snapshot of the flagged layers and one redraw, the best of kRounds once the
// history is full (each push then moves every older snapshot down).
double MeasureEdit(cStageEditWindow& window, int layerFlags)
{
    for (int step = 0; step < g_Stage.m_nUndoCount; ++step)
        window.SaveUndo(layerFlags);
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        window.SaveUndo(layerFlags);
        window.Draw();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        best = spent.count() < best ? spent.count() : best;
    }
    return best;
}

void Report(const char* what, double ms)
{
    std::printf("%-44s %9.3f ms  %7.3f frames\n", what, ms, ms / kFrameMs);
}

} // namespace

int main(int argc, char** argv)
{
    const int depth = argc > 1 ? std::atoi(argv[1]) : 9;
    if (!LoadPictures()) {
        std::fprintf(stderr, "bench_stage_edit: bmp\\ of the project is missing in the working folder\n");
        return 1;
    }
    DLG_CLASS::SetBuiltInScrollIds(kStageHScrollId, kStageVScrollId);
    g_EditState.g_bStageOpen = 1;
    cStageEditWindow window(kStageEditDialogId, nullptr, 1, &g_WndManager);
    window.Create(0, 0);
    if (!window.m_hWnd) {
        std::fprintf(stderr, "bench_stage_edit: the stage edit window cannot be created\n");
        return 1;
    }

    const struct {
        const char* name;
        int width, height, flags;
    } cases[] = {
        {"512 x 512, three layers: snapshot + redraw", 512, 512, kUndoBlocks | kUndoCharas | kUndoItems},
        {"512 x 512, block layer: snapshot + redraw", 512, 512, kUndoBlocks},
        {"512 x 15, three layers: snapshot + redraw", 512, 15, kUndoBlocks | kUndoCharas | kUndoItems},
    };
    std::printf("ratio to the %.1f ms frame (best of %d); undo depth asked %d\n", kFrameMs, kRounds, depth);
    for (const auto& c : cases) {
        FillStage(c.width, c.height);
        g_Stage.m_nUndoCount = depth;
        g_EditState.InitUndo(depth, g_Stage.m_nPitch, g_Stage.m_nHeight);
        std::printf("  %s: undo depth granted %d\n", c.name, g_Stage.m_nUndoCount);
        Report(c.name, MeasureEdit(window, c.flags));
    }
    return 0;
}
