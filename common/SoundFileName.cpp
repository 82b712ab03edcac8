// File-name checks of the music and sound units.
#include "common/SoundFileName.h"

#include <cstring>

const char* FindExtension(const char* path)
{
    if (!path)
        return nullptr;
    const char* dot = std::strrchr(path, '.');
    return dot ? dot + 1 : nullptr;
}
