// The sample preview of the animation pages: the editor-wide stepper (g_AnimePreview) playing
// one animation at 60 steps per second, and the frame the preview shows.
#pragma once

#include "common/AnimeSeq.h"
#include "common/Ctrl.h"
#include "records/AnimeRecords.h"

// Preview steps per tenth of a second of an animation step's display time.
constexpr int kPreviewTicksPerTenth = 6;

// One pattern: each step as {frame, time × 6, 0}, then {kAnimeLoop} back to the first.
AnimePatternSet PreviewPatternOf(const cEdAnime& anime);
// Gives the animation to g_AnimePreview, which restarts at its first step.
void SetPreviewAnimation(const cEdAnime& anime);
// The frame the preview shows: the sample's first frame plus a shift, plus the stepper's value
// (after one step when advance is set).
int PreviewFrame(int startFrame, int shift, int advance);

// Clears the picture control's surface to black, draws the frame of the sample picture (kind:
// block, character, item, shot, own bitmap) as a default character is drawn, and shows the
// surface; nothing when the control has no surface.
void ShowPreview(CTRL_PICTURE_CLASS& picture, int kind, int number, int frame);
