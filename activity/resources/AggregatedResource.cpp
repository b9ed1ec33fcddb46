#include "activity/resources/AggregatedResource.h"

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceKinds.h"

namespace {

// 1 unless one of the parts (entities of t, null ones skipped) answers 0 to
// check, asked in order; the first 0 ends the walk.
template <class Check>
int AllParts(const Tableau<BasicEntity*>& t, Check check)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] != nullptr && check(static_cast<Resource*>(t[i])) == 0)
            return 0;
    return 1;
}

// The capacity constraints of r (34), in order: 0 at the first that does
// not answer 1.
int CapacityConstraintsHold(Entity* r)
{
    Tableau<BasicEntity*>* constraints = r->GetEntityTabConstValue(34);
    for (int i = 0; constraints != nullptr && i < constraints->size(); ++i)
        if (static_cast<CapacityAvailabilityConstraint*>((*constraints)[i])->Check() != 1)
            return 0;
    return 1;
}

} // namespace

// --- 82 to 85 ------------------------------------------------------------------------

HomogeneousAggregatedResource::HomogeneousAggregatedResource()
{
    C_EnterClass(this, 82, "\n+Construction de la ressource agrégée homogène ");
    SetIntConstValue(65, 0);
    ElementClassId(81);
    AddSuperSetClassId(82);
}

HomogeneousAggregatedResource::HomogeneousAggregatedResource(HomogeneousAggregatedResource const& source)
    : Resource(source)
{
}

int HomogeneousAggregatedResource::CheckTimeAvailabilityConstraint()
{
    return AllParts(mElementTab, [](Resource* r) { return r->CheckTimeAvailabilityConstraint(); });
}

HomogeneousAggregatedDiscreteStateResource::HomogeneousAggregatedDiscreteStateResource()
{
    C_EnterClass(this, 83, "\n+Construction de la ressource agrégée homogène DS Reuse ");
}

HomogeneousAggregatedDiscreteStateResource::HomogeneousAggregatedDiscreteStateResource(
    HomogeneousAggregatedDiscreteStateResource const& source)
    : HomogeneousAggregatedResource(source)
{
}

int HomogeneousAggregatedDiscreteStateResource::CheckStateAvailabilityConstraints()
{
    return AllParts(mElementTab, [](Resource* r) { return r->CheckStateAvailabilityConstraints(); });
}

int HomogeneousAggregatedDiscreteStateResource::CheckCapacityAvailabilityConstraints()
{
    CapacityCheckingOnDiscreteStateResource(this);
    return 1;
}

HomogeneousAggregatedDiscreteStateReusableResource::HomogeneousAggregatedDiscreteStateReusableResource()
{
    C_EnterClass(this, 84, "\n+Construction de la ressource agrégée homogène DS Reuse ");
}

HomogeneousAggregatedDiscreteStateReusableResource::HomogeneousAggregatedDiscreteStateReusableResource(
    HomogeneousAggregatedDiscreteStateReusableResource const& source)
    : HomogeneousAggregatedDiscreteStateResource(source)
{
}

HomogeneousAggregatedDiscreteStateConsumableResource::HomogeneousAggregatedDiscreteStateConsumableResource()
{
    C_EnterClass(this, 85, "\n+Construction de la ressource agrégée homogène DS Reuse ");
}

HomogeneousAggregatedDiscreteStateConsumableResource::HomogeneousAggregatedDiscreteStateConsumableResource(
    HomogeneousAggregatedDiscreteStateConsumableResource const& source)
    : HomogeneousAggregatedDiscreteStateResource(source)
{
}

// --- 86 to 88 ------------------------------------------------------------------------

HomogeneousAggregatedCapacitatedResource::HomogeneousAggregatedCapacitatedResource()
{
    C_EnterClass(this, 86, "\n+Construction de la ressource agrégée homogène CAP ");
    C_AddCapacityParts(this, true);
}

HomogeneousAggregatedCapacitatedResource::HomogeneousAggregatedCapacitatedResource(
    HomogeneousAggregatedCapacitatedResource const& source)
    : HomogeneousAggregatedResource(source)
{
    C_OwnCapacityParts(this);
}

HomogeneousAggregatedCapacitatedResource::~HomogeneousAggregatedCapacitatedResource()
{
    C_DeleteCapacityParts(this);
}

int HomogeneousAggregatedCapacitatedResource::CheckStateAvailabilityConstraints()
{
    DiscreteStateCheckingOnCapacitatedResource(this);
    return 1;
}

