#ifndef ZK_CORE_TYPES_H
#define ZK_CORE_TYPES_H

// The kernel's constants, switches and id spaces.
//
// Classes, descriptors, methods and arguments are addressed by small integer
// ids. Four tables of texts indexed by id name them (position equals id, "@"
// marks a position that no id takes); error reports and class description
// files print names from them. The kernel fills them in Z_InstallMetaClasses;
// the activity layer appends its own names after the kernel's, starting from
// the recorded sizes. The tables hold constant texts that nobody frees.

#include <cfloat>
#include <cstdlib>

#include "kernel/attributes/ValueTypeId.h"
#include "platform/Tableau.h"

// --- constants ---------------------------------------------------------------

// Undefined, none or not found.
constexpr int Z_INT_UNSIGNIFICANT = -9;
// Unbounded (an end clock, a number of attempts).
constexpr int Z_INTMAX = 2147483647;
constexpr int Z_INTMIN = -2147483647;
// Minus and plus the largest float and double.
constexpr float Z_FLOATMIN = -FLT_MAX;
constexpr float Z_FLOATMAX = FLT_MAX;
constexpr double Z_DOUBLEMIN = -DBL_MAX;
constexpr double Z_DOUBLEMAX = DBL_MAX;
// The smallest normal float and double.
constexpr float Z_float_EPS = FLT_MIN;
constexpr double Z_double_EPS = DBL_MIN;

// --- switches (0 at load) ----------------------------------------------------
// g_ZK_TraceWarnings ("-Warn") is declared in CoreException.h.

// "-M": construction, copy and destruction traces.
extern int g_ZK_TraceNewDelMode;
// "-MR": the memory report at the end of the run.
extern int g_ZK_MemoryReportMode;

// Counters and trace switches of the container templates, exported for a
// model program that wants to count its tables; the kernel never reads or
// changes them.
extern int gNbConstTableau;
extern int gNbDestTableau;
extern int gTraceTableauMode;
extern int gNbConstListe;
extern int gNbDestListe;
extern int gTraceListeMode;
extern int gNbConstCell;
extern int gNbDestCell;

// --- reserved ids --------------------------------------------------------------
// Values that each layer reserves (0 at load; Z_InstallMetaClasses sets the
// kernel's, the activity layer raises them to its own). The model program
// numbers its own classes, descriptors, methods, arguments, processes, events
// and files above them.
extern int g_ZK_ReservedUserClassId;
extern int g_ZK_ReservedUserDescriptorId;
extern int g_ZK_ReservedUserMethodId;
extern int g_ZK_ReservedUserArgumentId;
extern int g_ZK_ReservedUserProcessId;
extern int g_ZK_ReservedUserEventId;
extern int g_ZK_ReservedUserFileId;

// --- name tables -----------------------------------------------------------------
// Empty at load; each Make... function rebuilds its table and records its
// length in the matching size global (7, 18, 61 and 50 for the kernel).
extern Tableau<const char*> ClassIdToCharTab;
extern Tableau<const char*> DescIdToCharTab;
extern Tableau<const char*> MethodIdToCharTab;
extern Tableau<const char*> ArgumentIdToCharTab;
extern int gClassIdToCharTabSize;
extern int gDescIdToCharTabSize;
extern int gMethodIdToCharTabSize;
extern int gArgumentIdToCharTabSize;

void MakeClassIdToCharTab();
void MakeDescIdToCharTab();
void MakeMethodIdToCharTab();
void MakeArgumentIdToCharTab();

// The text at position id of the matching table. An id outside the table is
// reported by TabIndexOutOfRange with the function's own name and ends the run.
const char* ClassIdToString(int id);
const char* DescIdToString(int id);
const char* MethodIdToString(int id);
const char* ArgumentIdToString(int id);

// Week-day and month abbreviations, exported for the model program (the
// libraries do not read them). Index 0 is Sunday, respectively January.
extern Tableau<const char*> ShortWeekDayNameToCharTab;  // "DIM", "LUN" ...
extern Tableau<const char*> ShortWeekDayNameToCharTab2; // "SUN", "MON" ...
extern Tableau<const char*> ShortMonthNameToCharTab;    // "JAN", "FEV" ...
extern Tableau<const char*> ShortMonthNameToCharTab2;   // "JAN", "FEB" ...
void Z_MakeShortWeekDayNameToCharTab();
void Z_MakeShortWeekDayNameToCharTab2();
void Z_MakeShortMonthNameToCharTab();
void Z_MakeShortMonthNameToCharTab2();

// --- names of codes ------------------------------------------------------------

// "VOID", "BOOLEAN", "INT" ... "P_DESCRIPTOR"; any other code gives
// "UNSPECIFIED_VALUETYPE".
const char* ValueTypeToChar(ValueTypeId type);
// 1 "CONSTANT", 2 "VARIABLE"; any other code gives "UNSPECIFIED_SUBCLASS".
const char* DescriptorSubclassToChar(int subclass);
// The owner kind of a method, 0 "ZK_BASIC_ENTITY" to 6 "ZK_PROCESS" (the
// first seven class names); any other code gives "UNSPECIFIED_OBJECTCLASS".
const char* ObjectClassToChar(int objectClass);

// --- texts and addresses -------------------------------------------------------

// A copy of text made with malloc ("" for a null text). The caller owns it
// and frees it with free.
char* CopyText(const char* text);
// Gives back a text kept in a block of the kernel's pool (platform/Pool.h),
// such as an entity's name too long to stay inside it; never free (the
// sanitized build's blocks are the heap's, so a text never released is
// reported as a leak).
void ReleasePooledText(char* text);
// Owned text fields that are usually "" (a method's comment, an event's
// next-event class name, a numeric descriptor's unit) point to one shared
// empty text instead of an allocation each: CopyOwnedText answers that text
// for "" or null and a malloc'd copy otherwise, and FreeOwnedText frees any
// text but that one. Both are inline, so that a copy or a deletion at every
// step of a run pays no call for the usual "".
namespace zk_owned_text {
// The shared empty text (never written).
extern char gEmpty[1];
} // namespace zk_owned_text
inline char* CopyOwnedText(const char* text)
{
    return text == nullptr || text[0] == '\0' ? zk_owned_text::gEmpty : CopyText(text);
}
inline void FreeOwnedText(char* text)
{
    if (text != zk_owned_text::gEmpty)
        std::free(text);
}
// An address as the traces write it under a %x format: its low 32 bits.
unsigned Low32(const void* p);

// --- installation --------------------------------------------------------------

// The kernel's part of class installation, called first by the model
// program's installation routine: empties (without deleting their items) the
// instance tables of value monitors, entity specifications, output files and
// structure monitors; rebuilds the four name tables, the French week-day
// table and both month tables; empties the registry (without deleting the
// metaclasses it held); creates the kernel classes 0 "basicEntity",
// 1 "descriptedEntity" (parent 0) and 2 "entity" (parent 1), which count their
// instances but keep no instance table; sets the kernel's reserved ids.
void Z_InstallMetaClasses();

#endif
