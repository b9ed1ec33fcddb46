#ifndef ZK_FACTORY_HOOKS_H
#define ZK_FACTORY_HOOKS_H

// Factory and enumeration hooks: how the kernel creates objects of classes it
// does not know (entities named by an entity specification or an input file,
// processes named by a directive, data files opened by reading processes) and
// how the parsers turn enumeration words into integers.
//
// Each hook is a global function pointer that the model program sets through
// its setter; a setter stores the function and nothing else, and setting a
// hook again replaces it. All hooks are null when the library is loaded, and
// the kernel's defaults (Z_NewEntityFromString ...) are never installed by
// themselves: the model program's factories call them for the names that are
// not its own. An object that a factory returns belongs to its caller.
//
// The kernel never calls a hook through its pointer directly but through the
// zk_hooks functions below: an unset hook answers what the kernel's default
// would (null, or -9; null for the entity-by-symbol hook, which has no
// default), and the caller then takes its own path for a null answer (an
// attempt skipped, a pair not added, a file class reported unknown).
//
// The hooks take texts as char*, the type of the model program's factories;
// the defaults come in that form, so that a model program may install them,
// and in a const char* form for calls with constant texts.

class DescValueSpec;
class Entity;
class EntitySpec;
class Event;
class Process;
class SerialDataFile;

// --- the hooks (null at load) --------------------------------------------------
extern Entity* (*pApp_NewEntityFromString)(char* className);
extern Entity* (*pApp_NewEntityFromId)(int classSymbol);
extern Process* (*pApp_NewProcessFromString)(char* className);
extern Event* (*pApp_NewEventFromString)(char* className);
extern EntitySpec* (*pApp_NewEntitySpecFromString)(char* className);
extern DescValueSpec* (*pApp_NewDescValueSpecFromString)(char* className);
extern SerialDataFile* (*pApp_NewSerialDataFileFromString)(char* className);
extern SerialDataFile* (*pApp_NewSerialDataFileFromId)(int fileClassSymbol);
extern int (*pApp_SerialDataFileIdFromString)(char* fileClassName);
extern int (*EnumToInt)(char* word);

// --- setters -------------------------------------------------------------------
void Assign_App_NewEntityFromStringFunction(Entity* (*f)(char*));
void Assign_App_NewEntityFromIdFunction(Entity* (*f)(int));
void Assign_App_NewProcessFromStringFunction(Process* (*f)(char*));
void Assign_App_NewEventFromStringFunction(Event* (*f)(char*));
void Assign_App_NewEntitySpecFromStringFunction(EntitySpec* (*f)(char*));
void Assign_App_NewDescValueSpecFromStringFunction(DescValueSpec* (*f)(char*));
void Assign_App_NewSerialDataFileFromStringFunction(SerialDataFile* (*f)(char*));
void Assign_App_NewSerialDataFileFromIdFunction(SerialDataFile* (*f)(int));
void Assign_App_SerialDataFileIdFromStringFunction(int (*f)(char*));
void AssignEnumToInt(int (*f)(char*));

// --- the kernel's defaults -------------------------------------------------------
// They know only the kernel's own names: every factory answers null but the
// event factory, which makes an Event of class name "event" for the name
// "event" exactly (names compare byte for byte); the file-class conversion
// answers -9.
Entity* Z_NewEntityFromString(const char* className);
Process* Z_NewProcessFromString(const char* className);
Event* Z_NewEventFromString(const char* className);
EntitySpec* Z_NewEntitySpecFromString(const char* className);
DescValueSpec* Z_NewDescValueSpecFromString(const char* className);
SerialDataFile* Z_NewSerialDataFileFromString(const char* className);
SerialDataFile* Z_NewSerialDataFileFromId(int fileClassSymbol);
int Z_SerialDataFileIdFromString(const char* fileClassName);

// The integer value of an enumeration word: its position in the class, then
// the descriptor, method and argument name tables (the first table that holds
// it answers, at the first position there); else the values of the
// quantifiers, modes and relational operators of the specifications,
// "NFIRST" 1, "ALLENT" 2, "RETURN_INSTANCES" 1, "INSTANTIATE" 2, "NOT_IN" 0,
// "IN" 1; else -9. Words compare exactly ("in" is not "IN").
int Z_EnumToInt(const char* word);

// The char* forms, of the hooks' types.
inline Entity* Z_NewEntityFromString(char* n) { return Z_NewEntityFromString(static_cast<const char*>(n)); }
inline Process* Z_NewProcessFromString(char* n) { return Z_NewProcessFromString(static_cast<const char*>(n)); }
inline Event* Z_NewEventFromString(char* n) { return Z_NewEventFromString(static_cast<const char*>(n)); }
inline EntitySpec* Z_NewEntitySpecFromString(char* n)
{
    return Z_NewEntitySpecFromString(static_cast<const char*>(n));
}
inline DescValueSpec* Z_NewDescValueSpecFromString(char* n)
{
    return Z_NewDescValueSpecFromString(static_cast<const char*>(n));
}
inline SerialDataFile* Z_NewSerialDataFileFromString(char* n)
{
    return Z_NewSerialDataFileFromString(static_cast<const char*>(n));
}
inline int Z_SerialDataFileIdFromString(char* n) { return Z_SerialDataFileIdFromString(static_cast<const char*>(n)); }
inline int Z_EnumToInt(char* w) { return Z_EnumToInt(static_cast<const char*>(w)); }

// --- the hooks as the kernel calls them -----------------------------------------
// Each calls its hook when it is set, else answers as the kernel's default.
namespace zk_hooks {
Entity* NewEntity(const char* className);
Entity* NewEntity(int classSymbol);
Process* NewProcess(const char* className);
Event* NewEvent(const char* className);
EntitySpec* NewEntitySpec(const char* className);
DescValueSpec* NewDescValueSpec(const char* className);
SerialDataFile* NewSerialDataFile(const char* className);
SerialDataFile* NewSerialDataFile(int fileClassSymbol);
int SerialDataFileId(const char* fileClassName);
int EnumValue(const char* word);
} // namespace zk_hooks

#endif