int HomogeneousAggregatedCapacitatedResource::CheckCapacityAvailabilityConstraints()
{
    return CapacityConstraintsHold(this);
}

HomogeneousAggregatedCapacitatedReusableResource::HomogeneousAggregatedCapacitatedReusableResource()
{
    C_EnterClass(this, 87, "\n+Construction de la ressource agrégée homogène CAP Reuse ");
}

HomogeneousAggregatedCapacitatedReusableResource::HomogeneousAggregatedCapacitatedReusableResource(
    HomogeneousAggregatedCapacitatedReusableResource const& source)
    : HomogeneousAggregatedCapacitatedResource(source)
{
}

HomogeneousAggregatedCapacitatedConsumableResource::HomogeneousAggregatedCapacitatedConsumableResource()
{
    C_EnterClass(this, 88, "\n+Construction de la ressource agrégée homogène CAP Consume ");
}

HomogeneousAggregatedCapacitatedConsumableResource::HomogeneousAggregatedCapacitatedConsumableResource(
    HomogeneousAggregatedCapacitatedConsumableResource const& source)
    : HomogeneousAggregatedCapacitatedResource(source)
{
}

// --- 89, 90 --------------------------------------------------------------------------

HomogeneousAggregatedPerformer::HomogeneousAggregatedPerformer()
{
    C_EnterClass(this, 89, "\n+Construction de l'agrégat homogène de performers ");
    C_AddVariable(this, new Power());
    SetFloatValue(217, 0.0f);
    AddSuperSetClassId(56);
}

HomogeneousAggregatedPerformer::HomogeneousAggregatedPerformer(HomogeneousAggregatedPerformer const& source)
    : HomogeneousAggregatedDiscreteStateReusableResource(source)
{
}

HomogeneousLaborTeam::HomogeneousLaborTeam()
{
    C_EnterClass(this, 90, "\n+Construction de l'équipe homogène ");
}

HomogeneousLaborTeam::HomogeneousLaborTeam(HomogeneousLaborTeam const& source)
    : HomogeneousAggregatedPerformer(source)
{
}

// --- 91 to 93 ------------------------------------------------------------------------

HeterogeneousAggregatedResource::HeterogeneousAggregatedResource()
{
    C_EnterClass(this, 91, "\n+Construction de la ressource agrégée hétérogène ");
    SetIntConstValue(65, 0);
}

HeterogeneousAggregatedResource::HeterogeneousAggregatedResource(HeterogeneousAggregatedResource const& source)
    : Resource(source)
{
}

int HeterogeneousAggregatedResource::CheckTimeAvailabilityConstraint()
{
    return AllParts(mComponentTab, [](Resource* r) { return r->CheckTimeAvailabilityConstraint(); });
}

int HeterogeneousAggregatedResource::CheckStateAvailabilityConstraints()
{
    return AllParts(mComponentTab, [](Resource* r) {
        std::uint32_t kinds = C_KindsOf(r);
        bool discreteStateSingle = r->GetIntConstValue(65) == 1 && r->GetIntConstValue(67) == 1;
        bool asked = discreteStateSingle || (kinds & C_KIND_HETEROGENEOUS_AGGREGATE) ||
                     (kinds & C_KIND_HOMOGENEOUS_DISCRETE_STATE);
        return asked ? r->CheckStateAvailabilityConstraints() : 1;
    });
}

int HeterogeneousAggregatedResource::CheckCapacityAvailabilityConstraints()
{
    return AllParts(mComponentTab, [](Resource* r) { return r->CheckCapacityAvailabilityConstraints(); });
}

HeterogeneousAggregatedPerformer::HeterogeneousAggregatedPerformer()
{
    C_EnterClass(this, 92, "\n+Construction de l'agrégat hétérogène de performers ");
    C_AddVariable(this, new Power());
    AddSuperSetClassId(56);
}

HeterogeneousAggregatedPerformer::HeterogeneousAggregatedPerformer(HeterogeneousAggregatedPerformer const& source)
    : HeterogeneousAggregatedResource(source)
{
}

HeterogeneousLaborTeam::HeterogeneousLaborTeam()
{
    C_EnterClass(this, 93, "\n+Construction de l'équipe hétérogène ");
}

HeterogeneousLaborTeam::HeterogeneousLaborTeam(HeterogeneousLaborTeam const& source)
    : HeterogeneousAggregatedPerformer(source)
{
}
