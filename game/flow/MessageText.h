// The text of a message: the expansion of its '#' escapes into variable values and its size in
// the message font. Built with the message command.
#pragma once

#include <string>

// Expands the escapes of text in place (common and stage variables). Stage thread only.
void FormatMessageText(std::string& text);
// The size in dots of text in the message font, with a margin of 2 dots on each axis.
void MeasureText(int& width, int& height, const char* text);
