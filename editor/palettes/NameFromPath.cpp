// The name taken from a file name.
#include "editor/palettes/NameFromPath.h"

#include "common/EditText.h"

// Scans the path once for the last backslash and the last dot behind it, then cuts the text
// between them to the name length.
bool NameFromPath(const std::string& path, std::string& name)
{
    std::size_t start = 0;
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsDbcsPair(path.c_str() + i)) {
            ++i;
            continue;
        }
        if (path[i] == '\\') {
            start = i + 1;
            // Dots in folder names do not count: "a.b\c" ends with no dot and gives false.
            dot = std::string::npos;
        } else if (path[i] == '.') {
            dot = i;
        }
    }
    if (dot == std::string::npos)
        return false;
    const std::string file = path.substr(start, dot - start);
    name = file.substr(0, FitPrefix(file, kDatabaseNameLength, true));
    return true;
}
