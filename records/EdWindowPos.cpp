// cEdWindowPos: file form and the clamp into the screen.
#include "records/EdWindowPos.h"

#include "base/ValueHelpers.h"

namespace {

// Holds a window placement as a versioned record and pulls a loaded position back to the screen.
// The screen size comes from one function shared by all placements, which must be installed before
// Load for the clamp to happen.
ScreenSizeFn s_ScreenSize = nullptr;

} // namespace

void SetScreenSizeSource(ScreenSizeFn source) { s_ScreenSize = source; }

cEdWindowPos::cEdWindowPos()
{
    SetDefaults();
}

void cEdWindowPos::SetDefaults()
{
    Clear();
    m_bShown = 1;
}

void cEdWindowPos::RegisterFields(uint32_t version)
{
    ClearFields();
    if (version >= 72)
        RegisterInt32(&m_bStored);
    RegisterInt32(&m_nX);
    RegisterInt32(&m_nY);
    RegisterInt32(&m_nWidth);
    RegisterInt32(&m_nHeight);
    if (version >= 122)
        RegisterInt32(&m_bShown);
}

int cEdWindowPos::Load(FILE* file)
{
    if (!cSerialRecord::Load(file))
        return 0;
    if (s_ScreenSize) {
        int width = 0;
        int height = 0;
        s_ScreenSize(width, height);
        int x = m_nX;
        int y = m_nY;
        // On a screen 800 wide, an x of -50 becomes 0 and 900 becomes 800. Width and height stay
        // as read.
        m_nX = ClampInt(x, 0, width);
        m_nY = ClampInt(y, 0, height);
    }
    return 1;
}

void cEdWindowPos::Set(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_bStored = 1;
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
}
