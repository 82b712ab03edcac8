// Test helpers: temporary working folders and file bytes.
#include "tests/support/TempDir.h"

#include "common/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

// The old folder is noted before the change so that the destructor can go back to it.
// create_directory returns false for a folder that already exists, so a name in use leads to
// another try with the next counter value.
TempDir::TempDir()
{
    m_previous = fs::current_path().string();
    static unsigned counter = 0;
    for (;;) {
        fs::path candidate = fs::temp_directory_path() /
            ("kit-test-" + std::to_string(std::rand()) + "-" + std::to_string(++counter));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            m_path = candidate.string();
            break;
        }
    }
    fs::current_path(m_path);
}

TempDir::~TempDir()
{
    std::error_code error;
    // Leaves the folder before removing it, as Windows does not delete a process's current
    // directory. The error_code overloads keep a failure from throwing out of the destructor.
    fs::current_path(m_previous, error);
    fs::remove_all(m_path, error);
}

// A file that cannot be opened reads as empty; FileExists tells a missing one apart.
Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(NativePath(path.c_str()), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(NativePath(path.c_str()), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) { return fs::exists(NativePath(path.c_str())); }

std::string ReadFileText(const std::string& path)
{
    Bytes bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string ReadTextFile(const std::string& path)
{
    std::string text;
    for (char c : ReadFileText(path))
        if (c != '\r')
            text += c;
    return text;
}

// The length counts the closing zero: "ab" becomes 3, 'a', 'b', 0, seven bytes in all. An empty
// text is the length 1 alone, with no zero after it.
void PutString(Bytes& out, const std::string& text)
{
    PutU32(out, static_cast<uint32_t>(text.size() + 1));
    if (!text.empty()) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
}
