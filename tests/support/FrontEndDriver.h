#ifndef ZK_TEST_FRONT_END_DRIVER_H
#define ZK_TEST_FRONT_END_DRIVER_H

// Plays the front end of a model program linked with libzk_ui: starts the
// program in a child process on two pipes, writes commands on its standard
// input and reads the lines of its standard output. The dialogue never runs
// inside the test process.
//
// The driver keeps its own copy of the read end of the child's input pipe:
// that open file is the child's standard input, so its status flags are the
// ones the child sets (InputFlags). The child is killed by its pid when the
// driver goes, if it still runs.

#include <sys/types.h>

#include <string>
#include <vector>

namespace zk_test {

class FrontEndDriver {
public:
    // Starts program with the arguments; stderr stays the test's.
    FrontEndDriver(const std::string& program, const std::vector<std::string>& args);
    ~FrontEndDriver();
    FrontEndDriver(const FrontEndDriver&) = delete;
    FrontEndDriver& operator=(const FrontEndDriver&) = delete;

    // Writes text on the child's input in one write.
    void Send(const std::string& text);
    // The next whole line (without its newline) that begins with prefix;
    // lines before it are skipped. "" with *found false when none came
    // within timeoutMs or the child's output ended first.
    std::string Expect(const std::string& prefix, bool* found = nullptr, int timeoutMs = 10000);
    // The next whole line, whatever it holds; found as in Expect.
    std::string NextLine(bool* found = nullptr, int timeoutMs = 10000);
    // Everything the child wrote, read until its output ended (or
    // timeoutMs passed), from where the reading stands.
    std::string Rest(int timeoutMs = 10000);
    // Closes the driver's end of the child's input: the front end is gone.
    void CloseInput();
    // Closes the driver's end of the child's output: the front end stops
    // reading, and the child's next write to it fails.
    void CloseOutput();
    // Waits for the child to end: its wait status, or -1 when it still
    // runs after timeoutMs.
    int Wait(int timeoutMs = 10000);
    // The status flags of the child's standard input (F_GETFL).
    int InputFlags() const;
    pid_t Pid() const { return mPid; }

private:
    // Reads what the child wrote, waiting up to timeoutMs; false when its
    // output has ended or nothing came in time.
    bool Fill(int timeoutMs);

    pid_t mPid = -1;
    int mToChild = -1;    // write end of the child's input
    int mChildInput = -1; // the driver's copy of the read end
    int mFromChild = -1;  // read end of the child's output
    bool mEnded = false;  // the child's output reached its end
    std::string mPending; // read and not yet taken
};

} // namespace zk_test

#endif
