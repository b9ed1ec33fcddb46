/*
 * Routes the kernel's requests for objects and enumeration values either to functions set by the
 * model program or to built-in fallbacks. The shared state is a set of global function pointers,
 * written by the setters and read afresh at each zk_hooks call, so a new setting counts from the
 * next request. A request whose hook is set goes to that hook alone: a null or -9 it returns is
 * passed back as it stands, and the fallback is not tried after it. A hook that still wants the
 * kernel's answers must therefore call the Z_ functions itself.
 */
#include "kernel/registry/FactoryHooks.h"

#include <cstring>

#include "kernel/engine/Event.h"
#include "kernel/registry/CoreTypes.h"

// These null values are constant initializers, in place before the constructor of any global
// object runs, so a hook set from such a constructor is not reset to null afterwards.
Entity* (*pApp_NewEntityFromString)(char*) = nullptr;
Entity* (*pApp_NewEntityFromId)(int) = nullptr;
Process* (*pApp_NewProcessFromString)(char*) = nullptr;
Event* (*pApp_NewEventFromString)(char*) = nullptr;
EntitySpec* (*pApp_NewEntitySpecFromString)(char*) = nullptr;
DescValueSpec* (*pApp_NewDescValueSpecFromString)(char*) = nullptr;
SerialDataFile* (*pApp_NewSerialDataFileFromString)(char*) = nullptr;
SerialDataFile* (*pApp_NewSerialDataFileFromId)(int) = nullptr;
int (*pApp_SerialDataFileIdFromString)(char*) = nullptr;
int (*EnumToInt)(char*) = nullptr;

// --- setters ---------------------------------------------------------------------

void Assign_App_NewEntityFromStringFunction(Entity* (*f)(char*)) { pApp_NewEntityFromString = f; }
void Assign_App_NewEntityFromIdFunction(Entity* (*f)(int)) { pApp_NewEntityFromId = f; }
// Passing null here, as to the other setters, unsets the hook, and the matching zk_hooks function
// goes back to its answer for an unset hook.
void Assign_App_NewProcessFromStringFunction(Process* (*f)(char*)) { pApp_NewProcessFromString = f; }
void Assign_App_NewEventFromStringFunction(Event* (*f)(char*)) { pApp_NewEventFromString = f; }
void Assign_App_NewEntitySpecFromStringFunction(EntitySpec* (*f)(char*)) { pApp_NewEntitySpecFromString = f; }
void Assign_App_NewDescValueSpecFromStringFunction(DescValueSpec* (*f)(char*))
{
    pApp_NewDescValueSpecFromString = f;
}
void Assign_App_NewSerialDataFileFromStringFunction(SerialDataFile* (*f)(char*))
{
    pApp_NewSerialDataFileFromString = f;
}
void Assign_App_NewSerialDataFileFromIdFunction(SerialDataFile* (*f)(int)) { pApp_NewSerialDataFileFromId = f; }
void Assign_App_SerialDataFileIdFromStringFunction(int (*f)(char*)) { pApp_SerialDataFileIdFromString = f; }
void AssignEnumToInt(int (*f)(char*)) { EnumToInt = f; }

// --- the kernel's defaults -----------------------------------------------------------

Entity* Z_NewEntityFromString(const char*) { return nullptr; }
Process* Z_NewProcessFromString(const char*) { return nullptr; }

Event* Z_NewEventFromString(const char* className)
{
    // The null test must stay first, since strcmp may not be given a null pointer.
    if (className != nullptr && std::strcmp(className, "event") == 0)
        return new Event("event");
    return nullptr;
}

EntitySpec* Z_NewEntitySpecFromString(const char*) { return nullptr; }
DescValueSpec* Z_NewDescValueSpecFromString(const char*) { return nullptr; }
SerialDataFile* Z_NewSerialDataFileFromString(const char*) { return nullptr; }
SerialDataFile* Z_NewSerialDataFileFromId(int) { return nullptr; }
int Z_SerialDataFileIdFromString(const char*) { return Z_INT_UNSIGNIFICANT; }

