#ifndef ZK_ENTITY_LOOKUP_H
#define ZK_ENTITY_LOOKUP_H

// Lookups by position, name and class: free functions that hold no state.
//
// Positions in a table: every member of the GetPosition family scans from
// index 0 and answers the index of the first item that matches, or -9
// (Z_INT_UNSIGNIFICANT) when none does; an empty table gives -9. Texts compare
// exactly (strcmp), objects by identity.

#include <type_traits>

#include "Tableau.h"

#include "kernel/engine/Method.h"

class BasicEntity;
class DescriptedEntity;
class Entity;
class EntitySpec;
class Event;
class File;
class Process;

namespace zk_lookup_detail {
// Keeps the second argument of the pointer forms out of template deduction,
// so that a table of base pointers is searched with a derived pointer.
template <class T>
struct Same {
    using type = T;
};
} // namespace zk_lookup_detail

// The first text equal to text.
int GetPosition(Tableau<char*> const& t, const char* text);
// The first int equal to x.
int GetPosition(Tableau<int> const& t, int x);
// The first entity, not null, whose instance name equals name.
int GetPosition(Tableau<BasicEntity*> const& t, const char* name);

// The first item that is the object x itself: entities, descriptors,
// processes, methods, monitors, value and entity specifications.
template <class T, class = std::enable_if_t<std::is_class_v<T>>>
int GetPosition(Tableau<T*> const& t, typename zk_lookup_detail::Same<T*>::type x)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == x)
            return i;
    return -9;
}

// The first item, not null, whose ClassSymbol() equals symbol: the class
// symbol of an entity, the descriptor id of a constant or variable
// descriptor.
template <class T, class = std::enable_if_t<std::is_class_v<T>>>
int GetPosition(Tableau<T*> const& t, int symbol)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] != nullptr && t[i]->ClassSymbol() == symbol)
            return i;
    return -9;
}

// The first class symbol that equals k or is a strict ancestor of k; each
// item is tested for both before the next, so an ancestor listed before an
// exact match wins. Component slots are found by GetPosition first and by
// this only when the exact class has no slot.
int GetPositionAncestor(Tableau<int> const& t, int k);

// --- entities of a class ---------------------------------------------------------
// Not found is -9 for counts and null for objects. Results that point into the
// system (an entity, the instance table of a class) are not the caller's;
// the new tables that GetFreeEntityList and SelectBasicEntities answer are,
// the entities in them are not.

// The instance table of class k itself, not a copy (empty for a class that
// keeps none); null when k is beyond the registry or its slot is empty. A
// negative k reports BadEntityClassSpecification.
Tableau<BasicEntity*>* GetEntityList(int k);
// The number of instances of class k in its table; -9 when k names no class.
int GetNumberOfEntities(int k);
// The creation, respectively deletion, count of class k; -9 for an empty
// slot; a k outside the registry reports TabIndexOutOfRange.
int GetEntityCreations(int k);
int GetEntityDeletions(int k);
// The first instance of class k; a class with an empty table warns
// EmptyInstanceListForMetaClass and gives null; a k naming no class reports
// UnknownEntityClass.
BasicEntity* GetFirstBasicEntity(int k);
DescriptedEntity* GetFirstDescriptedEntity(int k);
Entity* GetFirstEntity(int k);
// The first entity of class k, in table order, whose int constant,
// respectively variable, value of descriptor d is v; null when none or when
// k names no class (a negative k is reported by GetEntityList). Basic
// entities, which bear no descriptor, are passed over.
DescriptedEntity* GetFirstEntityOnDescIntConstValue(int k, int d, int v);
DescriptedEntity* GetFirstEntityOnDescIntVarValue(int k, int d, int v);
// The same, reading constants when the first entity of the class has a
// constant d, variables otherwise; InexistantDescriptor when it has neither.
DescriptedEntity* GetFirstEntityOnDescIntValue(int k, int d, int v);
// A new table of the free instances of class k (no super entity, in no set),
// in table order; null when k is beyond the registry or its slot is empty; a
// negative k reports BadEntityClassSpecification.
Tableau<BasicEntity*>* GetFreeEntityList(int k);
// A new table of the free entities of every class, classes in increasing
// symbol, each entity once.
Tableau<BasicEntity*>* GetFreeEntityList();
// The number of free instances of class k; -9 when k names no class.
int GetNumberOfFreeEntities(int k);

