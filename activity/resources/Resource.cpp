#include "activity/resources/Resource.h"

#include <cstdio>
#include <unordered_set>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/SingleResource.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

Resource::Resource()
{
    C_EnterClass(this, 81, "\n+Construction de la ressource ");
    C_AddConstant(this, new IsSingle(), 1);
    C_AddConstant(this, new IsPermanent());
    C_AddVariable(this, new AvailabilityStatus());
    ResourceAvailabilityStatusMonitor->AttachToDescriptor(this, 156);
    AddSuperSetClassId(47);
}

Resource::Resource(Resource const& source) : Entity(source, false) {}

Resource::~Resource()
{
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n-Destruction de la ressource ", stdout);
        ReportAddress(this);
    }
}

namespace {

// The check of r's own kind: a single resource, a heterogeneous aggregate, a
// homogeneous aggregate of discrete states or of capacities; 1 for any
// other resource.
template <class Check>
int ByOwnKind(Resource* r, Check check)
{
    std::uint32_t kinds = C_KindsOf(r);
    if (kinds & C_KIND_SINGLE)
        return check(static_cast<SingleResource*>(r));
    if (kinds & C_KIND_HETEROGENEOUS_AGGREGATE)
        return check(static_cast<HeterogeneousAggregatedResource*>(r));
    if (kinds & C_KIND_HOMOGENEOUS_DISCRETE_STATE)
        return check(static_cast<HomogeneousAggregatedDiscreteStateResource*>(r));
    if (kinds & C_KIND_HOMOGENEOUS_CAPACITATED)
        return check(static_cast<HomogeneousAggregatedCapacitatedResource*>(r));
    return 1;
}

} // namespace

int Resource::CheckTimeAvailabilityConstraint()
{
    std::uint32_t kinds = C_KindsOf(this);
    if (kinds & C_KIND_SINGLE)
        return static_cast<SingleResource*>(this)->CheckTimeAvailabilityConstraint();
    if (kinds & C_KIND_HETEROGENEOUS_AGGREGATE)
        return static_cast<HeterogeneousAggregatedResource*>(this)->CheckTimeAvailabilityConstraint();
    if (kinds & C_KIND_HOMOGENEOUS_AGGREGATE)
        return static_cast<HomogeneousAggregatedResource*>(this)->CheckTimeAvailabilityConstraint();
    return 1;
}

int Resource::CheckStateAvailabilityConstraints()
{
    return ByOwnKind(this, [](auto* r) { return r->CheckStateAvailabilityConstraints(); });
}

int Resource::CheckCapacityAvailabilityConstraints()
{
    return ByOwnKind(this, [](auto* r) { return r->CheckCapacityAvailabilityConstraints(); });
}

int Resource::IsTimeAndStateAvailable()
{
    if (GetIntValue(156) == 0)
        return 0;
    return CheckTimeAvailabilityConstraint() == 1 && CheckStateAvailabilityConstraints() == 1 ? 1 : 0;
}

namespace {

// Appends to out every resource among e's components, slot by slot, each
// followed by the resources among its own components; an entity met again
// (a structure holding itself) is walked once.
void CollectComponentResources(const BasicEntity* e, Tableau<BasicEntity*>& out,
                               std::unordered_set<const BasicEntity*>& walked)
{
    if (!e->HasComponents())
        return;
    Tableau<BasicEntity*> slots = e->GetComponentTab();
    for (int i = 0; i < slots.size(); ++i) {
        BasicEntity* c = slots[i];
        if (c == nullptr || !walked.insert(c).second)
            continue;
        if (C_KindsOf(c) & C_KIND_RESOURCE)
            out.push_back(c);
        CollectComponentResources(c, out, walked);
    }
}

} // namespace

Tableau<BasicEntity*>* Resource::GetInvolvedResourceTab()
{
    auto* t = new Tableau<BasicEntity*>();
    t->push_back(this);
    if (!(C_KindsOf(this) & C_KIND_SINGLE)) {
        // The kernel's depth walk of components keeps only the very class
        // asked; the resources of every class below 81 are wanted here.
        std::unordered_set<const BasicEntity*> walked{this};
        CollectComponentResources(this, *t, walked);
        t->push_back(GetDepthElementTab(81));
    }
    return t;
}

namespace {

// The first instance of poolClass held as a component by an instance of
// ownerClass and holding r at any depth among its elements.
Entity* PoolHolding(Resource* r, int poolClass, int ownerClass)
{
    MetaClass* m = GetMetaClass(poolClass);
    if (m == nullptr)
        return nullptr;
    const Tableau<BasicEntity*>& pools = m->Instances();
    for (int i = 0; i < pools.size(); ++i) {
        BasicEntity* owner = pools[i]->GetSuperEntity();
        if (owner != nullptr && owner->IsInstanceOf(ownerClass) && pools[i]->HasAsElement(r) != nullptr)
            return static_cast<Entity*>(pools[i]);
    }
    return nullptr;
}

} // namespace

Entity* Resource::GetARBResourcePool()
{
    return PoolHolding(this, 49, 173);
}

Entity* Resource::GetOSResourcePool()
{
    return PoolHolding(this, 48, 164);
}

BasicEntity* C_CopyResource(BasicEntity* e)
{
    std::uint32_t kinds = C_KindsOf(e);
    if (kinds & C_KIND_SINGLE_CAPACITATED)
        return new SingleCapacitatedResource(*static_cast<SingleCapacitatedResource*>(e));
    if (kinds & C_KIND_HOMOGENEOUS_CAPACITATED)
        return new HomogeneousAggregatedCapacitatedResource(*static_cast<HomogeneousAggregatedCapacitatedResource*>(e));
    return CopyEntity(e);
}
