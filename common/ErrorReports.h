// The game's error reports that reach beyond the logs: a report-log line shown in an error box,
// and an error-capture line that closes the game.
#pragma once

#include <windows.h>

// Writes the formatted line (at most 1023 bytes) to the report log and the error-capture log,
// then shows it in a box with the caption "エラー" owned by the active window; blocks until the
// box is closed. Gives 0, showing nothing, when the report log cannot be opened. Main thread.
int ReportErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the formatted line to the error-capture log (when it is on), then always posts
// WM_CLOSE to `window`, which ends the game. Any thread.
void ECLogFatal(HWND window, const char* format, ...) __attribute__((format(printf, 2, 3)));
