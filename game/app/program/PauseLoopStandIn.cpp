// A stand-in for the pause loop until it is built: the program links, and a command that pauses
// the stage goes on at once. Remove this file (and its line in game/app/CMakeLists.txt) when the
// real PauseLoopProc is in the game library.
#include "game/stage/PauseSequence.h"

unsigned __stdcall PauseLoopProc(void*)
{
    return 1;
}
