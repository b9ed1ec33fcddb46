/*
 * Makes a uniquely named directory, writes test files below it and removes the whole tree on
 * destruction.
 */
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zk_test {

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-scratch-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot create " << pattern;
    mDir = pattern + "/";
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(mDir, ignored);
}

std::string ScratchDir::Write(const std::string& name, const std::string& content) const
{
    std::filesystem::path path(Path(name));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
    return path.string();
}

} // namespace zk_test
