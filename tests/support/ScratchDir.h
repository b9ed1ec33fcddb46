#ifndef ZK_TEST_SCRATCH_DIR_H
#define ZK_TEST_SCRATCH_DIR_H

// A fresh directory under the system's temporary directory for the files a
// test writes (input files, included files, results); it goes, with what it
// holds, when the object goes.

#include <string>

namespace zk_test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The directory, ending with '/'.
    const std::string& Dir() const { return mDir; }
    // The path of name inside it.
    std::string Path(const std::string& name) const { return mDir + name; }
    // Writes content (bytes) into name, creating its subdirectories, and
    // answers its path.
    std::string Write(const std::string& name, const std::string& content) const;

private:
    std::string mDir;
};

} // namespace zk_test

#endif
