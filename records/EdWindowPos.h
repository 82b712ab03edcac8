// cEdWindowPos: the saved placement of one editor window.
#pragma once

#include "records/SerialRecord.h"

#include <cstdint>

// Size of the primary screen's full-screen client area in pixels, as the program measures it.
using ScreenSizeFn = void (*)(int& width, int& height);
// Installed by the editor at start-up; while none is installed, loaded placements are not clamped.
void SetScreenSizeSource(ScreenSizeFn source);

class cEdWindowPos : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cEdWindowPos();

    void RegisterFields(uint32_t version) override;
    // The body, then x and y clamped into 0..the screen's width and height (bounds included).
    int Load(FILE* file) override;
    // Cleared, shown.
    void SetDefaults();
    // Stores a placement: stored, at (x, y), width × height.
    void Set(int32_t x, int32_t y, int32_t width, int32_t height);

    int32_t m_bStored = 0;  // 1 once a placement was stored
    int32_t m_nX = 0;       // pixels
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_bShown = 0;
};
