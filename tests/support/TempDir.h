#ifndef ZK_TEST_TEMP_DIR_H
#define ZK_TEST_TEMP_DIR_H

// A directory of its own for a test's files: created empty under the system's
// temporary directory, removed with everything in it when the object goes.

#include <string>

namespace zk_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, ending with "/".
    const std::string& Path() const { return mPath; }
    // Writes content as the file at relative (its directories made as
    // needed) and answers the file's full path.
    std::string Write(const std::string& relative, const std::string& content) const;

private:
    std::string mPath;
};

} // namespace zk_test

#endif
