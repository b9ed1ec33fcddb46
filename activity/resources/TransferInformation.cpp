/*
 * Turns the quantity described by a transfer's information into a capacity demand, and decides
 * whether a table of operated objects meets such a demand. SetCapacityDemand reads the quantity
 * and looks through the objects to their resources to choose the kind of capacity. The resulting
 * set then goes to one of the two tests, which reach the same resources again. A caller must know
 * which test it uses, because one consumes the demand and the other does not.
 */
#include "activity/resources/TransferInformation.h"

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/ResourceSet.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/Teardown.h"

namespace {

const int kResourceEntity = 89;
const int kDescribedResource = 41;
const int kDemand = 86;

Entity* ResourceOf(BasicEntity* object)
{
    // The casts are unchecked: each object must be an Entity whose attribute 89 holds an Entity,
    // as callers use the result directly.
    return static_cast<Entity*>(static_cast<Entity*>(object)->GetBasicEntityConstValue(kResourceEntity));
}

// The number of elements of the objects' resources, together.
int ElementsOf(Tableau<BasicEntity*>* objects)
{
    // An empty table gives 0, and a resource reached through two objects counts twice.
    int total = 0;
    for (int i = 0; i < objects->size(); ++i)
        total += ResourceOf((*objects)[i])->GetNumberOfElements();
    return total;
}

} // namespace

TransferInformation::TransferInformation()
{
    C_EnterClass(this, 65, "\n+Construction du TransferInformation ");
    C_AddConstant(this, new TransferQuantityId());
    C_AddConstant(this, new TransferQuantityOption());
    C_AddConstant(this, new TransferQuantityIntValue());
    C_AddConstant(this, new TransferRemQuantityIntValue(), 1);
    C_AddConstant(this, new TransferQuantityFloatValue());
    C_AddConstant(this, new TransferRemQuantityFloatValue(), 1);
    C_AddConstant(this, new DistributionMode());
    C_AddConstant(this, new AttachedEntity());
    // While these have no body, SetCapacityDemand falls back on the remaining quantities declared
    // above, not on the totals.
    AddMethod(new SetUserTransferedIntQuantity());
    AddMethod(new SetUserTransferedFloatQuantity());
}

MultipleResourceCapacity* SetCapacityDemand(TransferInformation* ti, Tableau<BasicEntity*>* objects, bool destination)
{
    int q = ti->GetIntConstValue(ZA_TRANSFER_QUANTITY_ID);
    int option = ti->GetIntConstValue(ZA_TRANSFER_QUANTITY_OPTION);
    // Both quantities are fetched on every call, even if only one or neither ends up in the
    // demand, so a model method must tolerate being run repeatedly.
    int qi = ti->HasBody(ZA_SET_USER_TRANSFERED_INT_QUANTITY)
                 ? ti->ExecIntMethod(ZA_SET_USER_TRANSFERED_INT_QUANTITY)
                 : ti->GetIntConstValue(ZA_TRANSFER_REM_QUANTITY_INT_VALUE);
    float qf = ti->HasBody(ZA_SET_USER_TRANSFERED_FLOAT_QUANTITY)
                   ? ti->ExecFloatMethod(ZA_SET_USER_TRANSFERED_FLOAT_QUANTITY)
                   : ti->GetFloatConstValue(ZA_TRANSFER_REM_QUANTITY_FLOAT_VALUE);
    const int intRoom = destination ? 179 : 180;
    const int floatRoom = destination ? 171 : 172;

    Entity* capacity = nullptr;
    if (q == 0) {
        int amount = ElementsOf(objects);
        // The resources' own count is the ceiling. With 12 elements and a non-zero option, a
        // quantity of 5 gives 5 and one of 20 gives 12; option 0 gives 12 in both cases.
        if (option != 0 && qi < amount)
            amount = qi;
        capacity = new IntegerStockCapacity();
        capacity->SetIntValue(intRoom, amount);
        capacity->SetStringConstValue(Z_DESCRIPTOR_NAME_ATTRIBUTE, "elements");
    } else {
        Entity* r = nullptr;
        try {
            r = ResourceOf(objects->get_nth(0));
        } catch (int code) {
            TabIndexOutOfRange(code, "SetCapacityDemand", *objects, 0, true);
        }
        // Only the first object's resource decides the kind, so the demand suits the whole table
        // only if the others are of the same kind.
        bool stock = C_IsKind(r, C_KIND_SINGLE_STOCK);
        // An integer quantity of 0 counts as set: it gives an integer demand of 0, and the real
        // quantity is ignored.
        if (qi >= -8) {
            capacity = stock ? static_cast<Entity*>(new IntegerStockCapacity()) : new IntegerResourceCapacity();
            capacity->SetIntValue(stock ? intRoom : Z_ANONYMOUS_INT_ATTRIBUTE, qi);
        } else {
            capacity = stock ? static_cast<Entity*>(new FloatStockCapacity()) : new FloatResourceCapacity();
            capacity->SetFloatValue(stock ? floatRoom : Z_ANONYMOUS_FLOAT_ATTRIBUTE, qf);
        }
        capacity->SetStringConstValue(Z_DESCRIPTOR_NAME_ATTRIBUTE, "'?'");
    }
    capacity->SetEntityConstValue(kDescribedResource, nullptr);
    // ZA_PassesElementTest later branches on this id.
    capacity->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, q);
    auto* demand = new MultipleResourceCapacity();
    demand->AddElement(capacity);
    return demand;
}

