// The Windows integer, handle and record types that the portable headers of the surface
// library name: on Windows they come from <windows.h>, on the host a plain definition of each.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;

// Handles are opaque: the host has no window, device context or GDI font to give.
struct HWND__;
using HWND = HWND__*;
struct HDC__;
using HDC = HDC__*;
struct HFONT__;
using HFONT = HFONT__*;

struct RECT {
    LONG left, top, right, bottom;
};
struct RGBTRIPLE {
    BYTE rgbtBlue, rgbtGreen, rgbtRed;
};

// Message-box types and answers the library passes on.
enum : UINT { MB_OK = 0x0, MB_ICONERROR = 0x10 };
enum { IDOK = 1 };
#endif
