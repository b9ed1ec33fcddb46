// The starts of an operation: the initialisation bodies of the proceed
// process, one per progression mode. Each runs the common part (action-log
// window, achievement 0, EXECUTING, activity IN_COURSE) and then prepares
// the operated objects for the steps (OperationProgression.h).
//
// The int and float starts are one template over the quantity's type: they
// differ only by the attributes they read and write (the traits below).

#include <cstdio>
#include <cstdlib>

#include "activity/decision/Operation.h"
#include "activity/decision/OperationProgression.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/Resource.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/Teardown.h"

namespace {

// Attribute and method ids of the transfer information (class 65).
enum : int {
    TRANSFER_QUANTITY_ID = 107,
    TRANSFER_INT_TOTAL = 108,
    TRANSFER_OPTION = 109,
    TRANSFER_REM_INT = 110,
    TRANSFER_FLOAT_TOTAL = 111,
    TRANSFER_REM_FLOAT = 112,
    SET_USER_TRANSFERED_INT = 125,
    SET_USER_TRANSFERED_FLOAT = 126,
    TRANSFER_INFORMATION = 229,
    RESOURCE_ENTITY = 89,
    INVOLVED_ENTITIES = 128,
    CLASS_ID_ARG = 43
};

Operation* OperationOf(ProcessMethod* m)
{
    return static_cast<Operation*>(m->DescribedProcess()->ProcessedBasicEntity());
}

// The common part of the four starts; answers the activity.
PrimitiveActivity* BeginStart(Operation* o, int mode)
{
    int t = pCurrentSim->Clock();
    g_ZK_actionLog = g_ZK_actionLog_begClock <= t && t <= g_ZK_actionLog_endClock ? 1 : 0;
    if (g_ZK_actionLog == 1) {
        if (mode == 0)
            std::printf("\nentrée UnitOperation_Initialize ot : %s\n", o->ClassName());
        else if (mode == 2)
            std::printf("\nentrée FloatQuantOperation_initialize ot : %s\n", o->ClassName());
        else if (mode == 3)
            std::printf("\nt = %d entrée TimeOperation_initialize ot : %s\n", t, o->InstanceName());
    }
    auto* activity = static_cast<PrimitiveActivity*>(o->GetInstructionContainer());
    o->SetFloatVarValue(ZA_OPERATION_ACHIEVEMENT, 0.0f);
    o->SetIntVarValue(ZA_OPERATION_SITUATION, EXECUTING);
    activity->TurnToInCourse();
    if (!(o->GetFloatVarValue(ZA_OPERATION_ACHIEVEMENT) < Z_float_EPS)) {
        std::printf("\n!!! Cas inattendu : à l'initialisation de '%s', le pourcentage achevé n'est pas nul.\n",
                    o->InstanceName());
        Activity::EndRun();
    }
    return activity;
}

// The activity's operated objects, in list order; null without an
// operated-object specification.
Tableau<BasicEntity*>* OperatedObjectsOf(PrimitiveActivity* activity)
{
    auto* spec = static_cast<OperatedObjectSpecification*>(activity->GetBasicEntityVarValue(ZA_OPERATED_OBJECT_SPEC));
    if (spec == nullptr)
        return nullptr;
    static Tableau<BasicEntity*> none;
    Tableau<BasicEntity*>* list = spec->GetOperatedObjectList();
    return list != nullptr ? list : &none;
}

Entity* TransferInformationOf(PrimitiveActivity* activity)
{
    return static_cast<Entity*>(activity->GetBasicEntityVarValue(TRANSFER_INFORMATION));
}

// A transfer of that transfer class: a transfer activity and an operation
// of the class.
bool IsTransfer(PrimitiveActivity* activity, Operation* o, int transferClass)
{
    return activity->Type() == ZA_TRANSFER_ACTIVITY && o->IsInstanceOf(transferClass);
}

// A transfer whose total is neither computed by the model's method nor
// given would hand its objects negative quantities: it is refused at start.
[[noreturn]] void UnsetTransferTotal(PrimitiveActivity* activity, const char* method, const char* attribute)
{
    std::printf("\n!!! Quantité à transférer non renseignée pour l'activité de transfert '%s'\n"
                "!!! (la méthode %s n'a pas de corps et %s vaut -9).\n",
                activity->InstanceName(), method, attribute);
    Activity::EndRun();
}

// The memory of r's initial state for an object that takes several steps:
// a copy owning its capacities, skipped by entity specifications, recording
// nothing.
BasicEntity* InitialStateCopy(BasicEntity* r)
{
    BasicEntity* copy = C_CopyResource(r);
    if (copy->EntityType() >= 1) {
        auto* d = static_cast<DescriptedEntity*>(copy);
        d->IsEngineManaged(1);
        Tableau<ConstantDescriptor*> constants = d->ConstantDescriptorTab();
        for (int i = 0; i < constants.size(); ++i)
            constants[i]->IsRecorded(0);
        Tableau<VariableDescriptor*> variables = d->VariableDescriptorTab();
        for (int i = 0; i < variables.size(); ++i)
            variables[i]->IsRecorded(0);
    }
    return copy;
}

// Stores the object's initial-state memory; a memory left by an earlier
// start of the same operation (suspended before any progress) is deleted.
void RememberInitialState(OperatedObject* object, BasicEntity* copy)
{
    BasicEntity* previous = object->GetInitialStateResourceEntity();
    if (previous != nullptr && previous != copy)
        ZA_DeleteInitialStateResource(previous);
    object->SetInitialStateResourceEntity(copy);
}

Entity* ResourceOf(BasicEntity* object)
{
    return static_cast<Entity*>(static_cast<Entity*>(object)->GetBasicEntityConstValue(RESOURCE_ENTITY));
}

// What the int and float starts read and write.
struct IntQuantityStart {
    using Value = int;
    using Kind = IntQuantityGranulatedOperation;
    static constexpr int kTransferClass = ZA_INT_QUANTITY_TRANSFER_OPERATION;
    static constexpr int kTotalMethod = SET_USER_TRANSFERED_INT;
    static constexpr int kRemaining = TRANSFER_REM_INT;
    static Value Given(Entity* info) { return info->GetIntConstValue(TRANSFER_INT_TOTAL); }
    static bool IsUnset(Value v) { return v == Z_INT_UNSIGNIFICANT; }
    static Value Computed(Entity* info) { return info->ExecIntMethod(kTotalMethod); }
    static void Remaining(Entity* info, Value v) { info->SetIntConstValue(kRemaining, v); }
    static Value PerStep(Operation* o) { return static_cast<Kind*>(o)->GetIntQuantityPerStep(); }
    static Value Held(Entity* r, int qid) { return r->GetIntValue(qid); }
    static void Prepare(OperatedObject* object, Value q)
    {
        object->SetNonOperatedIntQuantity(q);
        object->SetOperatedIntQuantity(0);
    }
    static void Involve(PrimitiveActivity* a, Value sum) { a->SetInvolvedIntQuantity(sum); }
    static constexpr const char* kMethodName = "setUserTransferedIntQuantity";
    static constexpr const char* kAttributeName = "transferQuantityIntValue";
};

struct FloatQuantityStart {
    using Value = float;
    using Kind = FloatQuantityGranulatedOperation;
    static constexpr int kTransferClass = ZA_FLOAT_QUANTITY_TRANSFER_OPERATION;
    static constexpr int kTotalMethod = SET_USER_TRANSFERED_FLOAT;
    static constexpr int kRemaining = TRANSFER_REM_FLOAT;
    static Value Given(Entity* info) { return info->GetFloatConstValue(TRANSFER_FLOAT_TOTAL); }
    static bool IsUnset(Value v) { return v == -9.0f; }
    static Value Computed(Entity* info) { return info->ExecFloatMethod(kTotalMethod); }
    static void Remaining(Entity* info, Value v) { info->SetFloatConstValue(kRemaining, v); }
    static Value PerStep(Operation* o) { return static_cast<Kind*>(o)->GetFloatQuantityPerStep(); }
    static Value Held(Entity* r, int qid) { return r->GetFloatValue(qid); }
    static void Prepare(OperatedObject* object, Value q)
    {
        object->SetNonOperatedFloatQuantity(q);
        object->SetOperatedFloatQuantity(0.0f);
    }
    static void Involve(PrimitiveActivity* a, Value sum) { a->SetInvolvedFloatQuantity(sum); }
    static constexpr const char* kMethodName = "setUserTransferedFloatQuantity";
    static constexpr const char* kAttributeName = "transferQuantityFloatValue";
};

template <class Q>
void StartQuantityOperation(ProcessMethod* m, int mode)
{
    using Value = typename Q::Value;
    Operation* o = OperationOf(m);
    PrimitiveActivity* activity = BeginStart(o, mode);
    int qid = o->GetIntConstValue(ZA_QUANTITY_DESCRIPTOR_ID);
    if (qid < 0)
        NoInformationForOperationQuantityDescId(o);
    Tableau<BasicEntity*>* objects = OperatedObjectsOf(activity);
    if (objects == nullptr)
        ActivityWithoutOperatedObjectSpec(activity);
    bool transfer = IsTransfer(activity, o, Q::kTransferClass);
    Value total = 0;
    if (transfer) {
        // Int and float transfers always stop at the total, whatever the
        // option.
        Entity* info = TransferInformationOf(activity);
        if (info->HasBody(Q::kTotalMethod)) {
            total = Q::Computed(info);
        } else {
            total = Q::Given(info);
            if (Q::IsUnset(total))
                UnsetTransferTotal(activity, Q::kMethodName, Q::kAttributeName);
        }
        Q::Remaining(info, total);
        qid = info->GetIntConstValue(TRANSFER_QUANTITY_ID);
    }
    if (o->IsPermanent() == 1 && objects->size() >= 2)
        PermanentOperationWithMoreThanOneOperatedObject(o);
    Value p = Q::PerStep(o);
    int expected = o->GetIntConstValue(ZA_OPERATED_ENTITY_ID);
    Value sum = 0;
    for (int i = 0; i < objects->size(); ++i) {
        auto* object = static_cast<OperatedObject*>((*objects)[i]);
        Entity* r = ResourceOf(object);
        Value q = Q::Held(r, qid);
        if (!r->IsInstanceOf(expected))
            BadEntityResourceClass(o, expected, r->ClassId());
        RememberInitialState(object, p < q ? InitialStateCopy(r) : nullptr);
        Value share = transfer && total - sum < q ? total - sum : q;
        Q::Prepare(object, share);
        sum += share;
    }
    Q::Involve(activity, sum);
}

} // namespace

