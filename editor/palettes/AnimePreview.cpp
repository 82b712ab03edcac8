// The animation pages' sample preview.
#include "editor/palettes/AnimePreview.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/ObjectImage.h"

// Turns an animation into the stepper's pattern, works out which frame is due and paints it.
// SetPreviewAnimation loads g_AnimePreview, PreviewFrame reads or steps it, and ShowPreview draws
// whatever frame number it is handed.
AnimePatternSet PreviewPatternOf(const cEdAnime& anime)
{
    AnimePattern pattern;
    // A step of time 5 lasts 30 preview ticks.
    for (const cEdAnimePattern& step : anime.m_vPatterns)
        pattern.push_back({step.m_nFrame, step.m_nTime * kPreviewTicksPerTenth, 0});
    // Added even when the animation has no steps, so the pattern always ends in a loop entry.
    pattern.push_back({kAnimeLoop, 0, 0});
    AnimePatternSet set;
    set.push_back(pattern);
    return set;
}

void SetPreviewAnimation(const cEdAnime& anime) { g_AnimePreview.Assign(PreviewPatternOf(anime)); }

int PreviewFrame(int startFrame, int shift, int advance)
{
    return startFrame + shift + (advance ? g_AnimePreview.Step() : g_AnimePreview.GetValue());
}

void ShowPreview(CTRL_PICTURE_CLASS& picture, int kind, int number, int frame)
{
    cDib& surface = picture.m_Dib;
    if (!picture.m_hWnd || !surface.GetDC())
        return;
    surface.Clear(RGB(0, 0, 0));
    // A default character: no giant size, no animation-set offsets.
    cEdChara sample;
    // The casts narrow to the record's field sizes; the frame has to fit 16 bits.
    sample.m_cGraphicKind = uint8_t(kind);
    sample.m_sGraphic = int16_t(number);
    sample.m_sFrameShift = int16_t(frame);
    DrawCharaImage(surface, 0, 0, sample, 0);
    if (picture.m_hCtrlDC)
        BitBlt(picture.m_hCtrlDC, 0, 0, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, SRCCOPY);
}
