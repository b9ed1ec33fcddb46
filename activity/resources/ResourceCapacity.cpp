/*
 * Builds, copies and deletes capacity entities, the sets that gather them, and the parts a
 * capacitated resource keeps for itself. A resource's life passes through three calls:
 * C_AddCapacityParts at construction, C_OwnCapacityParts on a fresh copy, and
 * C_DeleteCapacityParts at destruction. What ties them together is attribute 41, which names the
 * resource a set or standard constraint belongs to. A part naming another resource is treated as
 * shared, so it is replaced in a copy and left alone on deletion. Any code that makes or moves
 * such a part must therefore set 41 correctly.
 */
#include "activity/resources/ResourceCapacity.h"

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceKinds.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/Teardown.h"

// --- 112 --------------------------------------------------------------------------

MultipleResourceCapacity::MultipleResourceCapacity()
{
    C_EnterClass(this, 112, nullptr);
    C_AddConstant(this, new DescribedResource());
    ElementClassId(113);
}

MultipleResourceCapacity::MultipleResourceCapacity(MultipleResourceCapacity const& source) : Entity(source)
{
    C_TraceCopy("\n++copy construction de MultipleResourceCapacity ", this, &source);
}

MultipleResourceCapacity::MultipleResourceCapacity(MultipleResourceCapacity const& source, int depth)
    : Entity(source, depth)
{
    C_TraceCopy("\n++copy construction de MultipleResourceCapacity ", this, &source);
}

Entity* MultipleResourceCapacity::GetSingleResourceCapacity(int id) const
{
    // The scan is linear and stops at the first match, so when two capacities carry the same id
    // the later one is never returned. Id 0 is an ordinary key here, not a sign of absence.
    for (int i = 0; i < mElementTab.size(); ++i) {
        auto* c = static_cast<Entity*>(mElementTab[i]);
        if (c->GetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE) == id)
            return c;
    }
    return nullptr;
}

// --- 113 to 118 -------------------------------------------------------------------

ResourceCapacity::ResourceCapacity()
{
    C_EnterClass(this, 113, nullptr);
    C_AddConstant(this, new TypeAttribute(), 1);
    C_AddConstant(this, new DescriptorIdAttribute());
    C_AddConstant(this, new DescriptorNameAttribute());
    C_AddConstant(this, new DescribedResource());
    AddSuperSetClassId(112);
}

ResourceCapacity::ResourceCapacity(ResourceCapacity const& source) : Entity(source)
{
    C_TraceCopy("\n++copy construction de ResourceCapacity ", this, &source);
}

IntegerResourceCapacity::IntegerResourceCapacity()
{
    C_EnterClass(this, 114, nullptr);
    // The base constructor has already added attribute 1, so only its value is set here; the
    // amount itself goes in an attribute whose type matches, integer for 2 and float for 3.
    SetIntConstValue(Z_TYPE_ATTRIBUTE, 2);
    C_AddVariable(this, new AnonymousIntAttribute());
}

IntegerResourceCapacity::IntegerResourceCapacity(IntegerResourceCapacity const& source) : ResourceCapacity(source)
{
    C_TraceCopy("\n++copy construction de IntegerResourceCapacity ", this, &source);
}

FloatResourceCapacity::FloatResourceCapacity()
{
    C_EnterClass(this, 115, nullptr);
    SetIntConstValue(Z_TYPE_ATTRIBUTE, 3);
    C_AddVariable(this, new AnonymousFloatAttribute());
}

FloatResourceCapacity::FloatResourceCapacity(FloatResourceCapacity const& source) : ResourceCapacity(source)
{
    C_TraceCopy("\n++copy construction de FloatResourceCapacity ", this, &source);
}

IntegerStockCapacity::IntegerStockCapacity()
{
    C_EnterClass(this, 117, nullptr);
    SetIntConstValue(Z_TYPE_ATTRIBUTE, 2);
    C_AddConstant(this, new IntUpperLevel());
    C_AddConstant(this, new IntLowerLevel());
    C_AddVariable(this, new IntCurrentLevel());
    C_AddVariable(this, new IntInCapacity(), 1);
    C_AddVariable(this, new IntOutCapacity(), 1);
    // Attribute 178 has to be added before the monitor can be attached to it, and the two rooms
    // that the monitor recomputes are in place by then as well.
    IntegerStockCapacityIntCurrentLevelMonitor->AttachToDescriptor(this, 178);
}