void ZA_DeleteInitialStateResource(BasicEntity* copy)
{
    if (copy == nullptr)
        return;
    // The copies of its structure go as the kernel's deletion in depth
    // deletes them; the copy itself by its family, so that a capacitated
    // resource's own supply and demand go with it.
    // An entity holds components or elements, never both.
    Tableau<BasicEntity*> parts = copy->HasComponents() ? copy->GetComponentTab() : copy->GetElementTab();
    for (int i = 0; i < parts.size(); ++i)
        if (parts[i] != nullptr)
            parts[i]->DeleteInDepth();
    C_DeleteEntity(copy);
}

void proceedUnitOperationProcess_initializeProcess_Body(ProcessMethod* m)
{
    Operation* o = OperationOf(m);
    PrimitiveActivity* activity = BeginStart(o, 0);
    Tableau<BasicEntity*>* objects = OperatedObjectsOf(activity);
    if (objects == nullptr)
        ActivityWithoutOperatedObjectSpec(activity);
    bool transfer = IsTransfer(activity, o, ZA_UNIT_TRANSFER_OPERATION);
    int total = 0;
    int option = 0;
    if (transfer) {
        Entity* info = TransferInformationOf(activity);
        total = info->HasBody(SET_USER_TRANSFERED_INT) ? info->ExecIntMethod(SET_USER_TRANSFERED_INT)
                                                       : info->GetIntConstValue(TRANSFER_INT_TOTAL);
        info->SetIntConstValue(TRANSFER_REM_INT, total);
        option = info->GetIntConstValue(TRANSFER_OPTION);
    }
    int classId = o->GetIntConstValue(ZA_OPERATED_ENTITY_ID);
    int sum = 0;
    for (int i = 0; i < objects->size(); ++i) {
        auto* object = static_cast<OperatedObject*>((*objects)[i]);
        object->ClearEntityTabValues(202);
        object->SetIntArgValue(INVOLVED_ENTITIES, CLASS_ID_ARG, classId);
        // A new table, the start's to delete.
        Tableau<BasicEntity*>* involved = object->ExecEntityTabMethod(INVOLVED_ENTITIES);
        if (transfer && option == PART) {
            int k = involved->size();
            if (sum + k > total)
                k = total - sum;
            object->AddNonOperatedEntities(involved, k);
            sum += k;
        } else {
            object->SetNonOperatedEntities(involved);
            sum += involved->size();
        }
        delete involved;
        activity->SetIntVarValue(ZA_NB_INVOLVED_ENTITIES, sum);
    }
}

