// The entry point of game.exe.
#include "game/app/GameMain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    return GameWinMain(instance, previous, commandLine, showCommand);
}
