#ifndef ZK_TEST_STRUCTURE_QUERY_FIXTURE_H
#define ZK_TEST_STRUCTURE_QUERY_FIXTURE_H

// A small plant for the tests of structure queries, views and lookups: a
// workshop whose components are a line of machines and a motor, the machines
// holding tools.
//
//   W workshop: slots line, motor, stranger (the last one left empty)
//   |- L line (set of machines): A lathe, B drill, M miniLathe
//   |    A (set of tools): c1 cutter, t1 tool
//   |    B (set of tools): b1 bit, c1 cutter (c1 is in A and B)
//   |    M (set of tools): no tool
//   |    c1: slot spindle holding S3; may be held by machines
//   '- P motor: slots spindle, line holding S spindle and L2 line
//
// Classes (parent in parentheses), all keeping an instance table: those of
// the workshop fixture and
//   40 tool (0)   41 cutter (40)   42 bit (40)   43 motor (0)
//   44 spindle (0)   50 loner (no parent)   51 hybrid (tool, motor)
//   60 gauge (1, entities with descriptors)

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/registry/BasicEntityFixture_test.h"

namespace zk_test {

enum PlantClass : int { TOOL = 40, CUTTER = 41, BIT = 42, MOTOR = 43, SPINDLE = 44, LONER = 50, HYBRID = 51, GAUGE = 60 };

inline void InstallPlantClasses()
{
    CreateWorkshopClasses();
    CreateMetaClass(TOOL, "tool")->SetParentClassId(0);
    CreateMetaClass(CUTTER, "cutter")->SetParentClassId(TOOL);
    CreateMetaClass(BIT, "bit")->SetParentClassId(TOOL);
    CreateMetaClass(MOTOR, "motor")->SetParentClassId(0);
    CreateMetaClass(SPINDLE, "spindle")->SetParentClassId(0);
    CreateMetaClass(LONER, "loner");
    CreateMetaClass(HYBRID, "hybrid")->SetParentClassIds(TOOL, MOTOR);
    CreateMetaClass(GAUGE, "gauge")->SetParentClassId(1);
    SetHierarchy();
}

// An entity of class symbol named name.
inline BasicEntity* Named(int symbol, const char* name)
{
    BasicEntity* e = new Thing(symbol);
    e->SetInstanceName(name);
    return e;
}

// Reads a table into a vector, for comparisons.
inline std::vector<BasicEntity*> Items(const Tableau<BasicEntity*>& t)
{
    std::vector<BasicEntity*> v;
    for (int i = 0; i < t.size(); ++i)
        v.push_back(t[i]);
    return v;
}

// An address as the standard output stream writes a pointer.
inline std::string StreamAddress(const void* p)
{
    std::ostringstream s;
    s << p;
    return s.str();
}

// An address under %x: its low 32 bits in lower-case hexadecimal.
inline std::string HexAddress(const void* p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

class Plant : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallPlantClasses();
        pCurrentSim = new Simulation();
        W = Named(WORKSHOP, "W");
        W->AddComponentClassId(LINE);
        W->AddComponentClassId(MOTOR);
        W->AddComponentClassId(STRANGER);
        L = Named(LINE, "L");
        L->ElementClassId(MACHINE);
        A = Named(LATHE, "A");
        B = Named(DRILL, "B");
        M = Named(MINI_LATHE, "M");
        for (BasicEntity* machine : {A, B, M})
            machine->ElementClassId(TOOL);
        c1 = Named(CUTTER, "c1");
        c1->AddComponentClassId(SPINDLE);
        c1->AddSuperSetClassId(MACHINE);
        t1 = Named(TOOL, "t1");
        b1 = Named(BIT, "b1");
        S3 = Named(SPINDLE, "S3");
        P = Named(MOTOR, "P");
        P->AddComponentClassId(SPINDLE);
        P->AddComponentClassId(LINE);
        S = Named(SPINDLE, "S");
        L2 = Named(LINE, "L2");

        c1->AddComponent(S3);
        A->AddElement(c1);
        A->AddElement(t1);
        B->AddElement(b1);
        B->AddElement(c1);
        L->AddElement(A);
        L->AddElement(B);
        L->AddElement(M);
        P->AddComponent(S);
        P->AddComponent(L2);
        W->AddComponent(L);
        W->AddComponent(P);
        ASSERT_EQ(StructureViolation(All()), "");
    }
    std::vector<BasicEntity*> All() { return {W, L, A, B, M, c1, t1, b1, S3, P, S, L2}; }

    // Replaces each {name} of the text by the %x address of the entity of
    // that name (among the plant's and the others given) and each {&name} by
    // its stream address.
    std::string Addresses(std::string text, const std::vector<BasicEntity*>& others = {})
    {
        std::map<std::string, BasicEntity*> byName;
        for (BasicEntity* e : All())
            byName[e->InstanceName()] = e;
        for (BasicEntity* e : others)
            byName[e->InstanceName()] = e;
        for (auto& [name, e] : byName) {
            for (auto [key, value] : {std::pair{"{" + name + "}", HexAddress(e)},
                                      std::pair{"{&" + name + "}", StreamAddress(e)}}) {
                for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
                    text.replace(at, key.size(), value);
            }
        }
        return text;
    }

    BasicEntity* W;
    BasicEntity* L;
    BasicEntity* A;
    BasicEntity* B;
    BasicEntity* M;
    BasicEntity* c1;
    BasicEntity* t1;
    BasicEntity* b1;
    BasicEntity* S3;
    BasicEntity* P;
    BasicEntity* S;
    BasicEntity* L2;
};

} // namespace zk_test

#endif
