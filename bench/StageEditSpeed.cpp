// Benchmark of an edit in the stage edit window: the undo snapshot taken before every edit plus
// one full redraw of the view, for the largest stage (512 × 512) with all three layers and with
// one, and for a 512 × 15 stage; each as a ratio of the 16.7 ms frame. Then the history's round of
// one edit on the largest stage (a push, an undo and a redo of the three layers) as a ratio of a
// memory copy of the snapshot's bytes. Each figure is the median of several runs, printed with
// the machine's load average. Run in a folder holding
// the project's bmp\ and e_bmp\ (tools/bench copies them); argument: the undo depth to ask for
// (default 9, the most a stage allows), of which InitUndo grants what this machine's free memory holds.
#include "bench/BenchStats.h"
#include "common/Dlg.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorPictures.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRounds = kBenchMedianRuns;
constexpr int kAllLayers = kUndoBlocks | kUndoCharas | kUndoItems;
// The most the history's round may take, in memory copies of the snapshot.
constexpr double kUndoRoundTarget = 3;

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

// Milliseconds of one snapshot of the flagged layers and one redraw, the median of kRounds once
// the history is full (each push then moves every older snapshot down).
double MeasureEdit(cStageEditWindow& window, int layerFlags)
{
    for (int step = 0; step < g_Stage.m_nUndoCount; ++step)
        window.SaveUndo(layerFlags);
    return BenchMedianMs(
        [&] {
            window.SaveUndo(layerFlags);
            window.Draw();
        },
        kRounds);
}

void Report(const char* what, double ms)
{
    std::printf("%-44s %9.3f ms  %7.3f frames  %s\n", what, ms, ms / kFrameMs, BenchLoadText().c_str());
}

// One edit's round through the history on the stage as it stands, with a full history: a push of
// the three layers, an undo and a redo; against one memory copy of the snapshot's bytes.
void MeasureUndoRound()
{
    for (int step = 0; step < g_Stage.m_nUndoCount; ++step)
        g_EditState.SaveUndo(kAllLayers);
    const double roundMs = BenchMedianMs(
        [] {
            g_EditState.SaveUndo(kAllLayers);
            g_EditState.Undo(g_Stage.m_vBlockLayer, g_Stage.m_vCharaLayer, g_Stage.m_vItemLayer);
            g_EditState.Redo(g_Stage.m_vBlockLayer, g_Stage.m_vCharaLayer, g_Stage.m_vItemLayer);
        },
        kRounds);
    const std::size_t bytes = static_cast<std::size_t>(
        cStageEditState::SnapshotBytes(g_Stage, g_Stage.m_nPitch, g_Stage.m_nHeight));
    std::vector<char> from(bytes, 1), to(bytes);
    const double copyMs = BenchMedianMs([&] { std::memcpy(to.data(), from.data(), bytes); }, kRounds);
    const double ratio = roundMs / (copyMs > 1e-3 ? copyMs : 1e-3);
    std::printf("%-44s %9.3f ms  memory copy of %.1f MB %8.3f ms  ratio %6.2f (target <= %.0f%s)  %s\n",
                "512 x 512, three layers: push + undo + redo", roundMs, static_cast<double>(bytes) / 1e6, copyMs,
                ratio, kUndoRoundTarget, ratio <= kUndoRoundTarget ? "" : ", MISSED", BenchLoadText().c_str());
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
        {"512 x 512, three layers: snapshot + redraw", 512, 512, kAllLayers},
        {"512 x 512, block layer: snapshot + redraw", 512, 512, kUndoBlocks},
        {"512 x 15, three layers: snapshot + redraw", 512, 15, kAllLayers},
    };
    std::printf("ratio to the %.1f ms frame (median of %d); undo depth asked %d\n", kFrameMs, kRounds, depth);
    for (const auto& c : cases) {
        FillStage(c.width, c.height);
        g_Stage.m_nUndoCount = depth;
        g_EditState.InitUndo(depth, g_Stage.m_nPitch, g_Stage.m_nHeight);
        std::printf("  %s: undo depth granted %d\n", c.name, g_Stage.m_nUndoCount);
        Report(c.name, MeasureEdit(window, c.flags));
    }
    FillStage(512, 512);
    g_Stage.m_nUndoCount = depth;
    g_EditState.InitUndo(depth, g_Stage.m_nPitch, g_Stage.m_nHeight);
    MeasureUndoRound();
    return 0;
}
