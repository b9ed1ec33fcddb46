#ifndef ZK_KERNEL_UTILITIES_H
#define ZK_KERNEL_UTILITIES_H

// Small exported services of the kernel: the log file, text copies, the
// value table of a design of experiments, element reads by rank, decimal
// digits and the forced line of the front end.
//
// Ownership: every text and table these functions return is new and belongs
// to the caller (texts are released with free, tables with delete). The log
// file stays open for the whole process once opened.

#include <cstdio>

#include "Tableau.h"

class BasicEntity;
union UnifiedValue;

// --- log file ------------------------------------------------------------------

// The kernel's log file, null until OpenLogFile has opened it.
extern FILE* pLogFile;
// Opens "Z_logFile" in the current directory for appending (created when
// absent) into pLogFile; null when it cannot be opened, without a report.
void OpenLogFile();

// --- copies and new tables -----------------------------------------------------

// A copy of the text made with malloc; the caller frees it. A null text
// gives a new empty text.
char* my_strdup(char const* text);
char* my_strdup1(char const* text);
char* my_strdup2(char const* text);
// A new, empty table of rows of value pointers (the value table of a serial
// design of experiments); the caller owns it.
Tableau<Tableau<UnifiedValue*>*>* my_newDTableauUnifiedValue();

// --- elements by rank ------------------------------------------------------------

// The element of e at rank r, as e->GetElement(r) gives it.
BasicEntity* QZV_GetElement(BasicEntity* e, int r);
BasicEntity* QZV2_GetElement(BasicEntity* e, int r);

// --- digits ------------------------------------------------------------------------

// Writes the decimal digits of v into s, a '-' first when v is negative,
// then a NUL; returns s. s holds 12 characters at least.
char* itoc(int v, char* s);
// Writes the digits of v right-aligned in a field of n characters, padded
// with blanks on the left, then a NUL; a number wider than the field is
// written whole. Returns s, which holds max(n, digits of v) + 1 characters.
char* fillLeft(int n, int v, char* s);

// --- front end -----------------------------------------------------------------------

// Filled by the model program; ForceToStdout writes it.
extern char gGlobalString[100];
// Writes "STDOUT" and the text of gGlobalString on standard output and
// flushes it.
void ForceToStdout();
// Kept for model programs that call it between steps; does nothing.
void CheckInputFromIHM();

#endif
