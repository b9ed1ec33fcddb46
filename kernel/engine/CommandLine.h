#ifndef ZK_COMMAND_LINE_H
#define ZK_COMMAND_LINE_H

// The kernel's reading of the model program's command line: five input-file
// names, then options that switch traces on, set the action-log window, give
// the run its number and read a design-of-experiments file.
//
//   main system_parameters simulation_parameters output_specifications
//        structure directives [-MR] [-M] [-V <beg>[-<end>]] [-Warn] [-T] [-L]
//        [-IDN <num>] [-EXPE <file>]
//
// Options are read from the seventh word on. A word that is an option takes
// its value from the next word, which is then looked at in its turn. An
// option that needs a value and comes last, or a "-V" value longer than
// kMaxActionLogValue characters, is reported (BadCommandLineOption) and ends
// the run.

class FactorialDesignOfExperiment;

// Switches set by the options (0 at load unless said).
extern int g_ZK_TraceActionMode;      // "-V"; read by nothing in the kernel
extern int g_ZK_TraceTableauMode;     // "-T"; read by nothing in the kernel
extern int g_ZK_TraceListeMode;       // "-L"; read by nothing in the kernel
// The current design of experiments (null at load): the one that the
// design-file parser of "-EXPE" built. Deleted by DeleteExpeSpecifications
// and by the file teardown (DeleteFileInstances).
extern FactorialDesignOfExperiment* g_ZK_DOE;

// Longest "-V" value accepted.
constexpr int kMaxActionLogValue = 29;

// Reads the command line; answers 1, or 0 after writing the usage (fewer than
// five file names, or "-h" first). "-EXPE <file>" reads the design file at
// once (ParseExpeFile), before classes, hooks and simulation exist. With printCommandLine, then writes the
// working directory and the command line. Never ends the process but for a
// malformed option.
int ParseMainArguments(int argc, char** argv, int printCommandLine);
int ParseMainArguments(int argc, char** argv);

// Writes "\n'<PWD>'\n" when PWD is set, then each word followed by a blank.
void PrintCommandLine(int argc, char** argv);

// The design read by "-EXPE", or null.
FactorialDesignOfExperiment* GetDesignOfExperiment();

// Fatal report of a malformed option: its banner and the French line naming
// the option and what is wrong with it.
[[noreturn]] void BadCommandLineOption(const char* option, const char* problem);

#endif
