// projectgen: writes the sample project, or a program's icon.
// Usage: projectgen <folder> (normally the repository's project/ folder)
//        projectgen --editor-icon <file> (normally editor/app/EditorIcon.ico)
//        projectgen --game-icon <file> (normally game/app/GameIcon.ico)
#include "tools/projectgen/EditorPictures.h"
#include "tools/projectgen/ProjectFiles.h"
#include "tools/projectgen/SampleProject.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--editor-icon") == 0)
        return WriteBinaryFile(argv[2], EditorIconFile()) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--game-icon") == 0)
        return WriteBinaryFile(argv[2], GameIconFile()) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: projectgen <folder> | projectgen --editor-icon <file> | projectgen --game-icon <file>\n");
        return 2;
    }
    return GenerateSampleProject(argv[1]) ? 0 : 1;
}
