// The entry point of editor.exe.
#include "editor/app/EditorMain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showMode)
{
    return EditorWinMain(instance, previous, commandLine, showMode);
}
