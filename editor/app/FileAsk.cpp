// The file dialogs of the stage file commands, behind a replaceable asker.
#include "editor/app/FileAsk.h"

#include "common/FileDialogs.h"
#include "common/Paths.h"

#include <cstdio>

namespace {

// Sends each file request through one replaceable function pointer, which starts out as the system
// dialogs. AskFile hands the request on unchanged, and the built-in asker picks the save or open
// dialog by m_bSave. The chosen path is written only when a file was taken, so a cancel leaves the
// caller's string as it was.
bool ShowDialog(HWND owner, const FileRequest& request, std::string& chosen)
{
    char buffer[kMaxPath] = {};
    bool taken = false;
    if (request.m_bSave) {
        std::snprintf(buffer, sizeof buffer, "%s", request.m_strProposed.c_str());
        taken = SaveFileDialog(owner, buffer, request.m_strFolder.c_str(), request.m_strTitle.c_str(),
                               request.m_strFilter.c_str(), request.m_strExtension.c_str(),
                               !request.m_strProposed.empty());
    } else {
        taken = FileDialog(owner, buffer, sizeof buffer, request.m_strFolder.c_str(), request.m_strTitle.c_str(),
                           request.m_strFilter.c_str(),
                           request.m_strExtension.empty() ? nullptr : request.m_strExtension.c_str(), false, nullptr);
    }
    if (taken)
        chosen = buffer;
    return taken;
}

FileAsker s_asker = ShowDialog;

} // namespace

std::string FileFilter(const std::string& name, const std::string& pattern)
{
    // The nulls are appended as characters because a C string would end at the first one: "A" and
    // "*.b" give "A\0*.b\0\0", and the string's length covers them all.
    return name + '\0' + pattern + '\0' + '\0';
}

FileRequest OpenFileRequest(const char* folder, const char* title, const char* filterName, const char* pattern,
                            const char* extension)
{
    FileRequest request;
    request.m_strFolder = folder;
    request.m_strTitle = title;
    request.m_strFilter = FileFilter(filterName, pattern);
    request.m_strExtension = extension ? extension : "";
    return request;
}

void SetFileAsker(FileAsker asker) { s_asker = asker ? asker : ShowDialog; }

bool AskFile(HWND owner, const FileRequest& request, std::string& chosen)
{
    return s_asker(owner, request, chosen);
}
