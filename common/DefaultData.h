// Filling a project's missing working data (data\) from its shipped defaults (default\),
// with the user's consent.
#pragma once

#include <windows.h>

// 1 when the project has working data afterwards, 0 when it has not (no default\, the user
// declined, or the copy failed: then nothing of data\ is left and the failure is reported).
// Asks with a Yes/No box owned by `owner` (may be null) and blocks until it is answered.
// Main thread only.
int CreateDefaultData(HWND owner);
