// The open and save dialogs of every editor window (the stage file commands, the "参照" buttons
// of the dialogs and database pages), behind one replaceable asker so that tests answer them
// without a window.
#pragma once

#include <windows.h>

#include <string>

struct FileRequest {
    bool m_bSave = false;
    std::string m_strFolder;     // start folder
    std::string m_strTitle;
    std::string m_strFilter;     // the system's filter list (FileFilter)
    std::string m_strExtension;  // default extension, given to a name typed without one
    std::string m_strProposed;   // save only: the name offered
};

// "name\0pattern\0\0": one row of the system's filter list.
std::string FileFilter(const std::string& name, const std::string& pattern);
// An open request with a filter of one row; an empty extension appends none.
FileRequest OpenFileRequest(const char* folder, const char* title, const char* filterName, const char* pattern,
                            const char* extension);

// Gives the chosen path; false when the user cancelled. The program's asker shows the system's
// dialog (the save dialog asks before overwriting).
using FileAsker = bool (*)(HWND owner, const FileRequest& request, std::string& chosen);
// Null restores the system's dialogs.
void SetFileAsker(FileAsker asker);
bool AskFile(HWND owner, const FileRequest& request, std::string& chosen);