IntegerStockCapacity::IntegerStockCapacity(IntegerStockCapacity const& source) : ResourceCapacity(source) {}

int IntegerStockCapacity::IsInCapacityPositive()
{
    // The comparison is strict: a full stock, with room 0, answers 0, and so does a stock whose
    // level was never set, since its room is still -9.
    return GetIntValue(179) > 0 ? 1 : 0;
}

FloatStockCapacity::FloatStockCapacity()
{
    C_EnterClass(this, 118, nullptr);
    SetIntConstValue(Z_TYPE_ATTRIBUTE, 3);
    C_AddConstant(this, new FloatUpperLevel());
    C_AddConstant(this, new FloatLowerLevel());
    C_AddVariable(this, new FloatCurrentLevel());
    C_AddVariable(this, new FloatInCapacity(), 1);
    C_AddVariable(this, new FloatOutCapacity(), 1);
    FloatStockCapacityFloatCurrentLevelMonitor->AttachToDescriptor(this, 170);
}

FloatStockCapacity::FloatStockCapacity(FloatStockCapacity const& source) : ResourceCapacity(source) {}

int FloatStockCapacity::IsInCapacityPositive()
{
    return GetFloatValue(171) > 0.0f ? 1 : 0;
}

// --- copies and deletion ------------------------------------------------------------

Entity* C_CopyResourceCapacity(Entity* c)
{
    // The kind bits select the constructor because nothing here is virtual. A capacity of none of
    // the four kinds is copied as a bare ResourceCapacity, so c must be at least of class 113 for
    // the last cast to hold.
    std::uint32_t kinds = C_KindsOf(c);
    if (kinds & C_KIND_INTEGER_STOCK_CAPACITY)
        return new IntegerStockCapacity(*static_cast<IntegerStockCapacity*>(c));
    if (kinds & C_KIND_FLOAT_STOCK_CAPACITY)
        return new FloatStockCapacity(*static_cast<FloatStockCapacity*>(c));
    if (kinds & C_KIND_INTEGER_RESOURCE_CAPACITY)
        return new IntegerResourceCapacity(*static_cast<IntegerResourceCapacity*>(c));
    if (kinds & C_KIND_FLOAT_RESOURCE_CAPACITY)
        return new FloatResourceCapacity(*static_cast<FloatResourceCapacity*>(c));
    return new ResourceCapacity(*static_cast<ResourceCapacity*>(c));
}

MultipleResourceCapacity* C_CopyCapacitySet(MultipleResourceCapacity* s, Entity* resource)
{
    // Depth 0 leaves the new set empty. With the deep copy the loop below would add a second copy
    // of each capacity.
    auto* copy = new MultipleResourceCapacity(*s, 0);
    // The copied attribute still names the source's resource. Redirecting it is what makes
    // C_DeleteCapacityParts recognise the set as belonging to the new resource.
    copy->SetEntityConstValue(41, resource);
    Tableau<BasicEntity*> capacities = s->GetElementTab();
    // Each slot gets its own copy, so a set holding one capacity twice yields two separate
    // capacities.
    for (int i = 0; i < capacities.size(); ++i)
        copy->AddElement(C_CopyResourceCapacity(static_cast<Entity*>(capacities[i])), 0);
    return copy;
}

void C_DeleteCapacitySet(Entity* s)
{
    if (s == nullptr)
        return;
    // A set may hold a capacity twice: each is deleted once.
    Tableau<BasicEntity*> held = s->GetElementTab();
    Tableau<BasicEntity*> capacities;
    for (int i = 0; i < held.size(); ++i)
        capacities.push_back_ifnew(held[i]);
    // The set goes first, while its elements still exist; the capacities stay reachable through
    // the table gathered above.
    DeleteEntity(s);
    for (int i = 0; i < capacities.size(); ++i)
        DeleteEntity(capacities[i]);
}

