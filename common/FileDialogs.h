// The common open, save and folder dialogs, the exit question and the wait cursor.
// Main thread only: every dialog here is modal and blocks until it is closed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// How a program's display takes part in the dialogs. The editor leaves all of it empty. The
// game's display sets it up: a full-screen 8-bit DirectDraw display turns palette entry 0 black
// while a dialog is open and puts the saved palette back after it (before/after); Direct3D
// presentation cannot show the save dialog's overwrite question (direct3DInUse); and the game's
// dialogs get an empty hook procedure on Windows 6.0 or later (emptyHook).
struct DialogDisplayHooks {
    void (*pfnBeforeDialog)() = nullptr;
    void (*pfnAfterDialog)() = nullptr;
    bool (*pfnDirect3DInUse)() = nullptr;
    bool bEmptyHook = false;
};
void SetDialogDisplayHooks(const DialogDisplayHooks& hooks);

// The open dialog. `buffer` (bufferLength bytes) is cleared and receives the chosen path; for a
// multiple selection it receives the folder and the names as the system lists them. `filter` is
// the system's filter list: pairs of texts ("BitmapFile ( *.bmp )", "*.bmp"), each ended by NUL,
// the list by a second NUL. With `results`, every chosen file is appended as a full path.
// False when cancelled.
bool FileDialog(HWND owner, char* buffer, DWORD bufferLength, const char* initialFolder, const char* title,
                const char* filter, const char* defaultExtension, bool multiSelect,
                std::vector<std::string>* results);

// The save dialog into a 260-byte buffer, cleared first unless `keep` (the text then stands as
// the proposed name). Asks before overwriting an existing file. False when cancelled.
bool SaveFileDialog(HWND owner, char* buffer, const char* initialFolder, const char* title, const char* filter,
                    const char* defaultExtension, bool keep);

// The folder dialog, opened on `startFolder` (relative to the current folder or absolute); the
// chosen folder goes to `out` (260 bytes). False when nothing was chosen.
bool BrowseFolder(HWND owner, char* out, const char* startFolder, const char* title);

// Asks "終了しますか？" with Yes and No; true on Yes.
bool ConfirmExit(HWND window);

// The system's hourglass and arrow cursors.
void WaitCursor();
void ArrowCursor();
