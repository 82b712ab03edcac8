// A stand-in for the drawing of a character until the character drawing is built: the program
// links and draws nothing for characters. Remove this file (and its line in game/app/CMakeLists.txt)
// when the real cCharaBase::Draw is in the game library.
#include "game/flow/CharaBase.h"

void cCharaBase::Draw(DDSURFACEDATA*, int)
{
}
