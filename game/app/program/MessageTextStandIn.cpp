// A stand-in for the message text until it is built: the program links; a text stays as it is
// and is measured at 16 dots a byte and 16 dots a line. Remove this file (and its line in
// game/app/CMakeLists.txt) when the real FormatMessageText and MeasureText are in the game library.
#include "game/flow/MessageText.h"

#include <cstring>

void FormatMessageText(std::string&)
{
}

void MeasureText(int& width, int& height, const char* text)
{
    width = text ? int(std::strlen(text)) * 16 : 0;
    height = 16;
}
