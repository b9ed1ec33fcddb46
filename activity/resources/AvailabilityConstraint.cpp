/*
 * Decides whether an availability constraint holds, answering 1 or 0. The base check reads the
 * entity's kind bits and forwards to the time, state or capacity version. Time compares the
 * simulation clock with intervals, state runs a predicate and then tests the resource against
 * value specs, and capacity leaves the verdict to predicate 131. The standard capacity class gives
 * 131 a body that sets the resource's demanded amounts against its supplied ones. Base
 * constructors run first, so a derived class can build on what its parent added.
 */
#include "activity/resources/AvailabilityConstraint.h"

#include <cstdio>
#include <cstdlib>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceKinds.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/Interval.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"

// --- 125 ----------------------------------------------------------------------------

AvailabilityConstraint::AvailabilityConstraint()
{
    C_EnterClass(this, 125, nullptr);
    C_AddConstant(this, new DescribedResource());
}

// Enters no class and adds no constant here; copying is left entirely to Entity, and the derived
// copy constructors follow the same pattern.
AvailabilityConstraint::AvailabilityConstraint(AvailabilityConstraint const& source) : Entity(source) {}

int AvailabilityConstraint::Check()
{
    std::uint32_t kinds = C_KindsOf(this);
    // Bits are tried in the order time, state, capacity, and the first match alone decides.
    if (kinds & C_KIND_TIME_CONSTRAINT)
        return static_cast<TimeAvailabilityConstraint*>(this)->Check();
    if (kinds & C_KIND_STATE_CONSTRAINT)
        return static_cast<StateAvailabilityConstraint*>(this)->Check();
    if (kinds & C_KIND_CAPACITY_CONSTRAINT)
        return static_cast<CapacityAvailabilityConstraint*>(this)->Check();
    // With none of the three bits set, nothing restricts availability.
    return 1;
}

// --- 126 ----------------------------------------------------------------------------

TimeAvailabilityConstraint::TimeAvailabilityConstraint()
{
    C_EnterClass(this, 126, nullptr);
    C_AddConstant(this, new TimeDomainAttribute());
}

TimeAvailabilityConstraint::TimeAvailabilityConstraint(TimeAvailabilityConstraint const& source)
    : AvailabilityConstraint(source)
{
}

int TimeAvailabilityConstraint::Check()
{
    Tableau<IntInterval*>* domain = GetIntDomainConstValue(Z_TIME_DOMAIN_ATTRIBUTE);
    if (domain == nullptr)
        return 0;
    int clock = pCurrentSim->Clock();
    // Intervals are alternatives: one that holds the clock is enough. An empty domain therefore
    // fails, just as a null one does.
    for (int i = 0; i < domain->size(); ++i)
        if ((*domain)[i]->Holds(clock))
            return 1;
    return 0;
}

// --- 127 ----------------------------------------------------------------------------

StateAvailabilityConstraint::StateAvailabilityConstraint()
{
    C_EnterClass(this, 127, nullptr);
    C_AddConstant(this, new StateDomain());
    AddMethod(new StateRelatedPredicate());
}

StateAvailabilityConstraint::StateAvailabilityConstraint(StateAvailabilityConstraint const& source)
    : AvailabilityConstraint(source)
{
}

int StateAvailabilityConstraint::Check()
{
    // Predicate 130 is a gate: when it fails, the domain is not consulted.
    if (!ExecPredicate(130))
        return 0;
    // Unlike the time check, a missing domain here means no restriction.
    Tableau<DescValueSpec*>* domain = GetDescValueSpecTabConstValue(101);
    if (domain == nullptr)
        return 1;
    auto* resource = static_cast<DescriptedEntity*>(GetEntityConstValue(41));
    // Specs are cumulative: the first one that rejects the resource fails the check, and an empty
    // domain passes.
    for (int i = 0; i < domain->size(); ++i)
        if (!(*domain)[i]->IsInDomain(resource))
            return 0;
    return 1;
}

// --- 128, 129 -----------------------------------------------------------------------

CapacityAvailabilityConstraint::CapacityAvailabilityConstraint()
{
    C_EnterClass(this, 128, nullptr);
    AddMethod(new CapacityOfferDemandComparison());
}

CapacityAvailabilityConstraint::CapacityAvailabilityConstraint(CapacityAvailabilityConstraint const& source)
    : AvailabilityConstraint(source)
{
}

