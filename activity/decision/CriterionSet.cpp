#include "activity/decision/CriterionSet.h"

#include <cstdio>
#include <string>
#include <unordered_set>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/Criterion.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/resources/LayerClass.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/Teardown.h"

int CriterionSet::_nbConst = 0;
int CriterionSet::_nbDest = 0;

CriterionSet* gWeightLattice = nullptr;
CriterionSet* gFinalWeightLattice = nullptr;

namespace {

using NodeSet = std::unordered_set<const CriterionSet*>;

// The first node, depth first along the sub-node lists, whose criteria are
// x; nodes in searched are skipped (see the header).
CriterionSet* FirstNode(CriterionSet* n, const Tableau<BasicEntity*>& x, NodeSet& searched)
{
    if (!searched.insert(n).second)
        return nullptr;
    if (n->GetNumberOfElements() == x.size())
        return n->SameCriteria(x) ? n : nullptr;
    if (n->GetNumberOfElements() < x.size() || !n->HoldsAll(x))
        return nullptr;
    for (int i = 0; i < n->NumberOfSubNodes(); ++i)
        if (CriterionSet* found = FirstNode(n->SubNode(i), x, searched))
            return found;
    return nullptr;
}

// Every node of criteria x below n and n itself, depth first.
void AllNodes(CriterionSet* n, const Tableau<BasicEntity*>& x, NodeSet& searched, Tableau<CriterionSet*>& found)
{
    if (!searched.insert(n).second)
        return;
    if (n->GetNumberOfElements() == x.size()) {
        if (n->SameCriteria(x))
            found.push_back(n);
        return;
    }
    if (n->GetNumberOfElements() < x.size() || !n->HoldsAll(x))
        return;
    for (int i = 0; i < n->NumberOfSubNodes(); ++i)
        AllNodes(n->SubNode(i), x, searched, found);
}

// Appends the nodes below n in the order of GetAllCriterionSubsets, held
// ones skipped with everything below them.
void CollectBelow(const CriterionSet* n, Tableau<BasicEntity*>& table, NodeSet& held)
{
    for (int i = n->NumberOfSubNodes() - 1; i >= 0; --i) {
        CriterionSet* s = n->SubNode(i);
        if (!held.insert(s).second)
            continue;
        table.push_back(s);
        CollectBelow(s, table, held);
    }
}

void DeleteNode(BasicEntity* e) { delete static_cast<CriterionSet*>(e); }

} // namespace

// --- construction, copy, deletion ---------------------------------------------------------

CriterionSet::CriterionSet()
{
    ++_nbConst;
    C_EnterClass(this, 189, nullptr);
    ElementClassId(188);
    C_AddConstant(this, new CriterionSetSubNodes());
    C_AddVariable(this, new WeightAttribute());
    CriterionSetWeightMonitor->AttachToDescriptor(this, 231);
}

CriterionSet::CriterionSet(const CriterionSet& source) : Entity(source) { ++_nbConst; }

CriterionSet::~CriterionSet() { ++_nbDest; }

int CriterionSet::NumberOfSubNodes() const
{
    Tableau<BasicEntity*>* subs = SubNodes();
    return subs == nullptr ? 0 : subs->size();
}

bool CriterionSet::HoldsAll(const Tableau<BasicEntity*>& x) const
{
    for (int i = 0; i < x.size(); ++i)
        if (HasAsElement(x[i]) == nullptr)
            return false;
    return true;
}

bool CriterionSet::SameCriteria(const Tableau<BasicEntity*>& x) const
{
    return GetNumberOfElements() == x.size() && HoldsAll(x);
}

void CriterionSet::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode) {
        std::printf("\n-Destruction profonde du CriterionSet %s (avec ses %d éléments)", InstanceName(),
                    GetNumberOfElements());
        DisplayElementNames();
    }
    while (GetNumberOfElements() > 0)
        DeleteEntity(GetElement(GetNumberOfElements() - 1));
    Tableau<BasicEntity*>* below = GetAllCriterionSubsets();
    for (int i = below->size() - 1; i >= 0; --i)
        DeleteNode((*below)[i]);
    delete below;
    delete this;
}

void CriterionSet::RemoveLattice()
{
    Tableau<BasicEntity*>* below = GetAllCriterionSubsets();
    SetEntityTabConstValue(38, new Tableau<BasicEntity*>());
    for (int i = below->size() - 1; i >= 0; --i)
        DeleteNode((*below)[i]);
    delete below;
}

// --- the lattice ------------------------------------------------------------------------------

