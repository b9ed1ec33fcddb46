#ifndef ZK_CORE_EXCEPTION_H
#define ZK_CORE_EXCEPTION_H

// The report form shared by every reporter of the kernel.
//
// A fatal report writes, on standard output, a banner
// "\n!!!============== <Name> ==============", its French lines (each opened by
// "\n!!! ", continuations by "\n    "), then calls exitOnException, which
// writes the closing line of the build and ends the process. Fatal reports end
// with status Z_EXIT_FAILURE, so that a script launching a model program sees
// the failure. A warning writes its lines only while g_ZK_TraceWarnings is 1.
//
// All output goes through C stdio so that printf-style pieces and plain pieces
// keep their program order.

// Exit status of every fatal report.
const int Z_EXIT_FAILURE = 1;

// 0 at load; "-Warn" sets it to 1. Warnings print only when it equals 1.
extern int g_ZK_TraceWarnings;

// Writes the closing line of a fatal report ("ERROR " and a flushed newline in
// libzk_ui, "\n!!!============================\n" in libzk) and ends the
// process with the given status.
[[noreturn]] void exitOnException(int status);

// Writes "\n!!!============== " name " ==============".
void ReportBanner(const char* name);

// Writes a pointer the way the standard output stream writes an untyped
// pointer: "0x..." in hexadecimal, "0" for null.
void ReportAddress(const void* p);

// Writes a class symbol the way reports name it: its text in ClassIdToCharTab
// when the symbol lies in that table, the number otherwise.
void ReportClassSymbol(int k);
// Whether a class symbol lies in ClassIdToCharTab (a report then names it).
bool IsNamedClassSymbol(int k);

// --- reporters about classes and the registry ------------------------------
// Fatal unless marked as a warning: each writes its banner and French lines
// and ends the process through exitOnException(Z_EXIT_FAILURE). A warning
// writes its lines only while g_ZK_TraceWarnings is 1 and returns.

class BasicEntity;
template <class T>
class Tableau;

[[noreturn]] void UnknownEntityClass(int k, const char* op);
[[noreturn]] void UnknownEntityClass(int k, const char* op, BasicEntity const* e);
[[noreturn]] void BadEntityClassSpecification(const char* op);
[[noreturn]] void BadEntityClassSpecification(const char* op, BasicEntity const* e);
[[noreturn]] void UnfoundEntityBasedOnInstanceName(const char* op, const char* name);
void EmptyInstanceListForMetaClass(int k); // warning
[[noreturn]] void EmptyInstanceListForMetaClass(int k, int rank);
[[noreturn]] void SimulationNotYetCreated();
[[noreturn]] void UnknownClassName(const char* name, const char* kind);
[[noreturn]] void ReservedUserClassId(int k);
[[noreturn]] void UnAuthorizedMultipleInheritance(BasicEntity const* e);
[[noreturn]] void MetaClassNotYetCreated(int k, const char* op);

// --- reporters about the structure of entities -------------------------------

[[noreturn]] void ComponentCannotCoexistWithElement(BasicEntity const* e, int c);
[[noreturn]] void ElementCannotCoexistWithComponent(BasicEntity const* e, int c);
[[noreturn]] void UnAuthorizedAccessToElement(BasicEntity const* e, const char* op);
[[noreturn]] void UnAuthorizedAccessToComponent(BasicEntity const* e, const char* op);
// op is not written.
[[noreturn]] void UnAuthorizedAccessToComponent(BasicEntity const* e, const char* op, int c);
[[noreturn]] void ComponentAlreadyPlugged(BasicEntity const* e, BasicEntity const* o, BasicEntity const* c);
[[noreturn]] void ComponentPluggedElsewhere(BasicEntity const* e, BasicEntity const* o, BasicEntity const* c);
// k is not written.
[[noreturn]] void SuperEntityAlreadyEquippedWithClass(BasicEntity const* s, int k, BasicEntity const* o,
                                                      BasicEntity const* e);
[[noreturn]] void BadComponentClassId(BasicEntity const* e, int c);
[[noreturn]] void NotYetPluggedComponent(BasicEntity const* e, int c);
[[noreturn]] void BadComponentName(BasicEntity const* e, const char* n);
[[noreturn]] void DoNotHaveSuperEntity(BasicEntity const* e, int k);
[[noreturn]] void BadSubEntityClass(BasicEntity const* e, int k, BasicEntity const* x);
[[noreturn]] void BadSuperSetClass(BasicEntity const* e, int k, BasicEntity const* x);
void AddElementFailed(BasicEntity const* e, BasicEntity const* x);     // warning
void RemoveElementFailed(BasicEntity const* e, BasicEntity const* x);  // warning
void ReplaceElementFailed(BasicEntity const* e, BasicEntity const* x); // warning
void NoElement(BasicEntity const* e);                                  // warning
void NoRankedElement(BasicEntity const* e, int rank);                  // warning
void NoNamedElement(BasicEntity const* e, const char* n);              // warning
void NoClassNamedElement(BasicEntity const* e, int k);                 // warning
void NoSuperSet(BasicEntity const* e);                                 // warning
[[noreturn]] void BadEntityTypeInOrderToSort(Tableau<BasicEntity*> t);

#endif