int CapacityAvailabilityConstraint::Check()
{
    return ExecPredicate(131) ? 1 : 0;
}

StandardCapacityAvailabilityConstraint::StandardCapacityAvailabilityConstraint()
{
    C_EnterClass(this, 129, nullptr);
    // Must follow the base constructor, which adds the comparison method that receives this body.
    AssignBody(131, capacityOfferDemandComparison_standard_Body);
}

StandardCapacityAvailabilityConstraint::StandardCapacityAvailabilityConstraint(
    StandardCapacityAvailabilityConstraint const& source)
    : CapacityAvailabilityConstraint(source)
{
}

// --- the standard comparison --------------------------------------------------------

namespace {

// One side of a comparison in both kinds; -9 where the capacity says
// nothing of that kind.
struct Quantity {
    // The -9 also decides mismatches: an integer demand of 2 against a float supply leaves
    // offered.i at -9, and 2 > -9 refuses it.
    int i = -9;
    float x = -9.0f;
};

} // namespace

bool capacityOfferDemandComparison_standard_Body(EntityMethod* m)
{
    Entity* constraint = m->DescribedEntity();
    auto* r = static_cast<Entity*>(constraint->GetEntityConstValue(41));
    // Both flags at 1 end the whole process, not just this check.
    if (r->GetIntConstValue(65) == 1 && r->GetIntConstValue(67) == 1) {
        std::printf("\n!!! Une CapacityAvailabilityConstraint est attachée à la DiscreteStateResource atomique '%s'\n",
                    r->InstanceName());
        std::fflush(stdout);
        std::exit(1);
    }
    auto* demand = static_cast<Entity*>(r->GetEntityConstValue(86));
    auto* supply = static_cast<MultipleResourceCapacity*>(r->GetEntityConstValue(87));
    bool answer = true;
    Tableau<BasicEntity*> demands = demand->GetElementTab();
    for (int k = 0; k < demands.size(); ++k) {
        auto* d = static_cast<Entity*>(demands[k]);
        std::uint32_t dk = C_KindsOf(d);
        Quantity asked;
        bool in = true;
        bool integer = true;
        // Stock bits are tested first, so they win if a resource capacity bit is also set. A
        // negative 179 switches to 180 and clears "in", so the supply is later read on the same
        // side: 179 = -1 and 180 = 5 against a supplied 180 of 3 gives 5 > 3, a refusal.
        if (dk & C_KIND_INTEGER_STOCK_CAPACITY) {
            asked.i = d->GetIntValue(179);
            if (asked.i < 0) {
                asked.i = d->GetIntValue(180);
                in = false;
            }
        } else if (dk & C_KIND_FLOAT_STOCK_CAPACITY) {
            integer = false;
            asked.x = d->GetFloatValue(171);
            if (asked.x < 0.0f) {
                asked.x = d->GetFloatValue(172);
                in = false;
            }
        } else if (dk & C_KIND_INTEGER_RESOURCE_CAPACITY) {
            asked.i = d->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE);
        } else if (dk & C_KIND_FLOAT_RESOURCE_CAPACITY) {
            integer = false;
            asked.x = d->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE);
        }
        // Entries with id 41 are skipped before the lookup, so they need no matching supply.
        int id = d->GetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE);
        if (id == 41)
            continue;
        Entity* s = supply->GetSingleResourceCapacity(id);
        if (s == nullptr)
            InexistantResourceCapacity(supply, r, id, "standard capacityOfferDemandComparison");
        std::uint32_t sk = C_KindsOf(s);
        Quantity offered;
        // A supply that is not a stock offers the maximum of its type, so it cannot refuse a
        // demand of that type.
        if (sk & C_KIND_INTEGER_STOCK_CAPACITY)
            offered.i = s->GetIntValue(in ? 179 : 180);
        else if (sk & C_KIND_FLOAT_STOCK_CAPACITY)
            offered.x = s->GetFloatValue(in ? 171 : 172);
        else if (sk & C_KIND_INTEGER_RESOURCE_CAPACITY)
            offered.i = Z_INTMAX;
        else if (sk & C_KIND_FLOAT_RESOURCE_CAPACITY)
            offered.x = Z_FLOATMAX;
        // Equal amounts pass. A refusal does not stop the loop, so later demands still have their
        // supply looked up; with no demands the answer stays true.
        if (integer ? asked.i > offered.i : asked.x > offered.x)
            answer = false;
    }
    return answer;
}