CriterionSet* CriterionSet::ExtendLatticeWithCriterion(Criterion* c, float w)
{
    auto* r = new CriterionSet();
    if (GetNumberOfElements() == 0) {
        DeleteNode(this);
        r->AddElement(c);
        r->SetWeightWithoutMonitor(w);
        return r;
    }
    for (int i = 0; i < GetNumberOfElements(); ++i)
        r->AddElement(GetElement(i));
    r->AddElement(c);
    auto* subs = new Tableau<BasicEntity*>(GetNumberOfElements() + 1);
    subs->push_back(this);
    if (NumberOfSubNodes() == 0) {
        auto* alone = new CriterionSet();
        alone->AddElement(c);
        alone->SetWeightWithoutMonitor(w);
        subs->push_back(alone);
    } else {
        for (int i = 0; i < NumberOfSubNodes(); ++i)
            subs->push_back(SubNode(i)->ExtendLatticeWithCriterion(c, w));
    }
    r->SetEntityTabConstValue(38, subs);
    return r;
}

CriterionSet* CriterionSet::FindSetInLattice(Tableau<BasicEntity*>* x)
{
    NodeSet searched;
    return FirstNode(this, *x, searched);
}

Tableau<CriterionSet*> CriterionSet::FindAllSetsInLattice(Tableau<BasicEntity*>* x)
{
    NodeSet searched;
    Tableau<CriterionSet*> found;
    AllNodes(this, *x, searched, found);
    return found;
}

CriterionSet* CriterionSet::ExtractNodeCopy(Tableau<BasicEntity*>* x)
{
    CriterionSet* n = FindSetInLattice(x);
    return n == nullptr ? nullptr : new CriterionSet(*n);
}

CriterionSet* CriterionSet::GetDownRemoving(Criterion* c)
{
    for (int i = 0; i < NumberOfSubNodes(); ++i)
        if (SubNode(i)->HasAsElement(c) == nullptr)
            return SubNode(i);
    return nullptr;
}

Tableau<BasicEntity*>* CriterionSet::GetAllCriterionSubsets()
{
    auto* table = new Tableau<BasicEntity*>();
    NodeSet held;
    CollectBelow(this, *table, held);
    return table;
}

// --- display ----------------------------------------------------------------------------------

void CriterionSet::SpecialDisplay(int level)
{
    std::string indent(static_cast<size_t>(4 * (level > 0 ? level : 0)), ' ');
    const char* rule = level == 0 ? "=====================" : "---------------------";
    std::printf("\n%s%s \t", indent.c_str(), rule);
    std::printf("\n%s%s%x, nom : %s", indent.c_str(), "Set", Low32(this), InstanceName());
    if (GetNumberOfElements() > 0)
        DisplayElementNames();
    for (int i = 0; i < NumberOfSubNodes(); ++i)
        SubNode(i)->SpecialDisplay(level + 1);
    std::printf("\n%s%s ", indent.c_str(), rule);
}

// --- the two globals ----------------------------------------------------------------------------

CriterionSet** MakeWeightLattice()
{
    gWeightLattice = new CriterionSet();
    return &gWeightLattice;
}

CriterionSet** MakeFinalWeightLattice()
{
    gFinalWeightLattice = new CriterionSet();
    Entity* manager = static_cast<Entity*>(pCurrentSim->SimulatedEntity()->GetComponent(163));
    Entity* strategy = static_cast<Entity*>(manager->GetComponent(171));
    float targetWeight = strategy->GetFloatConstValue(104);
    float antiTargetWeight = strategy->GetFloatConstValue(28);
    auto* gt = new GlobalTargetCriterion();
    gt->SetFloatVarValue(231, targetWeight, 0);
    gFinalWeightLattice = gFinalWeightLattice->ExtendLatticeWithCriterion(gt, targetWeight);
    auto* gat = new GlobalAntiTargetCriterion();
    gat->SetFloatVarValue(231, antiTargetWeight, 0);
    gFinalWeightLattice = gFinalWeightLattice->ExtendLatticeWithCriterion(gat, antiTargetWeight);
    return &gFinalWeightLattice;
}

void DeleteWeightLattice()
{
    if (gWeightLattice != nullptr)
        gWeightLattice->DeleteInDepth();
    gWeightLattice = nullptr;
}

void DeleteFinalWeightLattice()
{
    if (gFinalWeightLattice != nullptr)
        gFinalWeightLattice->DeleteInDepth();
    gFinalWeightLattice = nullptr;
}
