// The report log (always on) and the switchable error-capture log, both plain text files.
#pragma once

#include <cstdarg>

// Creates or empties the report log and keeps its path (at most 259 characters).
// Gives 0 when the file cannot be created; the program then ends.
int ReportLogInit(const char* path);

// Appends one formatted line to the report log; a format that ends in "\n" gets no second line
// feed. Gives 1, or 0 when the file cannot be opened.
// Safe to call from any thread: lines of several threads never interleave.
int ReportLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ReportLogVPrintf(const char* format, va_list args);

// As ReportLogPrintf, and the same finished text (at most 1023 bytes) also goes to ECLogWrite.
int ReportLogPrintfEC(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, handing the finished text back in `line` (lineSize bytes, at most 1024 used).
// Gives 0, formatting nothing (line empty), when the report log cannot be opened.
int ReportLogVPrintfEC(char* line, unsigned lineSize, const char* format, va_list args);

// Stores the error-capture log's switch and path; writes nothing.
void ECLogInit(int enable, const char* path);
int ECLogEnabled();

// One line of the error-capture log, written literally (a '%' is an ordinary character).
// The first line of a run replaces the previous run's file; later lines append.
void ECLogWrite(const char* text);
void ECLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats into a buffer of `size` bytes, cutting what does not fit; never overruns.
void FormatBounded(char* buffer, unsigned size, const char* format, va_list args);
