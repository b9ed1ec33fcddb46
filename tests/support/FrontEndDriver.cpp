/*
 * Starts a program as a child on two pipes and holds a line-by-line dialogue with it under time
 * limits. Fill is the one place that reads the child's output: it appends raw chunks to mPending,
 * from which NextLine cuts whole lines, Expect filters those lines and Rest takes whatever is
 * left. Wait also calls Fill, so output drained while waiting can still be read afterwards. Once
 * mEnded is set no more reading is tried, but text already in mPending stays available.
 */
#include "support/FrontEndDriver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>

extern char** environ;

namespace zk_test {

namespace {

// The monotonic clock does not move when the system time is set, so deadlines computed from it
// hold.
long long NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

} // namespace

FrontEndDriver::FrontEndDriver(const std::string& program, const std::vector<std::string>& args)
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return;
    // The pointers refer to the caller's strings, which outlive the spawn; the list must end with
    // a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The model may end at once on the front end's request, with everything
    // it holds: its leaks are not looked for.
    std::vector<std::string> environment;
    // An inherited ASAN_OPTIONS (13 characters with its "=") is left out, so that the entry added
    // below is the sole one.
    for (char** e = environ; *e != nullptr; ++e)
        if (strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            environment.push_back(*e);
    const char* asan = getenv("ASAN_OPTIONS");
    // With "verbosity=1" inherited the entry becomes "ASAN_OPTIONS=verbosity=1:detect_leaks=0";
    // unset or empty, it has no colon.
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                          (asan != nullptr && *asan != '\0' ? ":" : "") + "detect_leaks=0");
    // Pointers are taken once environment is complete: a later push_back could move the strings.
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    // posix_spawn, not fork: the test program counts forks as death tests.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: the pipe ends become 0 and 1 before the
    // originals are closed. A child that kept in[1] would never see the end of its own input after
    // CloseInput.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    fflush(stdout);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        mPid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // While the driver held this write end, reading the child's output would never reach its end.
    close(out[1]);
    mToChild = in[1];
    mChildInput = in[0];
    mFromChild = out[0];
    // The driver's ends are not inherited by other children.
    fcntl(mToChild, F_SETFD, FD_CLOEXEC);
    fcntl(mChildInput, F_SETFD, FD_CLOEXEC);
    fcntl(mFromChild, F_SETFD, FD_CLOEXEC);
}

FrontEndDriver::~FrontEndDriver()
{
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    CloseInput();
    if (mChildInput >= 0)
        close(mChildInput);
    if (mFromChild >= 0)
        close(mFromChild);
}

void FrontEndDriver::Send(const std::string& text)
{
    if (mToChild >= 0) {
        ssize_t n = write(mToChild, text.data(), text.size());
        (void)n;
    }
}

bool FrontEndDriver::Fill(int timeoutMs)
{
    if (mEnded || mFromChild < 0)
        return false;
    pollfd p{mFromChild, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready <= 0)
        return false;
    char chunk[4096];
    ssize_t n = read(mFromChild, chunk, sizeof chunk);
    // Zero bytes mean that every write end is closed; an interrupted read leaves the stream open,
    // another error ends it.
    if (n <= 0) {
        if (n == 0 || errno != EINTR)
            mEnded = true;
        return false;
    }
    mPending.append(chunk, static_cast<size_t>(n));
    return true;
}

std::string FrontEndDriver::NextLine(bool* found, int timeoutMs)
{
    long long deadline = NowMs() + timeoutMs;
    for (;;) {
        // The buffer is searched before the time is checked, so a buffered line is returned even
        // with a timeout of 0. A last piece without newline is left for Rest.
        size_t eol = mPending.find('\n');
        if (eol != std::string::npos) {
            std::string line = mPending.substr(0, eol);
            mPending.erase(0, eol + 1);
            if (found != nullptr)
                *found = true;
            return line;
        }
        long long left = deadline - NowMs();
        if (left <= 0 || mEnded) {
            if (found != nullptr)
                *found = false;
            return "";
        }
        Fill(static_cast<int>(left));
    }
}

std::string FrontEndDriver::Expect(const std::string& prefix, bool* found, int timeoutMs)
{
    long long deadline = NowMs() + timeoutMs;
    for (;;) {
        long long left = deadline - NowMs();
        bool got = false;
        std::string line = NextLine(&got, left > 0 ? static_cast<int>(left) : 0);
        if (!got) {
            if (found != nullptr)
                *found = false;
            return "";
        }
        if (line.compare(0, prefix.size(), prefix) == 0) {
            if (found != nullptr)
                *found = true;
            return line;
        }
    }
}

std::string FrontEndDriver::Rest(int timeoutMs)
{
    long long deadline = NowMs() + timeoutMs;
    while (!mEnded && NowMs() < deadline)
        Fill(static_cast<int>(deadline - NowMs()));
    std::string all;
    all.swap(mPending);
    return all;
}

void FrontEndDriver::CloseInput()
{
    if (mToChild >= 0) {
        close(mToChild);
        mToChild = -1;
    }
}

void FrontEndDriver::CloseOutput()
{
    if (mFromChild >= 0) {
        close(mFromChild);
        mFromChild = -1;
    }
    mEnded = true;
}

int FrontEndDriver::Wait(int timeoutMs)
{
    if (mPid <= 0)
        return -1;
    long long deadline = NowMs() + timeoutMs;
    for (;;) {
        // Keep the child's output flowing so that it never blocks on a full
        // pipe while we wait for its end.
        if (!Fill(10) && mEnded)
            poll(nullptr, 0, 5);
        int status = 0;
        pid_t r = waitpid(mPid, &status, WNOHANG);
        if (r == mPid) {
            // Forgetting the reaped pid keeps the destructor from killing a process that has since
            // received the same number.
            mPid = -1;
            return status;
        }
        if (NowMs() >= deadline)
            return -1;
    }
}

int FrontEndDriver::InputFlags() const
{
    return fcntl(mChildInput, F_GETFL);
}

} // namespace zk_test
