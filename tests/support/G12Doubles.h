// Doubles of the message text, until the unit that builds it replaces this file.
#pragma once

#include <functional>
#include <string>

// FormatMessageText calls this when set (tests set and clear it); else the text stays as it is.
extern std::function<void(std::string&)> g_DoubleFormatMessageText;
