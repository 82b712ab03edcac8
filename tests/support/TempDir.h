// Test helpers: a fresh working folder per test and whole-file byte access.
#pragma once

#include "base/LittleEndian.h"

#include <cstdint>
#include <string>
#include <vector>

// Creates an empty folder, makes it the current directory, and on destruction goes back and
// removes it with everything inside.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_previous;
    std::string m_path;
};

using Bytes = std::vector<uint8_t>;

// Paths as the programs write them ('\' separators), read as the file-system seam reads them.
Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
bool FileExists(const std::string& path);
std::string ReadFileText(const std::string& path);
// A text file as lines ended by LF alone (Windows text mode writes CR LF).
std::string ReadTextFile(const std::string& path);

// Little-endian builders for hand-made files (PutU16 and PutU32 come with the base floor).
void PutString(Bytes& out, const std::string& text);
inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
