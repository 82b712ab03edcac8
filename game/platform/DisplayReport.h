// The game's display and adapter report (Windows only).
#pragma once

// Video memory in MB (truncated); both 0 without the DirectDraw object.
void GetVideoMemoryMB(int* lpnTotal, int* lpnFree);

// Mode, depth, video memory, refresh rate and, under Direct3D, the adapter report.
// 0 when the report log cannot be written, else 1.
int DisplayInfoDump(int bDetail);
