#ifndef ZA_LAYER_OPTIONS_H
#define ZA_LAYER_OPTIONS_H

// The activity layer's command-line options, read after the kernel's.
//
//   main <five input files> [kernel options] [-RscWarn] [-ActWarn] [-ActLog]
//        [-ActSet <int>] [-LogUPS w] [-LogMIL w] [-LogMIL+ w] [-LogAIL w]
//        [-LogESA w] [-LogESA+ w]          with w = <begClock>[-<endClock>]
//
// Three trace switches, the bound on the size of activity sets, and six clock
// windows in which the decision cycle and the allocation search write their
// logs. A log is on while begClock <= clock <= endClock; every window is
// 0..-1 at load, so every log is off until an option opens it. The code that
// writes a log sets its flag (g_ZA_logUPS ...) from the clock it sees.
//
// Options are read from the seventh word on; a word that is no layer option
// (a kernel option, a value) is passed over, and the value of an option is
// looked at again as a word of its own. The switches and windows keep their
// values from one call to the next; the bound falls back to Z_INTMAX when
// "-ActSet" is absent.
//
// Malformed values end the run with status 1: a window that begins with '-'
// writes its usage line and exits; an option that takes a value but comes
// last and a window value longer than kMaxLayerWindowValue characters are
// reported by BadCommandLineOption. The "-ActSet" value is taken unchecked,
// read as a decimal integer: a word that is not a number gives 0 (so
// "-ActSet -ActLog" stores 0 and switches the logs on), a negative number is
// stored as it is.

extern int gTraceResourceWarnings; // "-RscWarn": resource warnings print when 1
extern int gTraceActivityWarnings; // "-ActWarn": activity warnings print when 1
extern int gTraceActivityLogs;     // "-ActLog": additional logs of the activity checks
// "-ActSet": most activities kept in one activity set before allocation.
extern int gActSetSizeUpperBound;

// The windows, and the flags that the logging code sets from them.
extern int g_ZA_logUPS_begClock, g_ZA_logUPS_endClock, g_ZA_logUPS;    // update situation
extern int g_ZA_logMIL_begClock, g_ZA_logMIL_endClock, g_ZA_logMIL;    // make instruction list
extern int g_ZA_logMILp_begClock, g_ZA_logMILp_endClock, g_ZA_logMILp; // ... details
extern int g_ZA_logAIL_begClock, g_ZA_logAIL_endClock, g_ZA_logAIL;    // act instruction list
extern int g_ZA_logESA_begClock, g_ZA_logESA_endClock, g_ZA_logESA;    // expansion into allocations
extern int g_ZA_logESAp_begClock, g_ZA_logESAp_endClock, g_ZA_logESAp; // ... details

// Longest window value accepted.
constexpr int kMaxLayerWindowValue = 29;

// Reads the command line with the kernel's ParseMainArguments, then the
// layer's options. With fewer than five file names or "-h" first, writes the
// kernel's usage (without the command line), an empty line and the layer's
// usage lines, and answers 0 without reading any layer option. Otherwise
// answers what the kernel answers, after reading the layer's options when
// that is 1. printCommandLine is handed to the kernel.
int C_ParseMainArguments(int argc, char** argv, int printCommandLine);
int C_ParseMainArguments(int argc, char** argv);

#endif
