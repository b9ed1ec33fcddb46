#include "activity/resources/AggregatedResource.h"

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/Teardown.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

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
    CopyLastSummation(source);
}

HomogeneousAggregatedCapacitatedResource::~HomogeneousAggregatedCapacitatedResource()
{
    ForgetLastSummation();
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

namespace {

// A new capacity of c's kind under capacity id id, holding c's rooms
// (stocks) or amount; levels, bounds and names are not copied.
Entity* NewSummedCapacity(Entity* c, int id)
{
    std::uint32_t kinds = C_KindsOf(c);
    Entity* s = nullptr;
    if (kinds & C_KIND_INTEGER_STOCK_CAPACITY) {
        s = new IntegerStockCapacity();
        s->SetIntValue(179, c->GetIntValue(179));
        s->SetIntValue(180, c->GetIntValue(180));
    } else if (kinds & C_KIND_FLOAT_STOCK_CAPACITY) {
        s = new FloatStockCapacity();
        s->SetFloatValue(171, c->GetFloatValue(171));
        s->SetFloatValue(172, c->GetFloatValue(172));
    } else if (kinds & C_KIND_INTEGER_RESOURCE_CAPACITY) {
        s = new IntegerResourceCapacity();
        s->SetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE, c->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE));
    } else if (kinds & C_KIND_FLOAT_RESOURCE_CAPACITY) {
        s = new FloatResourceCapacity();
        s->SetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE, c->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE));
    } else {
        s = new ResourceCapacity();
    }
    s->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, id);
    return s;
}

// The rooms (stocks) or amount of a capacity, by its kind.
struct CapacityAmounts {
    std::uint32_t kinds = 0;
    int in = 0, out = 0;       // integer stock rooms, or the integer amount in `in`
    float fin = 0, fout = 0;   // float stock rooms, or the float amount in `fin`
};

CapacityAmounts AmountsOf(Entity* c)
{
    CapacityAmounts a;
    a.kinds = C_KindsOf(c);
    if (a.kinds & C_KIND_INTEGER_STOCK_CAPACITY) {
        a.in = c->GetIntValue(179);
        a.out = c->GetIntValue(180);
    } else if (a.kinds & C_KIND_FLOAT_STOCK_CAPACITY) {
        a.fin = c->GetFloatValue(171);
        a.fout = c->GetFloatValue(172);
    } else if (a.kinds & C_KIND_INTEGER_RESOURCE_CAPACITY) {
        a.in = c->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE);
    } else if (a.kinds & C_KIND_FLOAT_RESOURCE_CAPACITY) {
        a.fin = c->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE);
    }
    return a;
}

// Adds sign times a into s by a's kind; s of another kind lacks the
// attribute asked, which the attribute store reports.
void AddAmountsInto(Entity* s, const CapacityAmounts& a, int sign)
{
    if (a.kinds & C_KIND_INTEGER_STOCK_CAPACITY) {
        s->SetIntValue(179, s->GetIntValue(179) + sign * a.in);
        s->SetIntValue(180, s->GetIntValue(180) + sign * a.out);
    } else if (a.kinds & C_KIND_FLOAT_STOCK_CAPACITY) {
        s->SetFloatValue(171, s->GetFloatValue(171) + sign * a.fin);
        s->SetFloatValue(172, s->GetFloatValue(172) + sign * a.fout);
    } else if (a.kinds & C_KIND_INTEGER_RESOURCE_CAPACITY) {
        s->SetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE, s->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE) + sign * a.in);
    } else if (a.kinds & C_KIND_FLOAT_RESOURCE_CAPACITY) {
        s->SetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE, s->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE) + sign * a.fin);
    }
}

// What the last summation of an aggregate did to its supply: the capacities
// it made (created), and what it added into capacities that were already
// there (put by the model, by hand), each once with its accumulated sums.
struct SummedPart {
    Entity* capacity;
    bool created;
    CapacityAmounts added; // for a capacity not created
};

// By aggregate, the parts of its last summation; an aggregate that was never
// summed has no entry. The classes add no data member to Entity, so the
// record lives here; the aggregate's destructor drops its entry, its copy
// constructor makes one for the copy's own supply.
std::unordered_map<const Entity*, std::vector<SummedPart>>& LastSummations()
{
    static std::unordered_map<const Entity*, std::vector<SummedPart>> table;
    return table;
}

// Undoes the last summation of aggregate on its supply: the capacities it
// made are deleted (a dying capacity leaves the set by itself), what it
// added into the others is taken off. A part no longer in the supply (the
// model removed or deleted it) is left alone.
void UndoLastSummation(const Entity* aggregate, MultipleResourceCapacity* supply)
{
    auto found = LastSummations().find(aggregate);
    if (found == LastSummations().end())
        return;
    std::vector<SummedPart> parts = std::move(found->second);
    LastSummations().erase(found);
    for (const SummedPart& part : parts) {
        if (supply->HasAsElement(part.capacity) == nullptr)
            continue;
        if (part.created)
            DeleteEntity(part.capacity);
        else
            AddAmountsInto(part.capacity, part.added, -1);
    }
}

} // namespace