namespace {

// The words that name the quantifiers and modes of entity specifications and
// the relational operators of value specifications, in the order they are
// compared.
struct EnumWord {
    const char* word;
    int value;
};
// Values differ only within a pair: "NFIRST", "RETURN_INSTANCES" and "IN" all give 1, so a value
// cannot be turned back into its word without knowing which pair it came from.
const EnumWord kSpecificationWords[] = {
    {"NFIRST", 1}, {"ALLENT", 2}, {"RETURN_INSTANCES", 1}, {"INSTANTIATE", 2}, {"NOT_IN", 0}, {"IN", 1},
};

} // namespace

int Z_EnumToInt(const char* word)
{
    if (word == nullptr)
        return Z_INT_UNSIGNIFICANT;
    // The order of the tables is part of the result: a word at position 3 of the descriptor table
    // and 0 of the method table gives 3.
    const Tableau<const char*>* tables[] = {&ClassIdToCharTab, &DescIdToCharTab, &MethodIdToCharTab,
                                            &ArgumentIdToCharTab};
    for (const Tableau<const char*>* t : tables) {
        int position = t->position(word);
        if (position >= 0)
            return position;
    }
    // Reached only by words absent from the four tables. A class named "IN" at position 12 would
    // thus hide the operator, and the answer would be 12 instead of 1.
    for (const EnumWord& w : kSpecificationWords)
        if (std::strcmp(word, w.word) == 0)
            return w.value;
    return Z_INT_UNSIGNIFICANT;
}

// --- the hooks as the kernel calls them -------------------------------------------------

namespace zk_hooks {

namespace {
// Removes const only to fit the hooks' char* parameter. The text may be a constant one, so a hook
// must read it and not write into it.
char* Text(const char* s) { return const_cast<char*>(s); }
} // namespace

Entity* NewEntity(const char* className)
{
    return pApp_NewEntityFromString ? pApp_NewEntityFromString(Text(className)) : Z_NewEntityFromString(className);
}

Entity* NewEntity(int classSymbol)
{
    return pApp_NewEntityFromId ? pApp_NewEntityFromId(classSymbol) : nullptr;
}

Process* NewProcess(const char* className)
{
    return pApp_NewProcessFromString ? pApp_NewProcessFromString(Text(className))
                                     : Z_NewProcessFromString(className);
}

Event* NewEvent(const char* className)
{
    return pApp_NewEventFromString ? pApp_NewEventFromString(Text(className)) : Z_NewEventFromString(className);
}

EntitySpec* NewEntitySpec(const char* className)
{
    return pApp_NewEntitySpecFromString ? pApp_NewEntitySpecFromString(Text(className))
                                        : Z_NewEntitySpecFromString(className);
}

DescValueSpec* NewDescValueSpec(const char* className)
{
    return pApp_NewDescValueSpecFromString ? pApp_NewDescValueSpecFromString(Text(className))
                                           : Z_NewDescValueSpecFromString(className);
}

SerialDataFile* NewSerialDataFile(const char* className)
{
    return pApp_NewSerialDataFileFromString ? pApp_NewSerialDataFileFromString(Text(className))
                                            : Z_NewSerialDataFileFromString(className);
}

SerialDataFile* NewSerialDataFile(int fileClassSymbol)
{
    return pApp_NewSerialDataFileFromId ? pApp_NewSerialDataFileFromId(fileClassSymbol)
                                        : Z_NewSerialDataFileFromId(fileClassSymbol);
}

int SerialDataFileId(const char* fileClassName)
{
    return pApp_SerialDataFileIdFromString ? pApp_SerialDataFileIdFromString(Text(fileClassName))
                                           : Z_SerialDataFileIdFromString(fileClassName);
}

int EnumValue(const char* word)
{
    // A set hook replaces the whole lookup, name tables included, not just the specification
    // words.
    return EnumToInt ? EnumToInt(Text(word)) : Z_EnumToInt(word);
}

} // namespace zk_hooks
