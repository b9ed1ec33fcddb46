#ifndef ZK_TEST_CYCLE_WORLD_H
#define ZK_TEST_CYCLE_WORLD_H

// A decision world for the tests of the decision cycle's choice and bodies:
// the block's plan is a conjunction of the open primitive activities A, B,
// C and D, each with a unit operation linked both ways, and a second block
// ("other") whose plan is the open primitive E with its operation. Builders
// write alternatives the way the tests read them:
//   Alt({...}), Split({...}), Unsplit({...}) (InstructionSetBuilders.h)
//   with singles S('A') (an allocation naming the activity's operation)
//   and Bare('A') (none).
// Step(op) posts a pending step of an operation (a proceed event).
//
// Everything made here is listed by an instance table; the teardown empties
// the agenda and deletes the allocations the activities hold, then C_DeleteAll
// deletes the rest.

#include "activity/decision/DecisionPosting.h"
#include "activity/decision/Operation.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/registry/MetaClass.h"
#include "support/AgendaWalk.h"
#include "support/DecisionWorld.h"
#include "support/InstructionSetBuilders.h"

namespace zk_test {

class CycleWorld : public DecisionWorld, public InstructionSetBuilders {
public:
    CycleWorld() : DecisionWorld([]() -> Activity* { return New<ActivityConjunction>("jobs"); })
    {
        const char* names[] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < 5; ++i) {
            acts[i] = New<PrimitiveActivity>(names[i]);
            ops[i] = New<UnitGranulatedOperation>(names[i]);
            ops[i]->SetEntityVarValue(175, acts[i]);
            acts[i]->SetEntityVarValue(155, ops[i]);
            acts[i]->SetIntConstValue(72, 1); // no operation specification wanted
        }
        for (int i = 0; i < 4; ++i)
            plan->AddElement(acts[i]);
        other = AddBlock(acts[4], "other");
        for (PrimitiveActivity* a : acts)
            a->SetIntVarValue(227, 3); // OPEN
    }
    // The allocations left installed on the activities are deleted here: the
    // activities stay open, and the teardown would release them with the
    // warning of an activity still open at the end of the simulation.
    ~CycleWorld()
    {
        ClearAgenda();
        for (PrimitiveActivity* a : acts) {
            if (auto* v = static_cast<InstructionAllocation*>(a->GetBasicEntityConstValue(26))) {
                a->SetEntityConstValue(26, nullptr);
                v->DeleteInDepth();
            }
        }
    }

    PrimitiveActivity* Act(char letter) const { return acts[letter - 'A']; }
    UnitGranulatedOperation* Op(char letter) const { return ops[letter - 'A']; }

    // A single on the activity with a new allocation whose operation set
    // holds the activity's operation; Bare: without allocation.
    SingleInstructionSet* S(char letter) const
    {
        SingleInstructionSet* s = Bare(letter);
        InstructionAllocation* v = ZA_NewInstructionAllocation();
        v->Set(57)->AddElement(Op(letter));
        s->SetEntityConstValue(26, v);
        return s;
    }
    SingleInstructionSet* Bare(char letter) const
    {
        auto* s = new SinglePrimitiveInstructionSet();
        s->SetAct(Act(letter));
        return s;
    }
    // The activities' names of a conjunction's singles, in order.
    static std::string Names(const InstructionSet* x)
    {
        std::string out;
        for (int i = 0; i < x->NumberOfElements(); ++i)
            out += static_cast<const SingleInstructionSet*>(x->Element(i))->ActEntity()->InstanceName();
        return out;
    }

    // A pending step of the operation.
    static void Step(Operation* o, int date = 0) { PostProceedOperationEvent(date, o); }

    // Instances of that class made and not yet deleted (counted even where
    // the class keeps no instance table).
    static int Alive(int symbol)
    {
        MetaClass* m = GetMetaClass(symbol);
        return m->InstanceCreation() - m->InstanceDeletion();
    }

    PrimitiveActivity* acts[5];
    UnitGranulatedOperation* ops[5];
    ActivitiesResourcesBlock* other;
};

} // namespace zk_test

#endif
