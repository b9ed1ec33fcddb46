#include "kernel/registry/EntityLookup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"

int GetPosition(Tableau<char*> const& t, const char* text)
{
    for (int i = 0; i < t.size(); ++i) {
        const char* item = t[i];
        if (item == nullptr || text == nullptr) {
            if (item == text)
                return i;
        } else if (std::strcmp(item, text) == 0) {
            return i;
        }
    }
    return -9;
}

int GetPosition(Tableau<int> const& t, int x)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == x)
            return i;
    return -9;
}

int GetPosition(Tableau<BasicEntity*> const& t, const char* name)
{
    if (name == nullptr)
        return -9;
    for (int i = 0; i < t.size(); ++i)
        if (t[i] != nullptr && std::strcmp(t[i]->InstanceName(), name) == 0)
            return i;
    return -9;
}

int GetPositionAncestor(Tableau<int> const& t, int k)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == k || IsAncestorOf(t[i], k))
            return i;
    return -9;
}

// --- entities of a class ---------------------------------------------------------

namespace {

bool SameName(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The first instance of class mc, in table order, named n; null when none.
BasicEntity* FirstNamedInstance(MetaClass* mc, const char* n)
{
    const Tableau<BasicEntity*>& instances = mc->Instances();
    for (int i = 0; i < instances.size(); ++i)
        if (SameName(instances[i]->InstanceName(), n))
            return instances[i];
    return nullptr;
}

bool IsFree(const BasicEntity* e)
{
    return e->GetBasicSuperEntity() == nullptr && e->GetNumberOfSuperSets() == 0;
}

// Reads the int value of descriptor d of an entity: its constant or its
// variable.
int ConstantOf(DescriptedEntity* e, int d) { return e->GetIntConstValue(d); }
int VariableOf(DescriptedEntity* e, int d) { return e->GetIntVarValue(d); }

// The first entity with descriptors of class k whose value of d, read with
// valueOf, is v. Basic entities in the table bear no descriptor and are
// passed over.
DescriptedEntity* FirstOnIntValue(int k, int d, int v, int (*valueOf)(DescriptedEntity*, int))
{
    Tableau<BasicEntity*>* instances = GetEntityList(k);
    if (instances == nullptr)
        return nullptr;
    for (int i = 0; i < instances->size(); ++i) {
        BasicEntity* e = (*instances)[i];
        if (e->EntityType() == 0)
            continue;
        auto* de = static_cast<DescriptedEntity*>(e);
        if (valueOf(de, d) == v)
            return de;
    }
    return nullptr;
}

} // namespace

Tableau<BasicEntity*>* GetEntityList(int k)
{
    if (k < 0)
        BadEntityClassSpecification("GetEntityList");
    MetaClass* mc = GetMetaClass(k);
    return mc != nullptr ? &mc->InstanceTab() : nullptr;
}

int GetNumberOfEntities(int k)
{
    MetaClass* mc = GetMetaClass(k);
    return mc != nullptr ? mc->InstanceNumber() : Z_INT_UNSIGNIFICANT;
}

int GetEntityCreations(int k)
{
    MetaClass* mc = nullptr;
    try {
        mc = gMetaClassTab[k];
    } catch (int code) {
        TabIndexOutOfRange(code, " GetEntityCreations", gMetaClassTab, k, true);
    }
    return mc != nullptr ? mc->InstanceCreation() : Z_INT_UNSIGNIFICANT;
}

int GetEntityDeletions(int k)
{
    MetaClass* mc = nullptr;
    try {
        mc = gMetaClassTab[k];
    } catch (int code) {
        TabIndexOutOfRange(code, " GetEntityDeletions", gMetaClassTab, k, true);
    }
    return mc != nullptr ? mc->InstanceDeletion() : Z_INT_UNSIGNIFICANT;
}

BasicEntity* GetFirstBasicEntity(int k)
{
    MetaClass* mc = GetMetaClass(k);
    if (mc == nullptr)
        UnknownEntityClass(k, "GetFirstBasicEntity");
    if (mc->Instances().empty()) {
        EmptyInstanceListForMetaClass(k);
        return nullptr;
    }
    return mc->Instances()[0];
}

DescriptedEntity* GetFirstDescriptedEntity(int k)
{
    return static_cast<DescriptedEntity*>(GetFirstBasicEntity(k));
}

Entity* GetFirstEntity(int k)
{
    return static_cast<Entity*>(GetFirstBasicEntity(k));
}

DescriptedEntity* GetFirstEntityOnDescIntConstValue(int k, int d, int v)
{
    return FirstOnIntValue(k, d, v, ConstantOf);
}

DescriptedEntity* GetFirstEntityOnDescIntVarValue(int k, int d, int v)
{
    return FirstOnIntValue(k, d, v, VariableOf);
}

DescriptedEntity* GetFirstEntityOnDescIntValue(int k, int d, int v)
{
    Tableau<BasicEntity*>* instances = GetEntityList(k);
    if (instances == nullptr || instances->empty())
        return nullptr;
    BasicEntity* first = (*instances)[0];
    // The report reads only the name and class of the entity, which a basic
    // entity (bearing no descriptor at all) has too.
    auto* de = static_cast<DescriptedEntity*>(first);
    if (first->EntityType() == 0)
        InexistantDescriptor(de, d, "");
    if (de->GetConstantDescriptorPosition(d) >= 0)
        return FirstOnIntValue(k, d, v, ConstantOf);
    if (de->GetVariableDescriptorPosition(d) >= 0)
        return FirstOnIntValue(k, d, v, VariableOf);
    InexistantDescriptor(de, d, "");
}

Tableau<BasicEntity*>* GetFreeEntityList(int k)
{
    if (k < 0)
        BadEntityClassSpecification("GetFreeEntityList");
    MetaClass* mc = GetMetaClass(k);
    if (mc == nullptr)
        return nullptr;
    auto* free = new Tableau<BasicEntity*>();
    const Tableau<BasicEntity*>& instances = mc->Instances();
    for (int i = 0; i < instances.size(); ++i)
        if (IsFree(instances[i]))
            free->push_back(instances[i]);
    return free;
}

Tableau<BasicEntity*>* GetFreeEntityList()
{
    auto* free = new Tableau<BasicEntity*>();
    // An entity is listed by its class and by each ancestor class: it is
    // taken where first met.
    std::unordered_set<const BasicEntity*> taken;
    for (int k = 0; k < gMetaClassTab.size(); ++k) {
        MetaClass* mc = gMetaClassTab[k];
        if (mc == nullptr)
            continue;
        const Tableau<BasicEntity*>& instances = mc->Instances();
        for (int i = 0; i < instances.size(); ++i)
            if (IsFree(instances[i]) && taken.insert(instances[i]).second)
                free->push_back(instances[i]);
    }
    return free;
}

int GetNumberOfFreeEntities(int k)
{
    MetaClass* mc = GetMetaClass(k);
    if (mc == nullptr)
        return Z_INT_UNSIGNIFICANT;
    int n = 0;
    const Tableau<BasicEntity*>& instances = mc->Instances();
    for (int i = 0; i < instances.size(); ++i)
        n += IsFree(instances[i]) ? 1 : 0;
    return n;
}

// --- entities by name ------------------------------------------------------------

BasicEntity* GetNamedEntity(const char* n)
{
    // The kernel's classes 0 to 2 keep no table. The match in the highest
    // class wins, so the classes are searched from the top and the first
    // match ends the search.
    for (int k = gMetaClassTab.size() - 1; k >= 3; --k) {
        MetaClass* mc = gMetaClassTab[k];
        if (mc == nullptr)
            continue;
        BasicEntity* e = FirstNamedInstance(mc, n);
        if (e != nullptr)
            return e;
    }
    return nullptr;
}

BasicEntity* GetNamedEntity(const char* c, const char* n)
{
    if (c == nullptr || c[0] == '\0')
        return GetNamedEntity(n);
    int k = GetClassSymbol(c);
    if (k < 0)
        BadEntityClassSpecification((std::string("GetNamedEntity(") + c + ")").c_str());
    MetaClass* mc = GetMetaClass(k);
    if (mc == nullptr)
        UnknownEntityClass(k, (std::string("GetNamedEntity(") + (n ? n : "") + ")").c_str());
    return FirstNamedInstance(mc, n);
}

BasicEntity* GetNamedEntity(int k, const char* n)
{
    std::string op = std::string("GetNamedEntity(") + (n ? n : "") + ")";
    if (k < 0)
        BadEntityClassSpecification(op.c_str());
    MetaClass* mc = GetMetaClass(k);
    if (mc == nullptr)
        UnknownEntityClass(k, op.c_str());
    return FirstNamedInstance(mc, n);
}

// --- selection and comparison of entities ---------------------------------------------

namespace {

bool IsItselfMode(const char* mode)
{
    return mode != nullptr && std::strcmp(mode, "itself") == 0;
}

} // namespace

BasicEntity* SelectBasicEntity(Tableau<BasicEntity*> const& t, int k, const char* mode)
{
    if (t.empty())
        return nullptr;
    Tableau<int> classes(t.size());
    for (int i = 0; i < t.size(); ++i)
        classes.push_back(t[i]->ClassSymbol());
    int i = IsItselfMode(mode) ? GetPosition(classes, k) : GetPositionAncestor(classes, k);
    return i >= 0 ? t[i] : nullptr;
}

Tableau<BasicEntity*>* SelectBasicEntities(Tableau<BasicEntity*> const& t, int k, const char* mode)
{
    auto* selected = new Tableau<BasicEntity*>();
    bool itself = IsItselfMode(mode);
    for (int i = 0; i < t.size(); ++i)
        if (itself ? t[i]->ClassSymbol() == k : t[i]->IsInstanceOf(k) != 0)
            selected->push_back(t[i]);
    return selected;
}

BasicEntity* CommonElementInSeveralEntities(Tableau<BasicEntity*>* t)
{
    if (t == nullptr)
        return nullptr;
    // The elements collected from the entities seen so far.
    std::unordered_set<const BasicEntity*> collected;
    for (int i = 0; i < t->size(); ++i) {
        Tableau<BasicEntity*> tree;
        (*t)[i]->GetDepthElementTab(0, tree);
        BasicEntity* candidate = nullptr;
        for (int j = 0; j < tree.size(); ++j)
            if (collected.count(tree[j]) != 0)
                candidate = tree[j];
        if (candidate != nullptr)
            return candidate;
        for (int j = 0; j < tree.size(); ++j)
            collected.insert(tree[j]);
    }
    return nullptr;
}

void DisplayEntities(int k)
{
    Tableau<BasicEntity*>* instances = GetEntityList(k);
    // For a symbol naming no class, GetClassName reports it.
    const char* name = GetClassName(k);
    if (instances == nullptr)
        return;
    std::printf("\n%d instances de la classe %s : ", instances->size(), name);
    for (int i = 0; i < instances->size(); ++i) {
        ReportAddress((*instances)[i]);
        std::fputs(" ", stdout);
    }
}

// --- processes and events by name ---------------------------------------------------

namespace {

const char* InstanceNameOf(const Process* p) { return p->InstanceName(); }
const char* ClassNameOf(const Process* p) { return p->ClassName(); }
const char* InstanceNameOf(const Event* e) { return e->InstanceName(); }
const char* ClassNameOf(const Event* e) { return e->ClassName(); }

// The first registered process whose name, read with nameOf, is n.
Process* FirstProcessNamed(const char* n, const char* (*nameOf)(const Process*))
{
    for (int i = 0; i < Process::mInstanceNumber; ++i) {
        Process* p = Process::GetInstance(i);
        if (p != nullptr && SameName(nameOf(p), n))
            return p;
    }
    return nullptr;
}

// The event being applied, else the first of the agenda, whose name, read
// with nameOf, is n. The agenda's cursor stays where the walk ended.
Event* FirstEventNamed(const char* n, const char* (*nameOf)(const Event*))
{
    Simulation* sim = pCurrentSim;
    if (sim == nullptr)
        return nullptr;
    Event* popped = sim->CurrentlyPoppedEvent();
    if (popped != nullptr && SameName(nameOf(popped), n))
        return popped;
    for (sim->GoHeadInAgenda(); sim->IsCurrentInAgenda(); sim->GoNextInAgenda()) {
        Event* e = sim->GetCurrentInAgenda();
        if (SameName(nameOf(e), n))
            return e;
    }
    return nullptr;
}

} // namespace

Process* GetNamedProcess(const char* n)
{
    return FirstProcessNamed(n, InstanceNameOf);
}

Process* GetClassNamedProcess(const char* n)
{
    return FirstProcessNamed(n, ClassNameOf);
}

Event* GetNamedEvent(const char* n)
{
    return FirstEventNamed(n, InstanceNameOf);
}

Event* GetClassNamedEvent(const char* n)
{
    return FirstEventNamed(n, ClassNameOf);
}

Tableau<Event*>* GetClassNamedEventTab(const char* n)
{
    auto* events = new Tableau<Event*>(5);
    if (pCurrentSim == nullptr)
        return events;
    Liste<Event*> agenda = pCurrentSim->AgendaEvents();
    for (agenda.go_head(); agenda.is_current_in(); agenda.go_next())
        if (SameName(agenda.current()->ClassName(), n))
            events->push_back(agenda.current());
    return events;
}

// --- entity specifications, data files and methods -------------------------------------

EntitySpec* GetNamedEntitySpec(const char* n)
{
    for (int i = 0; i < EntitySpec::mInstanceNumber; ++i) {
        EntitySpec* s = EntitySpec::GetInstance(i);
        if (SameName(s->ClassName(), n))
            return s;
    }
    return nullptr;
}

EntitySpec* GetFirstEntitySpec(int k)
{
    for (int i = 0; i < EntitySpec::mInstanceNumber; ++i) {
        EntitySpec* s = EntitySpec::GetInstance(i);
        if (s->GetReferenceClassId() == k)
            return s;
    }
    return nullptr;
}

File* GetClassNamedSDF(int k)
{
    return File::GetFile(k);
}

File* GetClassNamedSDF(const char* n)
{
    // The application's conversion, as the int form's caller would have
    // made it; a name it does not know gives no symbol and no file. Not the
    // kernel's default conversion, which answers -9 for every name, nor the
    // output-file registry, whose files all have the symbol -2: either would
    // leave this lookup without a file to find. Data files are searched where
    // they are registered, with the symbol the application gives their name.
    int k = zk_hooks::SerialDataFileId(n);
    if (k < 0)
        return nullptr;
    for (int i = 0; i < File::mpInstanceTab.size(); ++i)
        if (File::mpInstanceTab[i]->ClassSymbol() == k)
            return File::mpInstanceTab[i];
    return nullptr;
}

File* GetPathNamedSDF(const char* p)
{
    for (int i = 0; i < File::mpInstanceTab.size(); ++i)
        if (SameName(File::mpInstanceTab[i]->GetFullName(), p))
            return File::mpInstanceTab[i];
    return nullptr;
}

namespace {

[[noreturn]] void UnfoundMethodOwner(const char* n, const char* m)
{
    std::string op = std::string("GetNamedMethod(") + (m != nullptr ? m : "") + ")";
    // The run ends: the text is not freed.
    UnfoundEntityBasedOnInstanceName(CopyText(op.c_str()), n);
}

} // namespace

Method* GetNamedMethod(ObjectClassId kind, const char* n, const char* m)
{
    switch (kind) {
    case ZK_EVENT: {
        Event* e = GetNamedEvent(n);
        if (e == nullptr)
            UnfoundMethodOwner(n, m);
        return e->GetMethod(m);
    }
    case ZK_PROCESS: {
        Process* p = GetNamedProcess(n);
        if (p == nullptr)
            UnfoundMethodOwner(n, m);
        return p->GetMethod(m);
    }
    case ZK_ENTITY: {
        BasicEntity* e = GetNamedEntity(n);
        if (e == nullptr)
            UnfoundMethodOwner(n, m);
        if (e->EntityType() != 2)
            return nullptr;
        return static_cast<Entity*>(e)->GetMethod(m);
    }
    default:
        return nullptr;
    }
}

int GetMethodSymbol(int k, const char* m)
{
    Tableau<BasicEntity*>* instances = GetEntityList(k);
    if (instances == nullptr || instances->empty())
        return Z_INT_UNSIGNIFICANT;
    BasicEntity* first = (*instances)[0];
    if (first == nullptr || first->EntityType() != 2)
        return Z_INT_UNSIGNIFICANT;
    Tableau<Method*> methods = static_cast<Entity*>(first)->MethodTab();
    for (int i = 0; i < methods.size(); ++i)
        if (SameName(methods[i]->ClassName(), m))
            return methods[i]->ClassSymbol();
    return Z_INT_UNSIGNIFICANT;
}