void proceedIntQuantityOperationProcess_initializeProcess_Body(ProcessMethod* m)
{
    StartQuantityOperation<IntQuantityStart>(m, 1);
}

void proceedFloatQuantityOperationProcess_initializeProcess_Body(ProcessMethod* m)
{
    StartQuantityOperation<FloatQuantityStart>(m, 2);
}

void proceedTimeOperationProcess_initializeProcess_Body(ProcessMethod* m)
{
    Operation* o = OperationOf(m);
    PrimitiveActivity* activity = BeginStart(o, 3);
    Tableau<BasicEntity*>* objects = OperatedObjectsOf(activity);
    if (objects == nullptr)
        return; // the steps then count the share per step alone
    if (o->IsPermanent() == 1 && objects->size() >= 2)
        PermanentOperationWithMoreThanOneOperatedObject(o);
    float pps = static_cast<TimeGranulatedOperation*>(o)->GetPercentPerStep();
    int expected = o->GetIntConstValue(ZA_OPERATED_ENTITY_ID);
    for (int i = 0; i < objects->size(); ++i) {
        auto* object = static_cast<OperatedObject*>((*objects)[i]);
        Entity* r = ResourceOf(object);
        if (!r->IsInstanceOf(expected))
            BadEntityResourceClass(o, expected, r->ClassId());
        if (object->GetOperatedProportion() < Z_float_EPS) {
            bool severalSteps = static_cast<double>(pps) < 1.0 - static_cast<double>(Z_float_EPS);
            RememberInitialState(object, severalSteps ? InitialStateCopy(r) : nullptr);
        }
        object->SetNonOperatedProportion(1.0f);
        object->SetOperatedProportion(0.0f);
    }
}
