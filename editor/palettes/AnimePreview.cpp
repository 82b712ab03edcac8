// The animation pages' sample preview.
#include "editor/palettes/AnimePreview.h"

#include "editor/app/EditorGlobals.h"

namespace {
PreviewDrawFn s_fnDraw = nullptr;
}

AnimePatternSet PreviewPatternOf(const cEdAnime& anime)
{
    AnimePattern pattern;
    for (const cEdAnimePattern& step : anime.m_vPatterns)
        pattern.push_back({step.m_nFrame, step.m_nTime * kPreviewTicksPerTenth, 0});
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

void SetPreviewDrawer(PreviewDrawFn draw) { s_fnDraw = draw; }

void ShowPreview(CTRL_PICTURE_CLASS& picture, int kind, int number, int frame)
{
    cDib& surface = picture.m_Dib;
    if (!picture.m_hWnd || !surface.GetDC())
        return;
    surface.Clear(RGB(0, 0, 0));
    if (s_fnDraw)
        s_fnDraw(surface, kind, number, frame);
    if (picture.m_hCtrlDC)
        BitBlt(picture.m_hCtrlDC, 0, 0, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, SRCCOPY);
}
