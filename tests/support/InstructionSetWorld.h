#ifndef ZK_TEST_INSTRUCTION_SET_WORLD_H
#define ZK_TEST_INSTRUCTION_SET_WORLD_H

// A world for the tests of instruction sets: the layer installed with a
// simulation, six primitive activities A to F, and builders that write trees
// of instruction sets the way the tests read them:
//   Alt({...}), Split({...}), Unsplit({...}) (InstructionSetBuilders.h) with
//   singles S(a) (kind 4) and R(a) (kind 5, required).
// Shape(x) writes a tree back as text ("Split{A, R(B), Unsplit{C, D}}"), so
// that a test compares a result with the expected tree in one line.
//
// The activities are primitive activities, SLEEPING unless a test opens
// them; the teardown (PlanWorld's) deletes them with every instruction set
// still registered.

#include <string>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/resources/InstructionSets.h"
#include "support/InstructionSetBuilders.h"
#include "support/PlanWorld.h"

namespace zk_test {

class InstructionSetWorld : public PlanWorld, public InstructionSetBuilders {
public:
    InstructionSetWorld()
    {
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i)
            acts[i] = New<PrimitiveActivity>(names[i]);
    }

    // The activity named by its letter.
    PrimitiveActivity* Act(char letter) const { return acts[letter - 'A']; }
    // Opens (3) or closes (5) an activity.
    void SetSituation(char letter, int situation) { Act(letter)->SetIntVarValue(227, situation); }

    // A single of kind 4, respectively 5, on the activity of that letter.
    SingleInstructionSet* S(char letter) const { return Single(letter, ZA_IS_SINGLE); }
    SingleInstructionSet* R(char letter) const { return Single(letter, ZA_IS_REQUIRED_SINGLE); }
    SingleInstructionSet* Single(char letter, int kind) const
    {
        auto* s = new SinglePrimitiveInstructionSet();
        s->SetAct(Act(letter));
        s->SetType(kind);
        return s;
    }

    // The tree as text: a single is its activity's name, R(name) for kind 5;
    // a multiple set is its label and its elements in braces.
    static std::string Shape(const InstructionSet* x)
    {
        if (x == nullptr)
            return "null";
        if (x->IsSingle()) {
            BasicEntity* a = static_cast<const SingleInstructionSet*>(x)->ActEntity();
            std::string name = a != nullptr ? a->InstanceName() : "?";
            return x->GetType() == ZA_IS_REQUIRED_SINGLE ? "R(" + name + ")" : name;
        }
        std::string label;
        switch (x->GetType()) {
        case ZA_IS_DISJUNCTION: label = "Alt"; break;
        case ZA_IS_CONJUNCTION: label = "Conj"; break;
        case ZA_IS_SPLITTABLE: label = "Split"; break;
        case ZA_IS_UNSPLITTABLE: label = "Unsplit"; break;
        default: label = "Kind" + std::to_string(x->GetType()); break;
        }
        std::string out = label + "{";
        for (int i = 0; i < x->NumberOfElements(); ++i)
            out += (i > 0 ? ", " : "") + Shape(x->Element(i));
        return out + "}";
    }

    // Deletes a tree in depth, whatever its kind.
    static void Free(InstructionSet* x)
    {
        if (x->IsSingle())
            static_cast<SingleInstructionSet*>(x)->DeleteInDepth();
        else
            x->DeleteInDepth();
    }

    // Instruction sets alive now.
    static int Alive() { return InstructionSet::getNbConst() - InstructionSet::getNbDest(); }

    PrimitiveActivity* acts[6];
};

} // namespace zk_test

#endif
