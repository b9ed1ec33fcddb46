/*
 * Carries out single passes of a transfer and works out what a pass may move. A caller gets a
 * destination, caps a quantity with ZA_CapTransferAmount, then calls a pass function, which writes
 * the arguments onto the operation and executes its state-transition predicate. The bodies at the
 * end read those arguments back from the method they are given, so the two sides share no state
 * except the argument ids. Arguments must therefore be written before the predicate is executed,
 * and the predicate's answer is handed back unchanged.
 */
#include "activity/decision/TransferOperations.h"

#include <cstdio>

#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"

namespace {

enum : int {
    STATE_TRANSITION = 115,
    OP_TARGET_ARG = 51,
    SOURCE_ARG = 52,
    DESTINATION_ARG = 53,
    DESCRIPTOR_ID_ARG = 1,
    CANDIDATE_INT_ARG = 31,
    CANDIDATE_FLOAT_ARG = 32,
    DESTINATION_SPEC = 162,
    RESOURCE_ENTITY = 89,
    SUPPLY = 87,
    INT_IN_CAPACITY = 179,
    FLOAT_IN_CAPACITY = 171,
    REUSABLE_CAPACITATED = 99,
    CONSUMABLE_CAPACITATED = 100
};

Entity* ResourceOf(Entity* object)
{
    return static_cast<Entity*>(object->GetBasicEntityConstValue(RESOURCE_ENTITY));
}

// The supplied capacity of id qid of the destination's resource when that
// resource is a capacitated single and the capacity a stock of the kind
// asked; else null (nothing caps the pass).
Entity* StockCapacityOf(Entity* destination, int qid, std::uint32_t stockKind)
{
    // Null covers four cases: no resource, a resource of another kind, no supply or no capacity
    // for qid, and a capacity of the other numeric kind. An integer stock thus never limits a
    // float amount.
    Entity* r = ResourceOf(destination);
    if (r == nullptr || !(C_KindsOf(r) & C_KIND_SINGLE_CAPACITATED))
        return nullptr;
    auto* supply = static_cast<MultipleResourceCapacity*>(r->GetBasicEntityConstValue(SUPPLY));
    Entity* c = supply == nullptr ? nullptr : supply->GetSingleResourceCapacity(qid);
    return c != nullptr && (C_KindsOf(c) & stockKind) ? c : nullptr;
}

// The target is what the body acts on: the moved entity for a unit pass, the source's resource for
// a quantity pass. Source and destination are the objects that refer to resources, not the
// resources themselves.
void SetPassArguments(Operation* o, BasicEntity* target, Entity* source, Entity* destination)
{
    o->SetEntityArgValue(STATE_TRANSITION, OP_TARGET_ARG, target);
    o->SetEntityArgValue(STATE_TRANSITION, SOURCE_ARG, source);
    o->SetEntityArgValue(STATE_TRANSITION, DESTINATION_ARG, destination);
}

// The capacity operations of one side of a quantity transfer, by type.
void Consume(Entity* r, int id, int q) { static_cast<SingleCapacitatedConsumableResource*>(r)->ConsumeCapacity(id, q); }
// The casts here and in Use and Refill are unchecked; they hold because TransferQuantity tests the
// resource's class before each call.
void Consume(Entity* r, int id, float q)
{
    static_cast<SingleCapacitatedConsumableResource*>(r)->ConsumeCapacity(id, q);
}
void Use(Entity* r, int id, int q) { static_cast<SingleCapacitatedReusableResource*>(r)->UseCapacity(id, q); }
void Use(Entity* r, int id, float q) { static_cast<SingleCapacitatedReusableResource*>(r)->UseCapacity(id, q); }
void Refill(Entity* r, int id, int q) { static_cast<SingleCapacitatedReusableResource*>(r)->RefillCapacity(id, q); }
void Refill(Entity* r, int id, float q) { static_cast<SingleCapacitatedReusableResource*>(r)->RefillCapacity(id, q); }
// The unnamed pointer only selects the overload by type, since C++ cannot overload on the return
// type; it is never read, so callers pass null.
int ValueOf(Entity* r, int id, int*) { return r->GetIntVarValue(id); }
float ValueOf(Entity* r, int id, float*) { return r->GetFloatVarValue(id); }
void Store(Entity* r, int id, int v) { r->SetIntVarValue(id, v); }
void Store(Entity* r, int id, float v) { r->SetFloatVarValue(id, v); }

// The quantity bodies, one for both types: q leaves the source's variable
// and its capacity (consumed, or used), reaches the destination's variable
// and its capacity (consumed by -q, or refilled). Always true.
template <class Value>
bool TransferQuantity(EntityMethod* m, Value q)
{
    // The target is already the source's resource, whereas the destination argument still has to
    // be resolved to its resource.
    Entity* src = m->GetEntityArgValue(OP_TARGET_ARG);
    Entity* dst = ResourceOf(m->GetEntityArgValue(DESTINATION_ARG));
    int id = m->GetIntArgValue(DESCRIPTOR_ID_ARG);
    // With 10 in the source, 4 in the destination and q = 3, the variables end at 7 and 7. No
    // bound is tested here, so q has to be capped beforehand.
    Store(src, id, ValueOf(src, id, static_cast<Value*>(nullptr)) - q);
    // A resource of neither class has only its variable changed.
    if (src->IsInstanceOf(CONSUMABLE_CAPACITATED))
        Consume(src, id, q);
    else if (src->IsInstanceOf(REUSABLE_CAPACITATED))
        Use(src, id, q);
    // The destination is read after the source has been written, so if both are the same resource
    // the two changes cancel out.
    Store(dst, id, ValueOf(dst, id, static_cast<Value*>(nullptr)) + q);
    if (dst->IsInstanceOf(CONSUMABLE_CAPACITATED))
        Consume(dst, id, -q);
    else if (dst->IsInstanceOf(REUSABLE_CAPACITATED))
        Refill(dst, id, q);
    return true;
}

} // namespace

