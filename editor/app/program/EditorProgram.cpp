// The entry point of editor.exe: connects the windows built above the application layer, then
// runs the editor.
#include "editor/app/EditorMain.h"
#include "editor/flow/ShotCmdDialogs.h"
#include "editor/palettes/BitmapConvDlg.h"
#include "editor/palettes/DatabaseWindow.h"
#include "editor/palettes/EntryEditors.h"
#include "editor/palettes/GraphicPicker.h"
#include "editor/palettes/PrjOptionSheet.h"
#include "editor/palettes/ToolWindows.h"
#include "editor/palettes/WorldMapWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showMode)
{
    InstallDatabaseWindow();
    InstallToolWindows();
    InstallWorldMapWindow();
    InstallBitmapConverter();
    InstallEntryEditors();
    InstallProjectOptions();
    SetGraphicPicker(PickGraphic);
    return EditorWinMain(instance, previous, commandLine, showMode);
}
