// Where the generator puts the files of the sample project, and how it writes the plain ones.
#pragma once

#include "records/ProjectPaths.h"

#include <cstdint>
#include <string>
#include <vector>

// The file `relative` (a project path with '\' as the separator, as the programs name it) inside
// the output folder, as this system's file calls take it ('/' separators).
std::string OutputPath(const std::string& folder, const char* relative);

// The default\ file of the path table that the programs copy to a data\ file: the next entry.
constexpr ProjectPath ShippedCounterpart(ProjectPath dataFile) { return ProjectPath(dataFile + 1); }

// Creates the folders on the path of a file about to be written.
void MakeParentFolders(const std::string& path);

// Writes bytes to a file, creating the folders on its path; false when it could not be written.
bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
