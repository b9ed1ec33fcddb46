#ifndef ZK_TEST_BASIC_ENTITY_FIXTURE_H
#define ZK_TEST_BASIC_ENTITY_FIXTURE_H

// A small workshop for the tests of basic entities: the kernel classes, a
// few model classes above them, a current simulation, entities built as a
// model's constructor chain builds them, and a checker of the structure
// invariants.
//
// Classes (parent in parentheses), all keeping an instance table:
//   10 machine (0)    11 lathe (10)    12 drill (10)    13 miniLathe (11)
//   20 line (0)       21 workshop (0)  22 subLine (20)  30 stranger (0)

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"

namespace zk_test {

enum WorkshopClass : int {
    MACHINE = 10,
    LATHE = 11,
    DRILL = 12,
    MINI_LATHE = 13,
    LINE = 20,
    WORKSHOP = 21,
    SUB_LINE = 22,
    STRANGER = 30
};

// The kernel's classes and the workshop's, their hierarchy not yet computed.
inline void CreateWorkshopClasses()
{
    Z_InstallMetaClasses();
    CreateMetaClass(MACHINE, "machine")->SetParentClassId(0);
    CreateMetaClass(LATHE, "lathe")->SetParentClassId(MACHINE);
    CreateMetaClass(DRILL, "drill")->SetParentClassId(MACHINE);
    CreateMetaClass(MINI_LATHE, "miniLathe")->SetParentClassId(LATHE);
    CreateMetaClass(LINE, "line")->SetParentClassId(0);
    CreateMetaClass(WORKSHOP, "workshop")->SetParentClassId(0);
    CreateMetaClass(SUB_LINE, "subLine")->SetParentClassId(LINE);
    CreateMetaClass(STRANGER, "stranger")->SetParentClassId(0);
}

inline void InstallWorkshopClasses()
{
    CreateWorkshopClasses();
    SetHierarchy();
}

// An entity of a model class, registered level by level as the constructors
// of a class chain do: the basic entity first, then each class from the
// highest ancestor down to its own.
class Thing : public BasicEntity {
public:
    explicit Thing(int symbol)
    {
        Tableau<int> chain = AncestorIdTab(symbol);
        for (int i = chain.size() - 1; i >= 0; --i) {
            if (chain[i] == 0)
                continue;
            SetMetaClass(chain[i]);
            AddInstanceToClass();
        }
        SetMetaClass(symbol);
        AddInstanceToClass();
    }
};

// Reads the protected fields of any entity (the pointers to members are
// formed through this class, which may name them).
struct Peek : BasicEntity {
    static const Tableau<BasicEntity*>& Elements(const BasicEntity* e) { return e->*(&Peek::mElementTab); }
    static const Tableau<BasicEntity*>& SuperSets(const BasicEntity* e) { return e->*(&Peek::mSuperSetTab); }
    static const Tableau<BasicEntity*>& Slots(const BasicEntity* e) { return e->*(&Peek::mComponentTab); }
    static int ElementCount(const BasicEntity* e) { return e->*(&Peek::mNumberOfElements); }
    static int SuperSetCount(const BasicEntity* e) { return e->*(&Peek::mNumberOfSuperSets); }
    static int IsPlugged(const BasicEntity* e) { return e->*(&Peek::mIsPlugged); }
    static int HasMonitorFlag(const BasicEntity* e) { return e->*(&Peek::mHasMonitor); }
    static int CreationClock(const BasicEntity* e) { return e->*(&Peek::mCreationClock); }
    static void SetRecord(BasicEntity* e, EntityInstanceOS* r) { e->*(&Peek::mpEntityInstanceOS) = r; }
};

inline int Count(const Tableau<BasicEntity*>& t, const BasicEntity* x)
{
    int n = 0;
    for (int i = 0; i < t.size(); ++i)
        n += t[i] == x ? 1 : 0;
    return n;
}

// The structure invariants over a group of live entities: "" when they hold,
// otherwise the first one broken. Every back-link matches an occurrence, every
// count matches its table, every plugged component names the one composite
// that holds it.
inline std::string StructureViolation(const std::vector<BasicEntity*>& all)
{
    std::ostringstream why;
    std::set<const BasicEntity*> known(all.begin(), all.end());
    for (BasicEntity* e : all) {
        const char* n = e->InstanceName();
        if (Peek::ElementCount(e) != Peek::Elements(e).size())
            return why << n << ": element count " << Peek::ElementCount(e) << " for a table of "
                       << Peek::Elements(e).size(), why.str();
        if (Peek::SuperSetCount(e) != Peek::SuperSets(e).size())
            return why << n << ": super-set count " << Peek::SuperSetCount(e) << " for a table of "
                       << Peek::SuperSets(e).size(), why.str();
        for (int i = 0; i < Peek::Elements(e).size(); ++i) {
            BasicEntity* x = Peek::Elements(e)[i];
            if (known.count(x) == 0)
                return why << n << ": holds an entity outside the group", why.str();
            if (Count(Peek::Elements(e), x) != Count(Peek::SuperSets(x), e))
                return why << n << " holds " << x->InstanceName() << " " << Count(Peek::Elements(e), x)
                           << " time(s), which lists it " << Count(Peek::SuperSets(x), e) << " time(s)",
                       why.str();
        }
        for (int i = 0; i < Peek::SuperSets(e).size(); ++i) {
            BasicEntity* s = Peek::SuperSets(e)[i];
            if (known.count(s) == 0)
                return why << n << ": lists a set outside the group", why.str();
            if (Count(Peek::Elements(s), e) != Count(Peek::SuperSets(e), s))
                return why << n << " lists " << s->InstanceName() << " " << Count(Peek::SuperSets(e), s)
                           << " time(s), which holds it " << Count(Peek::Elements(s), e) << " time(s)",
                       why.str();
        }
        for (int i = 0; i < Peek::Slots(e).size(); ++i) {
            BasicEntity* c = Peek::Slots(e)[i];
            if (c != nullptr && (c->GetSuperEntity() != e || Peek::IsPlugged(c) != 1))
                return why << n << ": component " << c->InstanceName() << " does not name it", why.str();
        }
        BasicEntity* super = e->GetSuperEntity();
        if ((super != nullptr) != (Peek::IsPlugged(e) == 1))
            return why << n << ": plugged flag " << Peek::IsPlugged(e) << " disagrees with its super entity",
                   why.str();
        if (super != nullptr) {
            if (known.count(super) == 0)
                return why << n << ": super entity outside the group", why.str();
            if (Count(Peek::Slots(super), e) != 1)
                return why << n << ": its super entity holds it " << Count(Peek::Slots(super), e)
                           << " time(s)", why.str();
        }
        for (BasicEntity* other : all)
            if (other != super && Count(Peek::Slots(other), e) != 0)
                return why << n << ": also held by " << other->InstanceName(), why.str();
    }
    return "";
}

// Fresh kernel classes, the workshop's classes and a current simulation.
class EntityWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWorkshopClasses();
        pCurrentSim = new Simulation();
    }
    static int Instances(int symbol) { return GetMetaClass(symbol)->InstanceNumber(); }
    static bool Lists(int symbol, BasicEntity* e)
    {
        return GetMetaClass(symbol)->InstanceTab().position(e) != -9;
    }
};

} // namespace zk_test

#endif