void HomogeneousAggregatedCapacitatedResource::ForgetLastSummation()
{
    LastSummations().erase(this);
}

void HomogeneousAggregatedCapacitatedResource::CopyLastSummation(HomogeneousAggregatedCapacitatedResource const& source)
{
    auto found = LastSummations().find(&source);
    auto* from = static_cast<Entity*>(source.GetEntityConstValue(87));
    auto* to = static_cast<Entity*>(GetEntityConstValue(87));
    if (found == LastSummations().end() || from == nullptr || to == nullptr || from == to)
        return;
    // The copy's supply holds copies of the source's capacities, in order.
    Tableau<BasicEntity*> fromTab = from->GetElementTab();
    Tableau<BasicEntity*> toTab = to->GetElementTab();
    std::vector<SummedPart> parts;
    for (const SummedPart& part : found->second) {
        int k = fromTab.position(part.capacity);
        if (k >= 0 && k < toTab.size())
            parts.push_back({static_cast<Entity*>(toTab[k]), part.created, part.added});
    }
    if (!parts.empty())
        LastSummations()[this] = std::move(parts);
}

void HomogeneousAggregatedCapacitatedResource::SetResourceCapacitySupplyFromElements()
{
    auto* supply = static_cast<MultipleResourceCapacity*>(GetEntityConstValue(87));
    // Only what the last call added is taken back. The loop below has each
    // nested capacitated aggregate sum its own elements first; that
    // aggregate is the model's and keeps its supply for the whole run, so
    // without taking back, every capacity test reaching it (a transfer's,
    // at every decision) would add its elements' capacities once more. The
    // capacities the model put in the supply by hand stay as it set them.
    UndoLastSummation(this, supply);

    std::vector<SummedPart> parts;
    Tableau<BasicEntity*> elements = mElementTab;
    for (int i = 0; i < elements.size(); ++i) {
        auto* e = static_cast<Entity*>(elements[i]);
        if (e->GetIntConstValue(65) == 0)
            static_cast<HomogeneousAggregatedCapacitatedResource*>(e)->SetResourceCapacitySupplyFromElements();
        auto* own = static_cast<Entity*>(e->GetEntityConstValue(87));
        Tableau<BasicEntity*> capacities = own->GetElementTab();
        for (int k = 0; k < capacities.size(); ++k) {
            auto* c = static_cast<Entity*>(capacities[k]);
            int id = c->GetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE);
            Entity* s = supply->GetSingleResourceCapacity(id);
            if (s == nullptr) {
                s = NewSummedCapacity(c, id);
                supply->AddElement(s);
                parts.push_back({s, true, {}});
                continue;
            }
            CapacityAmounts a = AmountsOf(c);
            AddAmountsInto(s, a, 1);
            auto part = std::find_if(parts.begin(), parts.end(), [s](const SummedPart& p) { return p.capacity == s; });
            if (part == parts.end()) {
                parts.push_back({s, false, {}});
                part = parts.end() - 1;
                part->added.kinds = a.kinds;
            }
            if (!part->created) {
                part->added.in += a.in;
                part->added.out += a.out;
                part->added.fin += a.fin;
                part->added.fout += a.fout;
            }
        }
    }
    if (!parts.empty())
        LastSummations()[this] = std::move(parts);
    SetEntityConstValue(87, supply);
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

float HomogeneousAggregatedPerformer::GetPower()
{
    float p = GetFloatValue(217);
    if (p >= Z_float_EPS)
        return p;
    for (int i = 0; i < mElementTab.size(); ++i) {
        BasicEntity* e = mElementTab[i];
        std::uint32_t kinds = C_KindsOf(e);
        if (kinds & C_KIND_SINGLE_PERFORMER)
            p += static_cast<SinglePerformer*>(e)->GetPower();
        else if (kinds & C_KIND_HOMOGENEOUS_PERFORMER)
            p += static_cast<HomogeneousAggregatedPerformer*>(e)->GetPower();
        else if (kinds & C_KIND_HETEROGENEOUS_PERFORMER)
            p += static_cast<HeterogeneousAggregatedPerformer*>(e)->GetPower();
    }
    return p;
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

float HeterogeneousAggregatedPerformer::GetPower()
{
    return GetFloatValue(217);
}

HeterogeneousLaborTeam::HeterogeneousLaborTeam()
{
    C_EnterClass(this, 93, "\n+Construction de l'équipe hétérogène ");
}

HeterogeneousLaborTeam::HeterogeneousLaborTeam(HeterogeneousLaborTeam const& source)
    : HeterogeneousAggregatedPerformer(source)
{
}
