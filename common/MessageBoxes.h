// Message boxes of both programs: errors, debug errors, the out-of-memory report.
#pragma once

#include <windows.h>

#include <cstdint>

// Size of the formatting buffer of the formatted boxes: a longer text is cut at 1023 bytes.
constexpr unsigned kMessageBufferSize = 1024;

// The game's full-screen message box; installed by the display while it runs full-screen and
// removed (null) when it leaves full-screen. With none installed MessageBox is used.
using FullScreenMesBoxFn = int (*)(const char* text, const char* caption, UINT type);
void SetFullScreenMesBox(FullScreenMesBoxFn fn);

int MesBox(HWND owner, const char* text, const char* caption, UINT type);
// MesBox owned by the active window.
int MesBoxActive(const char* text, const char* caption, UINT type);
// Caption "エラー", OK only.
int ErrorBox(const char* text);
int ErrorBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ErrorBoxOnF(HWND owner, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Shown only while the error-capture log is on; otherwise gives 0 without formatting.
int DebugErrorBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "メモリが不足しています！", then asks the main window to close through its normal close path.
void OutOfMemory();
// Available physical memory in bytes.
uint64_t GetAvailMemory();
