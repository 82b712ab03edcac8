// Window geometry arithmetic: frame metrics from a style, the view rectangle, creation sizes and
// placement inside the work area. No window system calls; sizes in dots.
#pragma once

#include <cstdint>

// Style bits that shape the frame (the Win32 values).
constexpr uint32_t kStyleBorder = 0x00800000;     // WS_BORDER
constexpr uint32_t kStyleDlgFrame = 0x00400000;   // WS_DLGFRAME
constexpr uint32_t kStyleCaption = kStyleBorder | kStyleDlgFrame;
constexpr uint32_t kStyleThickFrame = 0x00040000;
constexpr uint32_t kStyleHScroll = 0x00100000;
constexpr uint32_t kStyleVScroll = 0x00200000;

// Built-in scroll-bar flags of a window.
enum { kBuiltInHBar = 1, kBuiltInVBar = 2 };

// The system metrics the frame depends on (GetSystemMetrics values).
struct SystemFrameMetrics {
    int captionHeight = 0;                 // SM_CYCAPTION
    int frameWidth = 0, frameHeight = 0;   // SM_CXFRAME, SM_CYFRAME
    int dlgFrameWidth = 0, dlgFrameHeight = 0;
    int hScrollHeight = 0;                 // SM_CYHSCROLL
    int vScrollWidth = 0;                  // SM_CXVSCROLL
    int menuHeight = 0;                    // SM_CYMENU
};

struct FrameSize {
    int left = 0, right = 0, top = 0, bottom = 0;
};

struct ViewRect {
    int left = 0, top = 0, width = 0, height = 0;
};

struct SizeWH {
    int cx = 0, cy = 0;
};

// Dots between the window rectangle and the client area for that style.
FrameSize CalcFrameSize(uint32_t style, bool hasMenu, const SystemFrameMetrics& m);

// The space left for the view below the toolbar rows, beside the built-in bars and (status kind 1)
// above the status bar. Status kind 2 only reserves space at creation, so its view reaches under it.
struct BarLayout {
    int toolbarRows = 0, toolbarRowHeight = 0;
    int statusKind = 0, statusHeight = 0;
    int builtInBars = 0;  // kBuiltInHBar | kBuiltInVBar
};
ViewRect CalcView(SizeWH client, const BarLayout& bars, const SystemFrameMetrics& m);

// The client size that holds a view of (width, height) with its bars around it.
SizeWH ClientForView(int viewWidth, int viewHeight, const BarLayout& bars, const SystemFrameMetrics& m);

// One coordinate placed inside [0, areaEnd): a negative one becomes 0, else one reaching the end
// is pulled back so that the window ends flush with it (a window larger than the area thus ends
// at a negative position).
int ClampIntoArea(int pos, int size, int areaEnd);

// Half of a size, truncated toward zero as placement needs it.
inline int HalfOf(int value) { return value / 2; }
