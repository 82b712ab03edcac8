// projectgen: writes the sample project. Usage: projectgen <folder> (normally the repository's
// project/ folder).
#include "tools/projectgen/SampleProject.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: projectgen <folder>\n");
        return 2;
    }
    return GenerateSampleProject(argv[1]) ? 0 : 1;
}
