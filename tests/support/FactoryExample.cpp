/*
 * Prepares and runs example programs for the tests: the model files are copied into a run
 * directory, a shell command runs the program there, and its two output streams come back as text.
 * Directory names are joined to file names directly, so they must end with "/".
 */
#include "support/FactoryExample.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/Report.h"
#include "support/TimeZone.h"

namespace zk_test {

namespace {

// A word of a shell command: quoted, with its own quotes escaped.
std::string ShellWord(const std::string& word)
{
    // A single quote cannot stand inside single quotes, so each one closes the word, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

const std::vector<std::string> kFactoryResultFiles = {"part_creations.txt", "buffer_elements.txt",
                                                      "events.txt",         "processes.txt",
                                                      "machines.txt",       "buffer_final.txt"};

bool CopyExampleModel(const std::string& example, const std::string& dir)
{
    std::error_code error;
    std::filesystem::copy(std::string(ZK_SOURCE_DIR) + "/examples/" + example + "/model", dir,
                          std::filesystem::copy_options::recursive, error);
    // create_directory is false when results already exists, so a second copy into the same
    // directory fails.
    return !error && std::filesystem::create_directory(dir + "results", error) && !error;
}

std::vector<std::string> FactoryArguments(const std::vector<std::string>& options, const std::string& outputs)
{
    std::vector<std::string> args = {"factory.param", "factory.simu", outputs, "factory.str", "factory.dir"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

ProgramRun RunInDirectory(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                          bool leakChecks)
{
    // system() starts the child without fork handlers: no death test is
    // counted (tests/support/Main.cpp).
    std::string command = "cd " + ShellWord(dir) + " && TZ=" + ShellWord(kParis);
    if (!leakChecks) {
        const char* asan = getenv("ASAN_OPTIONS");
        // Inherited options stay in front, so that detect_leaks=0 comes last and overrides an
        // earlier setting.
        std::string options = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "";
        command += " ASAN_OPTIONS=" + ShellWord(options + "detect_leaks=0");
    }
    command += " " + ShellWord(program);
    for (const std::string& a : args)
        command += " " + ShellWord(a);
    command += " > zk-run.out 2> zk-run.err";
    ProgramRun run;
    int status = system(command.c_str());
    // A failed system() or a shell ended by a signal leaves status at -1.
    if (status != -1 && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadFile(dir + "zk-run.out");
    run.err = ReadFile(dir + "zk-run.err");
    return run;
}

std::string WorkshopDates(const std::string& out)
{
    size_t from = out.find("\nt = ");
    if (from == std::string::npos)
        return "";
    size_t to = out.find("\njobs ", from);
    to = out.find('\n', to + 1);
    // from is the newline before "t = " and to the one ending the jobs line: with 10 and 50,
    // characters 11 to 50 are returned, closing newline included.
    return out.substr(from + 1, to - from);
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

} // namespace zk_test
