// The game's display and adapter report and the display queries behind it.
#pragma once

// Video memory in MB (truncated); both 0 without the DirectDraw object.
void GetVideoMemoryMB(int* lpnTotal, int* lpnFree);

// Leading digits of the first display device's DDI version; 99999 when unknown, 0 when COM
// cannot be initialised.
int GetDisplayDDIVersion();

// Mode, depth, video memory, refresh rate and, under Direct3D, the adapter report.
// 0 when the report log cannot be written, else 1.
int DisplayInfoDump(int bDetail);
