// The report log and the error-capture log: each line opens the file, appends and closes it.
#include "base/ReportLog.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr unsigned kPathSize = 260;
constexpr unsigned kLineSize = 1024;

// Guards the paths, the switch and the file writes. It is not recursive, so code already holding
// it must call WriteECLine, not ECLogWrite.
std::mutex g_logMutex;
char g_reportPath[kPathSize];

int g_ecEnabled = 0;
char g_ecPath[kPathSize];
bool g_ecCreated = false;

void CopyPath(char* out, const char* path)
{
    std::snprintf(out, kPathSize, "%s", path ? path : "");
}

// Opens the report log for appending; null when there is none.
FILE* OpenReportForAppend()
{
    if (g_reportPath[0] == '\0')
        return nullptr;
    // "r+" needs an existing file, so a log deleted during the run is not made again and its lines
    // are dropped. It starts at offset 0; without the seek a new line would overwrite the oldest.
    FILE* file = std::fopen(g_reportPath, "r+");
    if (file)
        std::fseek(file, 0, SEEK_END);
    return file;
}

// Ends a report-log line; formats that end in their own line feed get no second one.
void EndReportLine(FILE* file, const char* format)
{
    size_t length = std::strlen(format);
    // Looks at the format, not the finished text: "%s" with an argument ending in a line feed
    // still gets another.
    if (length == 0 || format[length - 1] != '\n')
        std::fputs("\n", file);
}

// Expects g_logMutex to be held by the caller.
void WriteECLine(const char* text)
{
    if (!g_ecEnabled)
        return;
    FILE* file = nullptr;
    if (!g_ecCreated) {
        file = std::fopen(g_ecPath, "w");
        g_ecCreated = true;
    } else {
        file = std::fopen(g_ecPath, "r+");
        if (file)
            std::fseek(file, 0, SEEK_END);
    }
    if (!file)
        return;
    std::fputs(text, file);
    std::fputs("\n", file);
    std::fclose(file);
}

} // namespace

void FormatBounded(char* buffer, unsigned size, const char* format, va_list args)
{
    if (size == 0)
        return;
    // The result is the full length even when the text was cut, so only a negative value, a
    // formatting error, empties the buffer.
    int written = std::vsnprintf(buffer, size, format, args);
    if (written < 0)
        buffer[0] = '\0';
}

int ReportLogInit(const char* path)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Cleared first, so after a failed start the path stays empty and OpenReportForAppend gives
    // null for every later line.
    g_reportPath[0] = '\0';
    // With the terminator 259 characters fill the buffer; a longer path is refused here because
    // CopyPath would silently cut it.
    if (!path || std::strlen(path) >= kPathSize)
        return 0;
    FILE* file = std::fopen(path, "w");
    if (!file)
        return 0;
    std::fclose(file);
    CopyPath(g_reportPath, path);
    return 1;
}

int ReportLogVPrintf(const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    FILE* file = OpenReportForAppend();
    if (!file)
        return 0;
    std::vfprintf(file, format, args);
    EndReportLine(file, format);
    std::fclose(file);
    return 1;
}

int ReportLogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ReportLogVPrintf(format, args);
    va_end(args);
    return result;
}

int ReportLogVPrintfEC(char* line, unsigned lineSize, const char* format, va_list args)
{
    if (lineSize == 0)
        return 0;
    line[0] = '\0';
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Opened before formatting: when this fails, the error-capture log gets no line either.
    FILE* file = OpenReportForAppend();
    if (!file)
        return 0;
    // A caller's buffer of 4096 bytes is still filled with at most 1023 characters and the
    // terminator.
    FormatBounded(line, lineSize < kLineSize ? lineSize : kLineSize, format, args);
    std::fputs(line, file);
    EndReportLine(file, format);
    WriteECLine(line);
    std::fclose(file);
    return 1;
}

int ReportLogPrintfEC(const char* format, ...)
{
    char line[kLineSize];
    va_list args;
    va_start(args, format);
    int result = ReportLogVPrintfEC(line, sizeof line, format, args);
    va_end(args);
    return result;
}

void ECLogInit(int enable, const char* path)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_ecEnabled = enable;
    CopyPath(g_ecPath, path);
}

int ECLogEnabled() { return g_ecEnabled; }

void ECLogWrite(const char* text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    WriteECLine(text ? text : "");
}

void ECLogPrintf(const char* format, ...)
{
    if (!g_ecEnabled)
        return;
    // Holds 5119 characters, five times the limit of ReportLogPrintfEC less the terminator.
    // Formatting happens before ECLogWrite takes the lock.
    char line[kLineSize * 5];
    va_list args;
    va_start(args, format);
    FormatBounded(line, sizeof line, format, args);
    va_end(args);
    ECLogWrite(line);
}
