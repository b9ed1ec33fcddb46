#ifndef ZK_TEST_OPERATION_WORLD_H
#define ZK_TEST_OPERATION_WORLD_H

// The decision world with one primitive activity running one operation, for
// the tests of an operation's start, steps and transfers:
//
//   block -> plan: the activity, a PrimitiveActivity (or, when asked, a
//            TransferActivity, plan of a second block), OPEN, without
//            operation specification
//   activity -> objects: its operated-object specification, whose list to
//               operate holds the objects added by AddObject, in order
//   Operate<T>() -> an operation of kind T linked both ways with the
//                   activity; Proceed(o) its proceed process
//
// Beside it: StartOperation(o) runs an operation's start, LaborTeam(n)
// makes a team of n workers.
//
// Quantities live on the resources as int and float variables of ids 250
// ("volume") and 251 ("weight"), added by WithQuantities. Everything made here is
// deleted by the teardown (the instance tables list it); the processes are
// the tests' to delete.

#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "support/DecisionWorld.h"

namespace zk_test {

class OperationWorld : public DecisionWorld {
public:
    enum : int { VOLUME = 250, WEIGHT = 251 };

    // A transfer activity is the plan of a second block, "transfers".
    explicit OperationWorld(bool transfer = false)
    {
        activity = static_cast<PrimitiveActivity*>(plan);
        if (transfer)
            activity = static_cast<PrimitiveActivity*>(
                AddBlock(New<TransferActivity>("transfer"), "transfers")->Plan());
        activity->SetIntConstValue(72, 1); // no operation specification, on purpose
        activity->SetIntVarValue(227, 3, 0);
        objects = new OperatedObjectSpecification();
        activity->SetEntityVarValue(209, objects);
    }

    // An operation of kind T working for the activity.
    template <class T>
    T* Operate()
    {
        T* o = new T();
        o->SetEntityVarValue(175, activity);
        activity->SetEntityVarValue(155, o);
        return o;
    }

    // An operated object standing for resource, appended to the list to
    // operate of spec (the activity's by default).
    OperatedResource* AddObject(Entity* resource, Entity* spec = nullptr)
    {
        auto* object = new OperatedResource();
        object->SetEntityConstValue(89, resource);
        (spec != nullptr ? spec : objects)->AddEntityValueElement(192, object);
        return object;
    }

    // r, given an int volume and a float weight.
    template <class R>
    static R* WithQuantities(R* r, int volume, float weight = 0.0f)
    {
        r->AddVariableDescriptor(new IntVariableDescriptor(VOLUME, "volume"));
        r->AddVariableDescriptor(new FloatVariableDescriptor(WEIGHT, "weight"));
        r->SetIntVarValue(VOLUME, volume);
        r->SetFloatVarValue(WEIGHT, weight);
        return r;
    }

    PrimitiveActivity* activity;
    OperatedObjectSpecification* objects;
};

// Runs the start of o as a proceed event's INIT does: method 4 of a proceed
// process made and deleted here.
inline void StartOperation(Operation* o)
{
    auto* p = new ProceedOperationProcess(o);
    p->ExecVoidCoreMethod(4);
    p->DeleteInDepth();
}

// A new team of n new workers.
inline HomogeneousLaborTeam* LaborTeam(int n)
{
    auto* team = new HomogeneousLaborTeam();
    for (int i = 0; i < n; ++i)
        team->AddElement(new SingleWorker());
    return team;
}

} // namespace zk_test

#endif