Entity* ZA_TransferDestination(PrimitiveActivity* activity, int capacityId)
{
    auto* spec = static_cast<OperatedObjectSpecification*>(activity->GetBasicEntityVarValue(DESTINATION_SPEC));
    auto* destination = static_cast<Entity*>(spec->CurrentTransferDestination(capacityId));
    if (destination == nullptr) {
        std::printf("\n!!! Aucune entité n'est trouvée possible en position de destinataire \n    de l'activité de "
                    "transfert '%s'\n",
                    activity->InstanceName());
        Activity::EndRun();
    }
    return destination;
}

// With an amount of 8 and room for 5 the answer is 5; with no stock found, the cap is Z_INTMAX and
// 8 comes back whole.
int ZA_CapTransferAmount(int amount, Entity* destination, int qid)
{
    Entity* stock = StockCapacityOf(destination, qid, C_KIND_INTEGER_STOCK_CAPACITY);
    int cap = stock == nullptr ? Z_INTMAX : stock->GetIntValue(INT_IN_CAPACITY);
    return amount < cap ? amount : cap;
}

float ZA_CapTransferAmount(float amount, Entity* destination, int qid)
{
    Entity* stock = StockCapacityOf(destination, qid, C_KIND_FLOAT_STOCK_CAPACITY);
    float cap = stock == nullptr ? Z_FLOATMAX : stock->GetFloatValue(FLOAT_IN_CAPACITY);
    return amount < cap ? amount : cap;
}

bool ZA_RunUnitTransferPass(Operation* o, BasicEntity* entity, Entity* source, Entity* destination)
{
    SetPassArguments(o, entity, source, destination);
    return o->ExecPredicate(STATE_TRANSITION);
}

// The overload must match the operation's class: this one fills the integer amount argument, which
// only the integer body reads, and the float one fills its own.
bool ZA_RunQuantityTransferPass(Operation* o, Entity* source, Entity* destination, int qid, int amount)
{
    SetPassArguments(o, ResourceOf(source), source, destination);
    o->SetIntArgValue(STATE_TRANSITION, DESCRIPTOR_ID_ARG, qid);
    o->SetIntArgValue(STATE_TRANSITION, CANDIDATE_INT_ARG, amount);
    return o->ExecPredicate(STATE_TRANSITION);
}

bool ZA_RunQuantityTransferPass(Operation* o, Entity* source, Entity* destination, int qid, float amount)
{
    SetPassArguments(o, ResourceOf(source), source, destination);
    o->SetIntArgValue(STATE_TRANSITION, DESCRIPTOR_ID_ARG, qid);
    o->SetFloatArgValue(STATE_TRANSITION, CANDIDATE_FLOAT_ARG, amount);
    return o->ExecPredicate(STATE_TRANSITION);
}

bool unitGranulatedTransferOperation_stateTransitionProcedure_Body(EntityMethod* m)
{
    BasicEntity* e = m->GetEntityArgValue(OP_TARGET_ARG);
    Entity* src = ResourceOf(m->GetEntityArgValue(SOURCE_ARG));
    Entity* dst = ResourceOf(m->GetEntityArgValue(DESTINATION_ARG));
    // A non-null answer means refusal. Adding before removing lets a refused addition return while
    // the source still holds the entity.
    if (dst->AddElement(e) != nullptr)
        return false;
    // A refused removal leaves e in both sets.
    return src->RemoveElement(e) == nullptr;
}

bool intQuantityGranulatedTransferOperation_stateTransitionProcedure_Body(EntityMethod* m)
{
    return TransferQuantity<int>(m, m->GetIntArgValue(CANDIDATE_INT_ARG));
}

bool floatQuantityGranulatedTransferOperation_stateTransitionProcedure_Body(EntityMethod* m)
{
    return TransferQuantity<float>(m, m->GetFloatArgValue(CANDIDATE_FLOAT_ARG));
}
