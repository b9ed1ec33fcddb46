#ifndef ZK_TEST_EXAMPLE_MODEL_RUN_H
#define ZK_TEST_EXAMPLE_MODEL_RUN_H

// A fixture for the tests that run the workshop's program (examples/
// workshop_files) on an example model's input files, edited first: the
// example's files are copied into a directory of the test's own, the test
// rewrites lines of them, then runs the program there.
//
// A test class derives from ExampleModelRun and names the example and its
// five input files (parameters, simulation, output specifications,
// structure, directives) in its constructor.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/FactoryExample.h"
#include "support/LayerResults.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace zk_test {

class ExampleModelRun : public ::testing::Test {
protected:
    ExampleModelRun(std::string example, std::vector<std::string> files)
        : mExample(std::move(example)), mFiles(std::move(files))
    {
    }

    void SetUp() override { ASSERT_TRUE(CopyExampleModel(mExample, mDir.Path())); }

    // The run on the example's files, then the options.
    ProgramRun Run(const std::vector<std::string>& options = {}, bool leakChecks = true)
    {
        return RunProgram(ZK_WORKSHOP_FILES_PROGRAM, options, leakChecks);
    }
    // The same with another program of the workshop's (a second build of
    // it, for instance).
    ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& options = {},
                          bool leakChecks = true)
    {
        std::vector<std::string> args = mFiles;
        args.insert(args.end(), options.begin(), options.end());
        return RunInDirectory(mDir.Path(), program, args, leakChecks);
    }
    // The same run under a time limit of seconds: status 124 past it. Leak
    // checks are off, since a run stopped by the limit leaves its objects.
    ProgramRun RunLimited(int seconds, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = {std::to_string(seconds), ZK_WORKSHOP_FILES_PROGRAM};
        args.insert(args.end(), mFiles.begin(), mFiles.end());
        args.insert(args.end(), options.begin(), options.end());
        return RunInDirectory(mDir.Path(), "/usr/bin/timeout", args, false);
    }

    std::string Path(const std::string& file) const { return mDir.Path() + file; }
    std::string Read(const std::string& file) const { return ReadFile(Path(file)); }
    void Write(const std::string& file, const std::string& text) const
    {
        std::ofstream(Path(file), std::ios::binary | std::ios::trunc) << text;
    }
    void Append(const std::string& file, const std::string& text) const { Write(file, Read(file) + text); }
    // Puts text at the head of file, so that its first line is line 1.
    void Prepend(const std::string& file, const std::string& text) const { Write(file, text + Read(file)); }
    // Replaces the first from of file by to; false when file has no from.
    bool Replace(const std::string& file, const std::string& from, const std::string& to) const
    {
        std::string text = Read(file);
        size_t at = text.find(from);
        if (at == std::string::npos)
            return false;
        Write(file, text.replace(at, from.size(), to));
        return true;
    }
    // Removes the lines of file that begin with prefix; false when none does.
    bool RemoveLines(const std::string& file, const std::string& prefix) const
    {
        std::string text = Read(file), kept;
        bool removed = false;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            if (text.compare(at, prefix.size(), prefix) == 0)
                removed = true;
            else
                kept.append(text, at, end - at);
            at = end;
        }
        Write(file, kept);
        return removed;
    }
    // The rows of a result file, by instance.
    std::map<std::string, std::vector<TableRow>> Results(const std::string& file) const
    {
        return Rows(Read("results/" + file));
    }

    std::string mExample;            // the folder under examples/
    std::vector<std::string> mFiles; // the five input files, in command-line order
    TempDir mDir;                    // the run directory, ending with "/"
};

// The worked shop (examples/shop).
class ShopRun : public ExampleModelRun {
protected:
    ShopRun() : ExampleModelRun("shop", {"shop.param", "shop.simu", "shop.os", "shop.str", "shop.dir"}) {}
};

// The workshop read from its files (examples/workshop_files).
class WorkshopFilesRun : public ExampleModelRun {
protected:
    WorkshopFilesRun()
        : ExampleModelRun("workshop_files",
                          {"workshop.param", "workshop.simu", "workshop.os", "workshop.str", "workshop.dir"})
    {
    }
};

} // namespace zk_test

#endif
