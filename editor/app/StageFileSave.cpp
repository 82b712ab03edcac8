// Writing the stage being edited to a file: the current version's stage extension, the choice
// of a file name, and the write itself through the safe-save routine.
#include "editor/app/StageFileSave.h"

#include "common/FileDialogs.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "editor/app/EditorGlobals.h"
#include "records/DataFile.h"
#include "records/ProjectPaths.h"

#include <cstdio>

namespace {

const char* const kStageFolder = "data\\stg4\\";

bool ShowSaveDialog(HWND owner, const std::string& proposed, std::string& chosen)
{
    const std::string extension = CurrentStageExtension();
    const std::string name = "StageFile ( *." + extension + " )";
    const std::string pattern = "*." + extension;
    std::string filter = name + '\0' + pattern + '\0' + '\0';
    char buffer[kMaxPath] = {};
    std::snprintf(buffer, sizeof buffer, "%s", proposed.c_str());
    if (!SaveFileDialog(owner, buffer, kStageFolder, "保存先のファイルの選択", filter.c_str(), extension.c_str(),
                        !proposed.empty()))
        return false;
    chosen = buffer;
    return true;
}

StageFileChooser s_chooser = ShowSaveDialog;

} // namespace

std::string CurrentStageExtension()
{
    return std::string(ExtensionNames[kExtStage]) + "_" + std::to_string(kDataVersion);
}

bool HasCurrentStageExtension(const std::string& path)
{
    return !path.empty() && IsExtension(path.c_str(), CurrentStageExtension().c_str());
}

std::string WithCurrentStageExtension(const std::string& path)
{
    if (path.empty())
        return path;
    char out[kMaxPath];
    ChangeExtension(out, path.c_str(), CurrentStageExtension().c_str());
    return out;
}

std::string RelativeStagePath(const std::string& path)
{
    std::string relative = path;
    ToRelativePath(relative);
    return relative;
}

void SetStageFileChooser(StageFileChooser chooser) { s_chooser = chooser ? chooser : ShowSaveDialog; }

bool ChooseStageFile(HWND owner, const std::string& proposed, std::string& chosen)
{
    return s_chooser(owner, proposed, chosen);
}

bool WriteStageFile(const std::string& path)
{
    if (g_Stage.Save(path.c_str()))
        return true;
    ErrorBoxF("ステージファイル %s の保存に失敗しました！", path.c_str());
    return false;
}
