#ifndef ZK_TEST_FACTORY_EXAMPLE_H
#define ZK_TEST_FACTORY_EXAMPLE_H

// The factory example (examples/factory) as its tests run it: its input
// files copied into a run directory of the test's own, where the programs
// find data/ and write results/ (the simulation file names both relative to
// the working directory), and the silent program run there.
//
// Every run has the same time zone (kParis), so the calendar of the
// simulation file gives the same clocks and dates on every machine.

#include <string>
#include <vector>

namespace zk_test {

// The files of a run directory that the output-specification file asks for,
// in the order of examples/factory/model/factory.os.
extern const std::vector<std::string> kFactoryResultFiles;

// Copies examples/<example>/model into dir (ending with "/") and makes its
// empty results/ folder; false when either fails.
bool CopyExampleModel(const std::string& example, const std::string& dir);
// The same for the factory example.
inline bool CopyFactoryModel(const std::string& dir) { return CopyExampleModel("factory", dir); }

// The command line of the factory programs after the program's name: the
// five input files of the run directory (outputs: the output-specification
// file named), then the options.
std::vector<std::string> FactoryArguments(const std::vector<std::string>& options,
                                          const std::string& outputs = "factory.os");

// What a program run left: its exit status (-1 when it did not end
// normally), its standard output and its standard error.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs program with args in the directory dir, in the time zone kParis,
// without leak checking when leakChecks is false (a run that ends on a
// fatal report leaves its objects behind on purpose).
ProgramRun RunInDirectory(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                          bool leakChecks = true);

// The lines the workshop program (examples/workshop_files) writes after its
// run, from "t = <clock>" to the plan's line "jobs <situation>": the clock and
// each step's [begDate, endDate]; "" when the run wrote none.
std::string WorkshopDates(const std::string& out);

// The lines of text that begin with prefix.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);

} // namespace zk_test

#endif