// --- the owned parts of a capacitated resource -------------------------------------------

namespace {

const int kCapacitySetIds[] = {86, 87}; // demand, supply

MultipleResourceCapacity* NewCapacitySet(Entity* r)
{
    auto* s = new MultipleResourceCapacity();
    s->SetEntityConstValue(41, r);
    return s;
}

StandardCapacityAvailabilityConstraint* NewStandardConstraint(Entity* r)
{
    auto* c = new StandardCapacityAvailabilityConstraint();
    c->SetEntityConstValue(41, r);
    return c;
}

// Whether c is a standard constraint that r created (it names r).
bool IsOwnStandardConstraint(BasicEntity* c, Entity* r)
{
    // The class symbol is compared exactly, so a constraint of a class derived from 129 does not
    // count as a standard one and is neither replaced nor deleted here.
    return c->ClassId() == 129 && static_cast<Entity*>(c)->GetEntityConstValue(41) == r;
}

} // namespace

// Each attribute is added before its value is set, and table 34 before its first element. Every
// part is created already naming r, so it counts as owned from the start.
void C_AddCapacityParts(Entity* r, bool constraintPrivate)
{
    C_AddConstant(r, new ResourceCapacityDemand(), 1);
    r->SetEntityConstValue(86, NewCapacitySet(r));
    C_AddConstant(r, new ResourceCapacitySupply(), 1);
    r->SetEntityConstValue(87, NewCapacitySet(r));
    C_AddConstant(r, new CapacityAvailabilityAttribute(), constraintPrivate ? 1 : 0);
    r->AddEntityValueElement(34, NewStandardConstraint(r));
}

// Runs after the kernel's copy, when r's attributes still point at the source's parts. For a copy
// B of A, attribute 86 holds a set whose 41 is A; as A is not B, B receives a new set naming B. A
// second call finds B named everywhere and changes nothing.
void C_OwnCapacityParts(Entity* r)
{
    for (int id : kCapacitySetIds) {
        auto* shared = static_cast<MultipleResourceCapacity*>(r->GetEntityConstValue(id));
        if (shared != nullptr && shared->GetEntityConstValue(41) != r)
            r->SetEntityConstValue(id, C_CopyCapacitySet(shared, r));
    }
    Tableau<BasicEntity*>* constraints = r->GetEntityTabConstValue(34);
    for (int i = 0; constraints != nullptr && i < constraints->size(); ++i) {
        BasicEntity* c = (*constraints)[i];
        // The new constraint takes the old one's slot, so the table keeps its length and order and
        // the loop index stays valid. The old constraint is not deleted, as it belongs to the
        // source.
        if (c->ClassId() == 129 && !IsOwnStandardConstraint(c, r))
            (*constraints)[i] = NewStandardConstraint(r);
    }
}

void C_DeleteCapacityParts(Entity* r)
{
    for (int id : kCapacitySetIds) {
        Entity* s = static_cast<Entity*>(r->GetEntityConstValue(id));
        if (s != nullptr && s->GetEntityConstValue(41) == r) {
            // The reference is cleared before the deletion so that r never points at a deleted
            // set.
            r->SetEntityConstValue(id, nullptr);
            C_DeleteCapacitySet(s);
        }
    }
    // Owned constraints are gathered first and removed in a second loop, because removing an
    // element while walking the same table would shift the entries still to be visited. A
    // constraint listed twice is gathered, and so deleted, once.
    Tableau<BasicEntity*>* constraints = r->GetEntityTabConstValue(34);
    Tableau<BasicEntity*> owned;
    for (int i = 0; constraints != nullptr && i < constraints->size(); ++i)
        if (IsOwnStandardConstraint((*constraints)[i], r))
            owned.push_back_ifnew((*constraints)[i]);
    for (int i = 0; i < owned.size(); ++i) {
        r->RemoveEntityValueElement(34, owned[i]);
        DeleteEntity(owned[i]);
    }
}