HomogeneousAggregatedCapacitatedResource* MakeAggregatedCapacitatedResource(Tableau<BasicEntity*>* objects)
{
    auto* aggregate = new HomogeneousAggregatedCapacitatedResource();
    for (int i = 0; i < objects->size(); ++i)
        aggregate->AddElement(ResourceOf((*objects)[i]));
    return aggregate;
}

HomogeneousAggregatedCapacitatedResource* MakeAggregatedCapacitatedResource(AllocatedOperatedObjectSet* set)
{
    // The local copy only has to last for the call below, which reads the elements and does not
    // keep the table.
    Tableau<BasicEntity*> objects = set->GetElementTab();
    return MakeAggregatedCapacitatedResource(&objects);
}

bool ZA_PassesCapacityTest(Tableau<BasicEntity*>* objects, MultipleResourceCapacity* demand)
{
    HomogeneousAggregatedCapacitatedResource* aggregate = MakeAggregatedCapacitatedResource(objects);
    aggregate->SetResourceCapacitySupplyFromElements();
    // The aggregate's own demand is fetched before the replacement, which would lose the pointer,
    // and deleted after it, so that the aggregate never refers to a freed set.
    auto* own = static_cast<Entity*>(aggregate->GetEntityConstValue(kDemand));
    aggregate->SetEntityConstValue(kDemand, demand);
    C_DeleteCapacitySet(own);
    // Adopted: the aggregate deletes the sets that name it.
    demand->SetEntityConstValue(kDescribedResource, aggregate);
    // The answer must be read before the aggregate is deleted, as demand goes with it.
    bool passes = aggregate->CheckCapacityAvailabilityConstraints() != 0;
    C_DeleteEntity(aggregate);
    return passes;
}

bool ZA_PassesElementTest(Tableau<BasicEntity*>* objects, MultipleResourceCapacity* demand)
{
    bool passes = true;
    Tableau<BasicEntity*> capacities = demand->GetElementTab();
    for (int i = 0; i < capacities.size(); ++i) {
        auto* c = static_cast<Entity*>(capacities[i]);
        int id = c->GetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE);
        if (id == 41)
            continue;
        // A non-zero id only warns and leaves the result true. For elements, resources of 3 and 4
        // against an out room of 5 pass, since 7 >= 5. The amount is read from 180, so the demand
        // must have been built for a source; a destination's is stored under 179.
        if (id != 0)
            NonElementTransferActivityFromNotCapacitatedResource(objects);
        else
            passes = ElementsOf(objects) >= c->GetIntValue(180);
    }
    return passes;
}
