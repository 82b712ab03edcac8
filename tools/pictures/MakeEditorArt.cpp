// Writes the editor's pictures: `MakeEditorArt PROJECT` fills PROJECT/e_bmp, and
// `MakeEditorArt --icon FILE` writes the program icon.
#include "tools/pictures/EditorArt.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Creates the missing folders above the file and replaces a file already there. main turns a false
// result into exit status 1.
bool WriteFile(const std::filesystem::path& path, const ArtBytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A stream that failed to open ignores the write and stays failed, so this covers both steps.
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--icon") == 0)
        return WriteFile(argv[2], EditorIcon()) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeEditorArt PROJECT | --icon FILE\n");
        return 2;
    }
    // Stops at the first picture that cannot be written; those written before it stay in place.
    for (const ArtFile& file : EditorProjectArt()) {
        if (!WriteFile(std::filesystem::path(argv[1]) / file.m_strPath, file.m_vBytes)) {
            std::fprintf(stderr, "MakeEditorArt: cannot write %s\n", file.m_strPath.c_str());
            return 1;
        }
    }
    return 0;
}
