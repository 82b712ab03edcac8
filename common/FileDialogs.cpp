// The common dialogs of both programs over comdlg32 and the shell.
#include "common/FileDialogs.h"

#include "common/Paths.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Runs the system's modal dialogs for choosing files and folders and hands the choice back through
// the caller's buffers. The hooks stored here are shared by the open, save and folder dialogs, so
// they have to be installed before the first one opens; left empty, they change nothing. Open and
// save fill the same structure, enter a scope object that brackets the dialog with the display's
// steps, and block until it closes. The open path can also split its buffer into a list of full
// paths.
DialogDisplayHooks g_hooks;

// Flags of both file dialogs; the open dialog adds that the file must exist. The save dialog
// must accept new names, so it never has that flag nor a multiple selection.
constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NONETWORKBUTTON | OFN_EXPLORER;

// The dialogs are given the size of the version-4.00 structure (no places bar).
#ifndef _WIN64
static_assert(offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR) == 76, "version-4.00 OPENFILENAME");
#endif

// Returning 0 leaves the message to the dialog's default handling.
UINT_PTR CALLBACK EmptyHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Wraps one modal dialog in the display's before/after steps.
class DisplayDialogScope {
public:
    DisplayDialogScope()
    {
        if (g_hooks.pfnBeforeDialog)
            g_hooks.pfnBeforeDialog();
    }
    // Runs on every way out of the enclosing function, a cancelled dialog included, so the
    // display's before step is matched by its after step.
    ~DisplayDialogScope()
    {
        if (g_hooks.pfnAfterDialog)
            g_hooks.pfnAfterDialog();
    }
    // A copy would run the after step a second time.
    DisplayDialogScope(const DisplayDialogScope&) = delete;
    DisplayDialogScope& operator=(const DisplayDialogScope&) = delete;
};

bool IsWindows6OrLater()
{
    OSVERSIONINFOA version = {};
    // GetVersionExA fails unless the size is set beforehand; a failed call counts as an older
    // system.
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwMajorVersion >= 6;
}

// The structure keeps the caller's pointers, not copies, so the buffer and texts must stay alive
// until the dialog has closed.
OPENFILENAMEA MakeOpenFileName(HWND owner, char* buffer, DWORD bufferLength, const char* initialFolder,
                               const char* title, const char* filter, const char* defaultExtension, DWORD flags)
{
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = owner;
    dialog.hInstance = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                             : GetModuleHandleA(nullptr);
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = bufferLength;
    dialog.nMaxFileTitle = kMaxPath;
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = defaultExtension;
    dialog.Flags = flags;
    if (g_hooks.bEmptyHook && IsWindows6OrLater()) {
        dialog.Flags |= OFN_ENABLEHOOK;
        dialog.lpfnHook = EmptyHook;
    }
    return dialog;
}

// The buffer of a multiple selection holds one full path, or a folder followed by names; each
// ends with NUL and the whole with a second NUL.
void AppendChosenFiles(const char* buffer, DWORD bufferLength, std::vector<std::string>& results)
{
    const char* end = buffer + bufferLength;
    size_t first = strnlen(buffer, bufferLength);
    const char* name = buffer + first + 1;
    // A second NUL right after the first text means one full path. Otherwise "C:\a", "b.bmp" and
    // "c.bmp" in the buffer give "C:\a\b.bmp" and "C:\a\c.bmp".
    if (name >= end || *name == '\0') {
        results.push_back(std::string(buffer, first));
        return;
    }
    std::string folder(buffer, first);
    while (name < end && *name) {
        size_t length = strnlen(name, static_cast<size_t>(end - name));
        results.push_back(folder + "\\" + std::string(name, length));
        name += length + 1;
    }
}

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM startFolder)
{
    if (message == BFFM_INITIALIZED) {
        // TRUE tells the dialog that the start folder is a path text, not an item list.
        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, startFolder);
    } else if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH] = "";
        if (SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

} // namespace

void SetDialogDisplayHooks(const DialogDisplayHooks& hooks) { g_hooks = hooks; }

bool FileDialog(HWND owner, char* buffer, DWORD bufferLength, const char* initialFolder, const char* title,
                const char* filter, const char* defaultExtension, bool multiSelect,
                std::vector<std::string>* results)
{
    // An empty first text means no proposed name, and the zeros after a single chosen path let
    // AppendChosenFiles recognise it as one.
    std::memset(buffer, 0, bufferLength);
    DWORD flags = kDialogFlags | OFN_FILEMUSTEXIST | (multiSelect ? OFN_ALLOWMULTISELECT : 0);
    OPENFILENAMEA dialog =
        MakeOpenFileName(owner, buffer, bufferLength, initialFolder, title, filter, defaultExtension, flags);
    DisplayDialogScope scope;
    // Failure ends here as well as cancelling, for example when a multiple selection does not fit
    // the buffer; `results` is then left untouched.
    if (!GetOpenFileNameA(&dialog))
        return false;
    if (results)
        AppendChosenFiles(buffer, bufferLength, *results);
    return true;
}

bool SaveFileDialog(HWND owner, char* buffer, const char* initialFolder, const char* title, const char* filter,
                    const char* defaultExtension, bool keep)
{
    // With `keep`, the buffer must already hold NUL-terminated text, since the dialog reads it as
    // the proposed name.
    if (!keep)
        std::memset(buffer, 0, kMaxPath);
    DWORD flags = kDialogFlags;
    // While Direct3D is in use the question is left out, so a true result does not mean the user
    // agreed to replace an existing file.
    if (!(g_hooks.pfnDirect3DInUse && g_hooks.pfnDirect3DInUse()))
        flags |= OFN_OVERWRITEPROMPT;
    OPENFILENAMEA dialog =
        MakeOpenFileName(owner, buffer, kMaxPath, initialFolder, title, filter, defaultExtension, flags);
    DisplayDialogScope scope;
    return GetSaveFileNameA(&dialog) != FALSE;
}

bool BrowseFolder(HWND owner, char* out, const char* startFolder, const char* title)
{
    // Emptied first, so cancelling leaves an empty text rather than the caller's old one.
    out[0] = '\0';
    char start[kMaxPath];
    std::snprintf(start, sizeof start, "%s", startFolder ? startFolder : "");
    ToAbsolutePath(start);

    BROWSEINFOA browse = {};
    browse.hwndOwner = owner;
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = BrowseCallback;
    // The callback receives this pointer to a local buffer, which is valid because
    // SHBrowseForFolderA returns only after the dialog has closed.
    browse.lParam = reinterpret_cast<LPARAM>(start);

    DisplayDialogScope scope;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&browse);
    if (!chosen)
        return false;
    bool found = SHGetPathFromIDListA(chosen, out) != FALSE;
    // The item list belongs to the caller of SHBrowseForFolderA and must be freed whether or not
    // it gave a path.
    CoTaskMemFree(chosen);
    return found;
}

bool ConfirmExit(HWND window)
{
    // A box that cannot be shown gives 0, which counts as No.
    return MessageBoxA(window, "終了しますか？\n", "終了確認", MB_YESNO) == IDYES;
}

// The cursor lasts until the next SetCursor, which a window may call as soon as the mouse moves.
// System cursors are shared and need no freeing.
void WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }

void ArrowCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
