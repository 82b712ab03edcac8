// Frame, view and placement arithmetic of windows.
#include "common/WndGeometry.h"

// Sums system metrics into frame borders and converts between a client area and the view inside
// it. CalcView subtracts the bars from a client size and ClientForView adds them to a view size,
// so a change to one usually needs its counterpart in the other. The functions keep no state.
FrameSize CalcFrameSize(uint32_t style, bool hasMenu, const SystemFrameMetrics& m)
{
    FrameSize f;
    if (style & kStyleCaption)
        f.top += m.captionHeight;
    // Tested first because kStyleCaption includes kStyleDlgFrame: a sizable window with a caption
    // has both bits and must get one border, not two.
    if (style & kStyleThickFrame) {
        f.left += m.frameWidth;
        f.right += m.frameWidth;
        f.top += m.frameHeight;
        f.bottom += m.frameHeight;
    } else if (style & kStyleDlgFrame) {
        f.left += m.dlgFrameWidth;
        f.right += m.dlgFrameWidth;
        f.top += m.dlgFrameHeight;
        f.bottom += m.dlgFrameHeight;
    }
    if (style & kStyleHScroll)
        f.bottom += m.hScrollHeight;
    if (style & kStyleVScroll)
        f.right += m.vScrollWidth;
    if (hasMenu)
        f.top += m.menuHeight;
    return f;
}

ViewRect CalcView(SizeWH client, const BarLayout& bars, const SystemFrameMetrics& m)
{
    ViewRect v;
    v.top = bars.toolbarRows * bars.toolbarRowHeight;
    v.width = client.cx;
    v.height = client.cy - v.top;
    if (bars.builtInBars & kBuiltInHBar)
        v.height -= m.hScrollHeight;
    if (bars.builtInBars & kBuiltInVBar)
        v.width -= m.vScrollWidth;
    if (bars.statusKind == 1)
        v.height -= bars.statusHeight;
    return v;
}

SizeWH ClientForView(int viewWidth, int viewHeight, const BarLayout& bars, const SystemFrameMetrics& m)
{
    int h = (bars.builtInBars & kBuiltInVBar) ? m.vScrollWidth : 0;
    int v = (bars.builtInBars & kBuiltInHBar) ? m.hScrollHeight : 0;
    // With kind 2, a 400-dot view and a 20-dot status bar give a client of 420, which CalcView
    // then returns whole as view height.
    int s = (bars.statusKind == 1 || bars.statusKind == 2) ? bars.statusHeight : 0;
    int t = bars.toolbarRows * bars.toolbarRowHeight;
    return {viewWidth + h, viewHeight + v + s + t};
}

int ClampIntoArea(int pos, int size, int areaEnd)
{
    if (pos < 0)
        return 0;
    // Position 700, size 400, end 1000 gives 600; size 1200 gives -200.
    if (pos + size >= areaEnd)
        return areaEnd - size;
    return pos;
}
