/*
 * Turns the words after the five input-file names into global settings: trace switches, the
 * action-log window, the run number and the design of experiments. ParseMainArguments walks the
 * words and gets an option's value through ValueOf, which ends the run through
 * BadCommandLineOption when there is none. The file names are neither opened nor checked here, and
 * a word that matches no option is passed over without a report.
 */
#include "kernel/engine/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ParserFunction.h"

int g_ZK_TraceActionMode = 0;
int g_ZK_TraceTableauMode = 0;
int g_ZK_TraceListeMode = 0;
FactorialDesignOfExperiment* g_ZK_DOE = nullptr;

namespace {

void WriteUsage()
{
    puts("Usage : main system_parameters simulation_parameters output_specifications structure directives");
    puts("\t[-MR (memory report)] [-M(emory trace)]");
    puts("\t[-V <begClock>[-<endClock>](history of agenda of events from[-to])]");
    puts("\t[-Warn (miscellaneous warnings)] ");
    puts("\t[-T(ableaux trace)] [-L(istes trace)]  [-IDN <num>] ");
    puts("\t[-EXPE(rimental design)]");
}

// The word after argv[i], which an option that takes a value requires.
char* ValueOf(int argc, char** argv, int i)
{
    if (i + 1 >= argc || argv[i + 1] == nullptr)
        BadCommandLineOption(argv[i], "valeur manquante");
    return argv[i + 1];
}

// "-V a-b": the window a..b; "-V a": a..Z_INTMAX. The value is cut at its
// "-" signs, empty pieces skipped, so that a-b-c gives a..b and "-30" or
// "30-" give 30..Z_INTMAX.
void SetActionLogWindow(const char* value)
{
    if (strlen(value) > (size_t)kMaxActionLogValue)
        BadCommandLineOption("-V", "valeur trop longue");
    // The length check leaves room for the final null: 29 characters fit in 30 bytes. The copy is
    // needed because strtok_r writes into its input, and PrintCommandLine still has to print argv
    // whole.
    char buffer[kMaxActionLogValue + 1];
    strcpy(buffer, value);
    char* save = nullptr;
    char* first = strtok_r(buffer, "-", &save);
    char* second = first ? strtok_r(nullptr, "-", &save) : nullptr;
    g_ZK_TraceActionMode = 1;
    // "10-50" gives 10..50. A value made only of "-" signs has no piece and gives 0..Z_INTMAX;
    // atoi turns a piece without leading digits into 0.
    g_ZK_actionLog_begClock = first ? atoi(first) : 0;
    g_ZK_actionLog_endClock = second ? atoi(second) : Z_INTMAX;
}

} // namespace

int ParseMainArguments(int argc, char** argv, int printCommandLine)
{
    int answer = 1;
    // argc counts the program name, so 6 is the least that holds five file names. Testing it first
    // keeps strcmp from reading argv[1] when there is no such word.
    if (argc <= 5 || strcmp(argv[1], "-h") == 0) {
        WriteUsage();
        answer = 0;
    }
    // The index does not skip values: after "-IDN 7" the next turn looks at "7", which matches no
    // option. The loop also runs after "-h", so options from word 6 on still take effect.
    for (int i = 6; i < argc; ++i) {
        const char* w = argv[i];
        if (strcmp(w, "-V") == 0)
            SetActionLogWindow(ValueOf(argc, argv, i));
        else if (strcmp(w, "-M") == 0)
            g_ZK_TraceNewDelMode = 1;
        else if (strcmp(w, "-MR") == 0)
            g_ZK_MemoryReportMode = 1;
        else if (strcmp(w, "-Warn") == 0)
            g_ZK_TraceWarnings = 1;
        else if (strcmp(w, "-T") == 0)
            g_ZK_TraceTableauMode = 1;
        else if (strcmp(w, "-L") == 0)
            g_ZK_TraceListeMode = 1;
        else if (strcmp(w, "-IDN") == 0)
            gCurrentSimNumId = atoi(ValueOf(argc, argv, i));
        else if (strcmp(w, "-EXPE") == 0)
            ParseExpeFile(ValueOf(argc, argv, i)); // sets g_ZK_DOE
    }
    if (printCommandLine)
        PrintCommandLine(argc, argv);
    return answer;
}

int ParseMainArguments(int argc, char** argv)
{
    return ParseMainArguments(argc, argv, 1);
}

void PrintCommandLine(int argc, char** argv)
{
    const char* pwd = getenv("PWD");
    if (pwd != nullptr)
        printf("\n'%s'\n", pwd);
    for (int i = 0; i < argc; ++i)
        printf("%s ", argv[i]);
}

FactorialDesignOfExperiment* GetDesignOfExperiment()
{
    return g_ZK_DOE;
}

void BadCommandLineOption(const char* option, const char* problem)
{
    ReportBanner("BadCommandLineOption");
    printf("\n!!! Option '%s' de la ligne de commande : %s.", option, problem);
    // Callers count on this not returning: ValueOf would go on to use a missing word, and
    // SetActionLogWindow would copy a value too long for its buffer.
    exitOnException(Z_EXIT_FAILURE);
}
