#include "activity/decision/CriterionSet.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/Criterion.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/LayerReporters.h"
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
// x: at each node the first sub-node that still holds all of x (see the
// header: in a lattice of this shape the depth-first search never has to
// come back up).
CriterionSet* FirstNode(CriterionSet* n, const Tableau<BasicEntity*>& x)
{
    if (n->GetNumberOfElements() < x.size() || !n->HoldsAll(x))
        return nullptr;
    while (n->GetNumberOfElements() > x.size()) {
        CriterionSet* next = nullptr;
        for (int i = 0; i < n->NumberOfSubNodes() && next == nullptr; ++i)
            if (n->SubNode(i)->HoldsAll(x))
                next = n->SubNode(i);
        if (next == nullptr)
            return nullptr;
        n = next;
    }
    return n->SameCriteria(x) ? n : nullptr;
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

// What one extension makes: the extension of each node of the previous
// lattice (made once each) and the new criterion's coalition of one.
struct SharedExtension {
    Criterion* c;
    float w;
    std::unordered_map<const CriterionSet*, CriterionSet*> made; // old node -> its extension
    CriterionSet* alone = nullptr;                               // {c}, made when first needed

    // s with c: s's criteria then c, weight 1.0; sub-nodes s itself, then
    // {c} when s has none, else the extension of each of s's sub-nodes.
    CriterionSet* Extend(CriterionSet* s)
    {
        auto found = made.find(s);
        if (found != made.end())
            return found->second;
        auto* r = new CriterionSet();
        for (int i = 0; i < s->GetNumberOfElements(); ++i)
            r->AddElement(s->GetElement(i));
        r->AddElement(c);
        auto* subs = new Tableau<BasicEntity*>(s->GetNumberOfElements() + 1);
        subs->push_back(s);
        if (s->NumberOfSubNodes() == 0) {
            if (alone == nullptr) {
                alone = new CriterionSet();
                alone->AddElement(c);
                alone->SetWeightWithoutMonitor(w);
            }
            subs->push_back(alone);
        } else {
            for (int i = 0; i < s->NumberOfSubNodes(); ++i)
                subs->push_back(Extend(s->SubNode(i)));
        }
        r->SetEntityTabConstValue(38, subs);
        made.emplace(s, r);
        return r;
    }
};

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

// What a lattice costs, fitted to the peak resident memory of lattices of 16
// to 19 criteria (bench/layer/WeightLattice.cpp: 0.86 kB a node at 16,
// 0.91 kB at 19) and rounded up, so that the estimate stays about a tenth
// above it: each node (the entity, its two attributes, the weight's
// monitor, its tables) and each entry of a criterion in a node (the node's
// element, its sub-node, the criterion's back-link to the node).
constexpr double kBytesPerNode = 640.0;
constexpr double kBytesPerEntry = 40.0;

double CriterionSet::LatticeBytes(int n)
{
    if (n <= 0)
        return kBytesPerNode;
    double nodes = std::ldexp(1.0, n) - 1.0;       // 2^n - 1 coalitions
    double entries = n * std::ldexp(1.0, n - 1);   // n 2^(n-1) criteria held over all of them
    return nodes * kBytesPerNode + entries * kBytesPerEntry;
}

CriterionSet* CriterionSet::ExtendLatticeWithCriterion(Criterion* c, float w)
{
    if (GetNumberOfElements() == 0) {
        auto* r = new CriterionSet();
        DeleteNode(this);
        r->AddElement(c);
        r->SetWeightWithoutMonitor(w);
        return r;
    }
    if (HasAsElement(c) != nullptr) {
        Tableau<BasicEntity*> alone;
        alone.push_back(c);
        if (CriterionSet* node = FindSetInLattice(&alone))
            node->SetWeightWithoutMonitor(w);
        return this;
    }
    int n = GetNumberOfElements() + 1;
    double bytes = LatticeBytes(n);
    if (bytes > kMaxLatticeBytes)
        WeightLatticeTooLarge(n, std::ldexp(1.0, n) - 1.0, bytes, kMaxLatticeBytes);
    SharedExtension extension{c, w, {}, nullptr};
    extension.made.reserve(static_cast<size_t>(std::ldexp(1.0, n - 1)));
    return extension.Extend(this);
}

CriterionSet* CriterionSet::ExtendLatticeLiterally(Criterion* c, float w)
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
            subs->push_back(SubNode(i)->ExtendLatticeLiterally(c, w));
    }
    r->SetEntityTabConstValue(38, subs);
    return r;
}

CriterionSet* CriterionSet::FindSetInLattice(Tableau<BasicEntity*>* x) { return FirstNode(this, *x); }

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
