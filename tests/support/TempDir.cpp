/*
 * Ties a mkdtemp directory to an object's lifetime and writes files below it.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zk_test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-test-XXXXXX").string();
    // Without a directory the whole process ends here, so no object exists without one.
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    mPath = pattern + "/";
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const
{
    // Joining with an absolute path would discard mPath, so relative must not begin with a slash.
    std::filesystem::path file = std::filesystem::path(mPath) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
    return file.string();
}

} // namespace zk_test
