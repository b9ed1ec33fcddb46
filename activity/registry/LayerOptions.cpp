#include "activity/registry/LayerOptions.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/engine/CommandLine.h"
#include "kernel/registry/CoreTypes.h"

int gTraceResourceWarnings = 0;
int gTraceActivityWarnings = 0;
int gTraceActivityLogs = 0;
int gActSetSizeUpperBound = Z_INTMAX;

int g_ZA_logUPS_begClock = 0, g_ZA_logUPS_endClock = -1, g_ZA_logUPS = 0;
int g_ZA_logMIL_begClock = 0, g_ZA_logMIL_endClock = -1, g_ZA_logMIL = 0;
int g_ZA_logMILp_begClock = 0, g_ZA_logMILp_endClock = -1, g_ZA_logMILp = 0;
int g_ZA_logAIL_begClock = 0, g_ZA_logAIL_endClock = -1, g_ZA_logAIL = 0;
int g_ZA_logESA_begClock = 0, g_ZA_logESA_endClock = -1, g_ZA_logESA = 0;
int g_ZA_logESAp_begClock = 0, g_ZA_logESAp_endClock = -1, g_ZA_logESAp = 0;

namespace {

// A window option: its word, its usage line, the line written for a value that
// begins with '-', and the one or two windows it sets.
struct WindowOption {
    const char* word;
    const char* usage;
    const char* malformed;
    int* beg;
    int* end;
    int* detailBeg; // null but for the "+" forms
    int* detailEnd;
};

const WindowOption kWindows[] = {
    {"-LogUPS", "\t[-LogUPS <begClock>[-<endClock>] (log UpdateStatus from[-to])] ",
     "\t!!! usage : [-LogUPS <begClock>[-<endClock>] (log UpdateStatus from[-to])] ", &g_ZA_logUPS_begClock,
     &g_ZA_logUPS_endClock, nullptr, nullptr},
    {"-LogMIL", "\t[-LogMIL <begClock>[-<endClock>] (log MakeInstructionList from[-to])] ",
     "\t!!! usage : [-LogMIL <begClock>[-<endClock>] (log MakeInstructionList from[-to])] ",
     &g_ZA_logMIL_begClock, &g_ZA_logMIL_endClock, nullptr, nullptr},
    {"-LogMIL+", "\t[-LogMIL+ <begClock>[-<endClock>] (log MakeInstructionList from[-to])] (details) ",
     "\t!!! usage : [-LogMIL+ <begClock>[-<endClock>] (log MakeInstructionList from[-to] - details)] ",
     &g_ZA_logMIL_begClock, &g_ZA_logMIL_endClock, &g_ZA_logMILp_begClock, &g_ZA_logMILp_endClock},
    {"-LogAIL", "\t[-LogAIL <begClock>[-<endClock>] (log ActInstructionList from[-to])] ",
     "\t!!! usage : [-LogAIL <begClock>[-<endClock>] (log ActInstructionList from[-to])] ",
     &g_ZA_logAIL_begClock, &g_ZA_logAIL_endClock, nullptr, nullptr},
    {"-LogESA", "\t[-LogESA <begClock>[-<endClock>] (log ExpandToSeveralAllocations from[-to])] ",
     "\t!!! usage : [-LogESA <begClock>[-<endClock>] (log ExpandToSeveralAllocations from[-to])] ",
     &g_ZA_logESA_begClock, &g_ZA_logESA_endClock, nullptr, nullptr},
    {"-LogESA+", "\t[-LogESA+ <begClock>[-<endClock>] (log ExpandToSeveralAllocations from[-to])] (details) ",
     "\t!!! usage : [-LogESA+ <begClock>[-<endClock>] (log ExpandToSeveralAllocations from[-to] - details)] ",
     &g_ZA_logESA_begClock, &g_ZA_logESA_endClock, &g_ZA_logESAp_begClock, &g_ZA_logESAp_endClock},
};

void WriteUsage()
{
    puts("");
    puts("\t[-RscWarn (resource-related warnings)] ");
    puts("\t[-ActWarn (activity-related warnings)] ");
    puts("\t[-ActSet (size upper bound) <int>] ");
    puts(kWindows[0].usage);
    puts("\t[-ActLog (activity checking additional logs)] ");
    for (int i = 1; i < 6; ++i)
        puts(kWindows[i].usage);
}

// The word after argv[i], which an option that takes a value requires.
const char* ValueOf(int argc, char** argv, int i)
{
    if (i + 1 >= argc || argv[i + 1] == nullptr)
        BadCommandLineOption(argv[i], "valeur manquante");
    return argv[i + 1];
}

// "b-e": b..e, runs of '-' counting as one separator and e ending at the next
// '-'; "b" or "b-": b..Z_INTMAX. Each bound is read as atoi reads it.
void SetWindow(const WindowOption& option, const char* value)
{
    if (value[0] == '-') {
        puts(option.malformed);
        exit(Z_EXIT_FAILURE);
    }
    if (strlen(value) > (size_t)kMaxLayerWindowValue)
        BadCommandLineOption(option.word, "valeur trop longue");
    char buffer[kMaxLayerWindowValue + 1];
    strcpy(buffer, value);
    char* save = nullptr;
    char* first = strtok_r(buffer, "-", &save);
    char* second = strtok_r(nullptr, "-", &save);
    int beg = first != nullptr ? atoi(first) : 0; // an empty value
    int end = second != nullptr ? atoi(second) : Z_INTMAX;
    *option.beg = beg;
    *option.end = end;
    if (option.detailBeg != nullptr) {
        *option.detailBeg = beg;
        *option.detailEnd = end;
    }
}

// The value read as a decimal integer, unchecked: leading blanks, an
// optional sign and the digits that follow; 0 when there are none, so a
// word that is not a number gives 0 and a negative number stays negative.
// A number beyond the int range is held at its nearer end.
int ActSetBound(const char* value)
{
    long long bound = strtoll(value, nullptr, 10);
    if (bound > Z_INTMAX)
        return Z_INTMAX;
    if (bound < INT_MIN)
        return INT_MIN;
    return static_cast<int>(bound);
}

const WindowOption* WindowNamed(const char* word)
{
    for (const WindowOption& w : kWindows)
        if (strcmp(word, w.word) == 0)
            return &w;
    return nullptr;
}

} // namespace

int C_ParseMainArguments(int argc, char** argv, int printCommandLine)
{
    if (argc <= 5 || strcmp(argv[1], "-h") == 0) {
        ParseMainArguments(argc, argv, 0);
        WriteUsage();
        return 0;
    }
    int answer = ParseMainArguments(argc, argv, printCommandLine);
    if (answer != 1)
        return answer;
    gActSetSizeUpperBound = Z_INTMAX;
    for (int i = 6; i < argc; ++i) {
        const char* w = argv[i];
        if (strcmp(w, "-RscWarn") == 0)
            gTraceResourceWarnings = 1;
        else if (strcmp(w, "-ActWarn") == 0)
            gTraceActivityWarnings = 1;
        else if (strcmp(w, "-ActLog") == 0)
            gTraceActivityLogs = 1;
        else if (strcmp(w, "-ActSet") == 0)
            gActSetSizeUpperBound = ActSetBound(ValueOf(argc, argv, i));
        else if (const WindowOption* window = WindowNamed(w))
            SetWindow(*window, ValueOf(argc, argv, i));
    }
    return 1;
}

int C_ParseMainArguments(int argc, char** argv)
{
    return C_ParseMainArguments(argc, argv, 1);
}