// --- entities by name ------------------------------------------------------------
// Names compare exactly (strcmp).
// The entity named n in the instance tables of classes 3 and above: the match
// in the highest class symbol wins (within a class, the first in table order);
// null when none matches.
BasicEntity* GetNamedEntity(const char* n);
// The first instance named n of the class named c (an empty c: the form
// above). A class name without symbol reports BadEntityClassSpecification, a
// symbol without class UnknownEntityClass.
BasicEntity* GetNamedEntity(const char* c, const char* n);
// The first instance named n of class k; a negative k reports
// BadEntityClassSpecification, a k naming no class UnknownEntityClass.
BasicEntity* GetNamedEntity(int k, const char* n);

// --- selection and comparison of entities ---------------------------------------------
// With the mode "itself", the first entity of t of class k; with any other
// mode, the first whose class is k or a strict ancestor of k; null for none.
BasicEntity* SelectBasicEntity(Tableau<BasicEntity*> const& t, int k, const char* mode);
// A new table, in t's order, of the entities of class k (mode "itself") or of
// class k and below (any other mode).
Tableau<BasicEntity*>* SelectBasicEntities(Tableau<BasicEntity*> const& t, int k, const char* mode);
// An element shared by the element trees of two entities of t, or null: the
// first entity whose tree meets the trees of those before it gives the last
// element of its tree (in tree order) that was met before.
BasicEntity* CommonElementInSeveralEntities(Tableau<BasicEntity*>* t);
// Writes the number, class name and addresses of the instances of class k.
void DisplayEntities(int k);

// --- processes and events by name ---------------------------------------------------
// The first process of the process registry, in creation order, whose
// instance name, respectively class name, is n; null when none.
Process* GetNamedProcess(const char* n);
Process* GetClassNamedProcess(const char* n);
// The event being applied when its instance name, respectively class name,
// is n; otherwise the first such event of the current simulation's agenda,
// walked from its head with the agenda cursor, which stays where the walk
// ended (on the event found, off the agenda when none). Null when none, or
// when no simulation is current.
Event* GetNamedEvent(const char* n);
Event* GetClassNamedEvent(const char* n);
// A new table of every event on the agenda whose class name is n, in agenda
// order; the event being applied is not listed and the cursor is not moved.
Tableau<Event*>* GetClassNamedEventTab(const char* n);

// --- entity specifications, data files and methods ---------------------------------
// The first registered entity specification, in creation order, whose own
// class name is n; null when none.
EntitySpec* GetNamedEntitySpec(const char* n);
// The first registered entity specification whose reference class
// (GetReferenceClassId, which may report) is k; null when none.
EntitySpec* GetFirstEntitySpec(int k);
// The file of class symbol k (File::GetFile, which reports BadSearchByFileId
// when there is none).
File* GetClassNamedSDF(int k);
// The first file of the file registry whose class symbol is the one the
// application gives the file class name n (pApp_SerialDataFileIdFromString,
// -9 while unset); null when none, or when the name gives no symbol.
File* GetClassNamedSDF(const char* n);
// The first file of the file registry whose full name is p; null when none.
File* GetPathNamedSDF(const char* p);
// The method named m of the event (kind ZK_EVENT), process (ZK_PROCESS) or
// entity (ZK_ENTITY) of instance name n: null for another kind, or when the
// method is missing from an event or a process; an entity must be one with
// methods (null otherwise) and reports a missing method
// (InexistantMethod). UnfoundEntityBasedOnInstanceName when no event,
// process or entity bears the name n.
Method* GetNamedMethod(ObjectClassId kind, const char* n, const char* m);
// The id of the first method named m, in method-table order, of the first
// instance of class k; -9 when k names no class, its table is empty, that
// instance has no methods (not an entity with methods) or none bears the
// name. A negative k is reported by GetEntityList.
int GetMethodSymbol(int k, const char* m);

#endif
