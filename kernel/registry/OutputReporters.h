#ifndef ZK_OUTPUT_REPORTERS_H
#define ZK_OUTPUT_REPORTERS_H

// Reporters of misuses of run parameters, data and output files, output
// specifications, the database link, the random helpers, the copy and
// deletion of entities and the instance tables. Each writes the report form
// of CoreException.h: a banner with its own name, its French lines, then
// exitOnException(Z_EXIT_FAILURE). BadSyntaxInDBOSFile is the one warning: it
// prints only while g_ZK_TraceWarnings is 1 and returns.

#include <string>

class BasicEntity;
class File;

// --- parameters (c: class name, d: descriptor name) ---
[[noreturn]] void InexistantTypedParameter(const char* c, const char* d, const char* type, const char* op);
[[noreturn]] void InexistantParameter(const char* c, const char* d);
[[noreturn]] void BadDateParameterValue(const char* c, const char* d);

// --- data files ---
[[noreturn]] void UnknownFileClassSymbol(const char* kind, int k);
[[noreturn]] void UnknownClassSymbol(const char* kind, int k);
[[noreturn]] void BadFileOpenMode(File* f, int m);
[[noreturn]] void BadFieldValueType(File* f, int i);
[[noreturn]] void BadFileName(File* f, const char* n);
[[noreturn]] void BadFileType(File* f, int t);
[[noreturn]] void BadSearchByFileId(int k);
[[noreturn]] void BadFileRead(File* f);
[[noreturn]] void BadReadFile(File* f);
[[noreturn]] void VoidRecordInFactualDataFile(const char* n);
[[noreturn]] void UnspecifiedPath(int k);
[[noreturn]] void UnspecifiedInPath(const char* n);
[[noreturn]] void UnexpectedEndInclude(const char* n);

// --- output specifications and the database ---
[[noreturn]] void OverSpecificationOnParentClass(const char* c, const char* p);
[[noreturn]] void BadSyntaxInOSFile(const char* a, const char* b);
void BadSyntaxInDBOSFile(); // warning
[[noreturn]] void ConnexionFailedToDataBase(std::string db, std::string user);
// n outputs of the run (files, database writers) lost their results; each
// said why on standard error when it failed.
[[noreturn]] void ResultsNotDelivered(int n);

// --- other conditions ---
[[noreturn]] void InexistantInstance(const char* op);
[[noreturn]] void StrangeEntity(const char* op, BasicEntity* x);
[[noreturn]] void NonPositiveStandardDeviation(const char* op, double s);
[[noreturn]] void Obsolescence(const char* what, const char* since);

#endif
