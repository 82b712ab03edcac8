// The committed project/ is exactly what the generator writes: regenerated into a temporary
// folder, every file matches byte for byte and no file is missing or left over.
#include "tools/projectgen/SampleProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Relative paths of the regular files below root, '/' separated.
std::set<std::string> FilesBelow(const fs::path& root)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

} // namespace

TEST_CASE("the committed sample project is what the generator writes")
{
    const char* source = std::getenv("KIT_SOURCE_DIR");
    REQUIRE(source);
    const fs::path committed = fs::path(source) / "project";
    TempDir temp;
    REQUIRE(GenerateSampleProject(temp.Path() + "/project"));
    const fs::path generated = fs::path(temp.Path()) / "project";

    const std::set<std::string> expected = FilesBelow(generated);
    const std::set<std::string> present = FilesBelow(committed);
    CHECK(!expected.empty());
    for (const std::string& file : expected) {
        CAPTURE(file);
        REQUIRE_MESSAGE(present.count(file), "missing from project/: regenerate it with projectgen");
        CHECK_MESSAGE(ReadFileBytes((generated / file).string()) == ReadFileBytes((committed / file).string()),
                      "differs from what the generator writes: regenerate project/ with projectgen");
    }
    for (const std::string& file : present) {
        CAPTURE(file);
        CHECK_MESSAGE(expected.count(file), "in project/ but not written by the generator");
    }
}
