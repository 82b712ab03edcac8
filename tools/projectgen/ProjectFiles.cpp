// Where the generator puts the files of the sample project.
#include "tools/projectgen/ProjectFiles.h"

#include <cstdio>
#include <filesystem>

// Joins project paths to the output folder with forward slashes, and writes whole files, creating
// missing parent folders first.
std::string OutputPath(const std::string& folder, const char* relative)
{
    std::string path = folder + "/" + relative;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

void MakeParentFolders(const std::string& path)
{
    std::error_code error;
    // The error is dropped here; a folder still missing makes WriteBinaryFile's fopen fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
}

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    MakeParentFolders(path);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so a short write still closes the file; its flush can fail too.
    return std::fclose(file) == 0 && written;
}
