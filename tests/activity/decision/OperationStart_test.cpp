/*
 * Tests what starting an operation does to its objects and its activity. Most tests follow one
 * path: the world makes an operation, objects are added to it, StartOperation runs, and the test
 * then reads the amounts left on each object and their total on the activity. An object that one
 * step can't finish also gets a copy of its initial state, and two tests look at when that copy
 * exists and what it owns. The remaining tests cover the methods bound to the proceed process and
 * the starts that end in a fatal report. Constants and objects have to be set before
 * StartOperation, because the start reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "activity/decision/DecisionProcesses.h"
#include "activity/decision/Operation.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/SingleResource.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"
#include "support/OperationWorld.h"
#include "support/Report.h"

namespace operation_start_test {

using zk_test::LaborTeam;
using zk_test::OperationWorld;
using zk_test::StartOperation;

// GoogleTest builds a new fixture for each test, so objects and operations left in the world by
// one test never reach another.
class OperationStart : public ::testing::Test {
protected:
    OperationWorld world;
};

using OperationStartDeathTest = OperationStart;

TEST_F(OperationStart, AUnitStartListsTheEntitiesOfTheClassOnEachObject)
{
    auto* o = world.Operate<UnitGranulatedOperation>();
    o->SetIntConstValue(76, 102);
    OperatedResource* first = world.AddObject(LaborTeam(3));
    OperatedResource* second = world.AddObject(LaborTeam(4));
    o->SetFloatVarValue(151, 0.0f);
    StartOperation(o);
    EXPECT_EQ(o->GetIntVarValue(227), EXECUTING);
    // The start only lists what is to be operated, 3 + 4 = 7 entities here; 151 stays at 0 because
    // no step has been completed.
    EXPECT_FLOAT_EQ(o->GetFloatVarValue(151), 0.0f);
    EXPECT_EQ(world.activity->Situation(), IN_COURSE);
    EXPECT_EQ(first->GetNonOperatedEntitiesNumber(), 3);
    EXPECT_EQ(second->GetNonOperatedEntitiesNumber(), 4);
    EXPECT_EQ(world.activity->GetNbInvolvedEntities(), 7);
    EXPECT_EQ(first->GetInitialStateResourceEntity(), nullptr);
}

TEST_F(OperationStart, AnObjectThatTakesSeveralStepsKeepsACopyOfItsInitialState)
{
    struct CopyRow {
        const char* what;
        Operation* operation;
        int volume;      // of the resource
        float weight;    // of the resource
        // True when the object holds more than one step's amount: 5 against a step of 3 gives a
        // copy, while 3 against 3 is finished in a single step and gives none. For time, the step
        // is a share of the whole, so 0.5 gives a copy and 1.0 doesn't.
        bool copied;
        int intLeft;     // the object's non-operated int quantity after the start
        float floatLeft; // its non-operated float quantity or proportion
    };
    auto* ints = world.Operate<IntQuantityGranulatedOperation>();
    ints->SetIntConstValue(85, OperationWorld::VOLUME);
    ints->SetIntConstValue(59, 3);
    auto* floats = world.Operate<FloatQuantityGranulatedOperation>();
    floats->SetIntConstValue(85, OperationWorld::WEIGHT);
    floats->SetFloatConstValue(47, 2.5f);
    auto* whole = world.Operate<TimeGranulatedOperation>();
    auto* half = world.Operate<TimeGranulatedOperation>();
    half->SetFloatConstValue(106, 0.5f);
    const CopyRow rows[] = {
        {"int, more than a step", ints, 5, 0.0f, true, 5, 0.0f},
        {"int, a step's amount", ints, 3, 0.0f, false, 3, 0.0f},
        {"float, more than a step", floats, 0, 4.0f, true, 0, 4.0f},
        {"float, a step's amount", floats, 0, 2.5f, false, 0, 2.5f},
        {"time, a share of 1.0", whole, 0, 0.0f, false, 0, 1.0f},
        {"time, a share of 0.5", half, 0, 0.0f, true, 0, 1.0f},
    };
    for (const CopyRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The activity's totals sum over the listed objects, so the previous row's object has to
        // go first. Otherwise the second row would read 5 + 3 = 8 instead of 3.
        world.objects->ClearEntityTabValues(192);
        auto* tool = OperationWorld::WithQuantities(new SingleTool(), row.volume, row.weight);
        OperatedResource* object = world.AddObject(tool);
        // All four operations were made for the same activity, so each row has to name its own as
        // the current one and put the activity back to OPEN after the previous row's start.
        world.activity->SetEntityVarValue(155, row.operation);
        world.activity->SetIntVarValue(227, OPEN, 0);
        StartOperation(row.operation);
        auto* memory = static_cast<DescriptedEntity*>(object->GetInitialStateResourceEntity());
        // An assertion rather than an expectation: a mismatch ends the test here, before later
        // checks rely on a wrong row.
        ASSERT_EQ(memory != nullptr, row.copied);
        if (memory != nullptr) {
            EXPECT_NE(memory, tool);
            EXPECT_EQ(memory->IsEngineManaged(), 1);
            EXPECT_EQ(memory->GetVariableDescriptor(OperationWorld::VOLUME)->IsRecorded(), 0);
        }
        if (row.operation == ints) {
            EXPECT_EQ(object->GetNonOperatedIntQuantity(), row.intLeft);
            EXPECT_EQ(world.activity->GetInvolvedIntQuantity(), row.intLeft);
        } else if (row.operation == floats) {
            EXPECT_FLOAT_EQ(object->GetNonOperatedFloatQuantity(), row.floatLeft);
            EXPECT_FLOAT_EQ(world.activity->GetInvolvedFloatQuantity(), row.floatLeft);
        } else {
            EXPECT_FLOAT_EQ(object->GetNonOperatedProportion(), 1.0f);
            EXPECT_FLOAT_EQ(object->GetOperatedProportion(), 0.0f);
        }
    }
}

TEST_F(OperationStart, AnIntStartSumsTheQuantitiesOfItsObjects)
{
    auto* o = world.Operate<IntQuantityGranulatedOperation>();
    o->SetIntConstValue(85, OperationWorld::VOLUME);
    OperatedResource* first = world.AddObject(OperationWorld::WithQuantities(new SingleTool(), 5));
    OperatedResource* second = world.AddObject(OperationWorld::WithQuantities(new SingleTool(), 2));
    // A leftover operated amount, which the start must reset to 0. The total of 7 is 5 + 2, so the
    // 4 is neither added nor subtracted.
    first->SetOperatedIntQuantity(4);
    StartOperation(o);
    EXPECT_EQ(first->GetNonOperatedIntQuantity(), 5);
    EXPECT_EQ(first->GetOperatedIntQuantity(), 0);
    EXPECT_EQ(second->GetNonOperatedIntQuantity(), 2);
    EXPECT_EQ(world.activity->GetInvolvedIntQuantity(), 7);
}

// The copy of a capacitated resource owns its capacities: it keeps the
// initial amount while the resource is used, and its deletion with the
// activity's specifications leaves the resource's own capacities alone.
TEST_F(OperationStart, TheInitialStateOfACapacitatedResourceOwnsItsCapacities)
{
    auto* machine = OperationWorld::WithQuantities(new SingleCapacitatedReusableResource(), 10);
    machine->InstallIntegerCapacity(machine->GetVariableDescriptor(OperationWorld::VOLUME), 10);
    auto* o = world.Operate<IntQuantityGranulatedOperation>();
    o->SetIntConstValue(85, OperationWorld::VOLUME);
    // A step of 4 is less than the 10 held, so the start keeps the copy this test needs.
    o->SetIntConstValue(59, 4);
    OperatedResource* object = world.AddObject(machine);
    StartOperation(o);
    auto* memory = static_cast<Entity*>(object->GetInitialStateResourceEntity());
    ASSERT_NE(memory, nullptr);
    auto* own = static_cast<MultipleResourceCapacity*>(machine->GetBasicEntityConstValue(87));
    auto* kept = static_cast<MultipleResourceCapacity*>(memory->GetBasicEntityConstValue(87));
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, own);
    // Using 3 takes the machine from 10 to 7, while the copy stays at 10; a shared capacity would
    // show 7 in both.
    machine->UseCapacity(OperationWorld::VOLUME, 3);
    EXPECT_EQ(own->GetSingleResourceCapacity(OperationWorld::VOLUME)->GetIntValue(13), 7);
    EXPECT_EQ(kept->GetSingleResourceCapacity(OperationWorld::VOLUME)->GetIntValue(13), 10);

    // The copy is deleted here, so memory and kept must not be read afterwards. The machine's
    // capacity still works, going from 7 to 4, and still refers to its machine through 41.
    world.activity->ClearSpecifications();
    machine->UseCapacity(OperationWorld::VOLUME, 3);
    EXPECT_EQ(own->GetSingleResourceCapacity(OperationWorld::VOLUME)->GetIntValue(13), 4);
    EXPECT_EQ(own->GetEntityConstValue(41), machine);
}

TEST_F(OperationStart, TheProceedProcessBindsTheBodiesOfTheOperationsMode)
{
    auto* unit = world.Operate<UnitGranulatedOperation>();
    auto* other = world.Operate<TimeGranulatedOperation>();
    // Replaces the mode set by the constructor with 4, which none of the operation kinds uses.
    // Methods 4 and 5 then stay without a body, while method 6 gets one whatever the mode.
    other->SetIntConstValue(83, 4);
    // The casts give both elements one type; a braced list of two different pointer types would
    // not compile.
    for (Operation* o : {static_cast<Operation*>(unit), static_cast<Operation*>(other)}) {
        auto* p = new ProceedOperationProcess(o);
        bool bound = o == unit;
        EXPECT_EQ(p->GetMethod(4)->HasBodyAssigned(), bound);
        EXPECT_EQ(p->GetMethod(5)->HasBodyAssigned(), bound);
        EXPECT_EQ(p->GetMethod(6)->HasBodyAssigned(), true);
        p->DeleteInDepth();
    }
}

// Each case lacks one thing a start needs, and the expected report names it. The DeathTest suffix
// makes GoogleTest run this suite ahead of the ordinary ones.
TEST_F(OperationStartDeathTest, StartsWithoutWhatTheyNeedEndTheRun)
{
    auto* unit = world.Operate<UnitGranulatedOperation>();
    world.activity->SetEntityVarValue(209, nullptr);
    ZK_EXPECT_FATAL_REPORT(StartOperation(unit), "ActivityWithoutOperatedObjectSpec", "");

    // The quantity descriptor, 85, is left unset here, unlike in the other tests of this kind.
    auto* ints = world.Operate<IntQuantityGranulatedOperation>();
    ZK_EXPECT_FATAL_REPORT(StartOperation(ints), "NoInformationForOperationQuantityDescId", "");

    auto* time = world.Operate<TimeGranulatedOperation>();
    time->SetIntConstValue(76, 103);
    // Gives the activity its object specification back, so that the start gets past the first
    // case's report and reaches the check on the class of the added worker.
    world.activity->SetEntityVarValue(209, world.objects);
    world.AddObject(new SingleWorker());
    ZK_EXPECT_FATAL_REPORT(StartOperation(time), "BadEntityResourceClass", "");
}

} // namespace operation_start_test
