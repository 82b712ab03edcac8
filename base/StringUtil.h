// String helpers shared by records and dialogs. Texts are Shift-JIS byte strings.
#pragma once

#include <string>

// Size of the formatting buffer of the string helpers: a formatted text holds at most 5119 bytes.
constexpr unsigned kStringBufferSize = 5120;

// A null text assigns "" and gives null; otherwise assigns the text and gives the string's characters.
const char* AssignCStr(std::string& target, const char* text);
void CopyString(std::string& target, const std::string& source);
const char* CStrOrEmpty(const std::string& text);

// Replaces the string with the formatted text (cut at 5119 bytes).
void FormatString(std::string& target, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends the formatted text (cut at 5119 bytes) to the string.
void StrFormat(std::string& target, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Cuts the string at its first NUL byte and gives the new length.
int StrFixLength(std::string& text);
bool IsStringNonEmpty(const std::string& text);

// Removes every CR byte.
void StripCR(std::string& text);

// The bytes of text from start, length bytes long, clamped to the text: a negative start cuts
// that many bytes off the front of the window; a negative length (callers pass -1) takes the
// rest of the text; a window wholly outside the text gives "". Reentrant.
std::string SafeSubstr(const std::string& text, int start, int length);
