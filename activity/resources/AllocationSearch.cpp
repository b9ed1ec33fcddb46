// The allocation search: a disjunction of conjunctions of singles becomes
// the disjunction of their consistent allocated versions.
//
// The loop allocates one single at a time: the first unallocated single of
// an open or in-course activity in the first conjunction that has one. A
// single with several candidates multiplies its conjunction (one clone per
// candidate, standing where it stood); a single with none makes its
// conjunction fail, and the sets of SubsetReplacement.cpp replace it; a MAX
// specification also spawns clones with fewer of its resources, appended
// at the end. The number of clones grows as the product of the candidate
// counts: "-ActSet" bounds the number of singles of a conjunction first.
//
// Scan. After each step the search looks again for the first conjunction
// with work left. A conjunction passed over cannot get work back within a
// search (no step makes a single unallocated again, nor an activity open),
// and a step changes the disjunction only at the conjunction it worked on
// and at its end, except a failure, whose replacement may remove any set.
// So the scan resumes at the conjunction of the last step (from the head
// after a failure): the same choices as a rescan from the head, without
// passing over the allocated clones again at every step. The rescan from
// the head runs when the detailed log ("-LogESA+") writes every single it
// examines, and when gZA_LiteralAllocationScan is set (the reference of the
// tests and the benchmark).
//
// Release. The singles of the conjunctions that failed are queued and
// deleted at the end, each with its own candidate allocation; the
// non-permanent resources of that allocation go too, once nothing engages
// or holds them. A single that nothing else holds and whose allocation
// holds nothing made for it goes at once (FailConjunction): the end would
// delete the same entities, and the queue would hold about three singles
// per failure, k^3/2 over a search of k contended steps. The allocation
// installed on the activity by an earlier decision is never touched: a
// running activity keeps its resources.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

bool gZA_LiteralAllocationScan = false;

namespace {

bool Logs() { return g_ZA_logESA == 1; }
bool Detailed() { return g_ZA_logESAp == 1; }

InstructionSetAllocation* SetAllocationOf(const InstructionSet* c)
{
    return static_cast<InstructionSetAllocation*>(c->GetBasicEntityConstValue(98));
}

void DisplayResourceNames(const InstructionSetAllocation* a)
{
    Tableau<BasicEntity*>* resources = a->ExtractRscSet();
    resources->display_names();
    delete resources;
}

void DeleteInDepthByKind(InstructionSet* x)
{
    if (x->IsSingle())
        static_cast<SingleInstructionSet*>(x)->DeleteInDepth();
    else
        x->DeleteInDepth();
}

Entity* OperationOf(InstructionSet* single)
{
    PrimitiveActivity* a = static_cast<SingleInstructionSet*>(single)->GetAct();
    return a != nullptr ? a->GetAllocatedOperation() : nullptr;
}

// The operation stopped part-way: threshold < achievement < 1.
bool IsToContinue(InstructionSet* single)
{
    Entity* op = OperationOf(single);
    if (op == nullptr)
        return false;
    float achievement = op->GetFloatVarValue(151);
    return op->GetFloatConstValue(103) < achievement && achievement < 1.0f;
}

// 1. Singles of terminated operations go; so do the conjunctions they empty.
void DropTerminatedWork(InstructionSetDisjunction* d)
{
    for (int ci = d->NumberOfElements() - 1; ci >= 0; --ci) {
        InstructionSet* c = d->Element(ci);
        for (int si = c->NumberOfElements() - 1; si >= 0; --si) {
            InstructionSet* s = c->Element(si);
            if (!s->IsSingle())
                continue;
            Entity* op = OperationOf(s);
            if (op != nullptr && op->GetIntVarValue(227) == TERMINATED)
                static_cast<SingleInstructionSet*>(s)->DeleteInDepth();
        }
        if (c->NumberOfElements() == 0)
            c->DeleteInDepth();
    }
}

// 2. "-ActSet": a conjunction keeps its first gActSetSizeUpperBound singles;
// one with work to continue keeps that work first, then as many others as
// the bound leaves. Answers whether a single was deleted.
bool BoundSizes(InstructionSetDisjunction* d)
{
    int bound = gActSetSizeUpperBound;
    bool pruned = false;
    for (int ci = 0; ci < d->NumberOfElements(); ++ci) {
        InstructionSet* c = d->Element(ci);
        int n = c->NumberOfElements();
        if (c->HasSingleWithOperationToContinueAsElement() == 0) {
            if (n > bound)
                for (int p = n - 1; p >= bound && p >= 0; --p) {
                    DeleteInDepthByKind(c->Element(p));
                    pruned = true;
                }
            continue;
        }
        Tableau<BasicEntity*> continued, others;
        for (int p = 0; p < n; ++p)
            (IsToContinue(c->Element(p)) ? continued : others).push_back(c->Element(p));
        Tableau<BasicEntity*> kept = continued;
        int joined = continued.size() < bound ? std::min(others.size(), bound - continued.size()) : 0;
        for (int p = 0; p < joined; ++p)
            kept.push_back(others[p]);
        for (int p = joined; p < others.size(); ++p) {
            DeleteInDepthByKind(static_cast<InstructionSet*>(others[p]));
            pruned = true;
        }
        c->SetElementTab(kept);
    }
    return pruned;
}

// The first single of c that is not allocated and whose activity is OPEN or
// IN_COURSE; -1 when none.
int FirstSingleToAllocate(InstructionSet* c)
{
    for (int si = 0; si < c->NumberOfElements(); ++si) {
        InstructionSet* s = c->Element(si);
        if (!s->IsSingle())
            continue;
        PrimitiveActivity* a = static_cast<SingleInstructionSet*>(s)->GetAct();
        int situation = a != nullptr ? a->GetIntVarValue(227) : 0;
        int allocated = s->GetIntVarValue(181);
        if (Detailed())
            printf("\n\t\tpSingle : %x allocated : %d pAct '%s' situation : %s", Low32(s), allocated,
                   a != nullptr ? a->InstanceName() : "NULL", C_StateIdToString(static_cast<C_StateId>(situation)));
        if (allocated == 0 && (situation == OPEN || situation == IN_COURSE))
            return si;
    }
    return -1;
}

// Whether v's resources but the operation, in the order of
// ExtractRscSetButOperation (the resources its operated objects wrap, its
// operation resources, its performers), are r, read in place: the
// duplicate test compares every conjunction with each one before it, and
// builds no table for it.
bool HoldsInOrder(const InstructionAllocation* v, const Tableau<BasicEntity*>& r)
{
    int at = 0;
    for (int c : {53, 55, 56}) {
        BasicEntity* set = v->Set(c);
        for (int i = 0; set != nullptr && i < set->GetNumberOfElements(); ++i, ++at) {
            BasicEntity* e = set->GetElement(i);
            if (c == 53)
                e = static_cast<Entity*>(e)->GetBasicEntityConstValue(89);
            if (at >= r.size() || r[at] != e)
                return false;
        }
    }
    return at == r.size();
}

// Y repeats c: as many singles, and each single of c has in Y a single of
// the same activity, both allocated, holding the same resources but the
// operation. cResources holds, per single of c, its resources (null when
// unallocated).
bool IsDuplicate(InstructionSet* y, InstructionSet* c, const Tableau<Tableau<BasicEntity*>*>& cResources)
{
    int n = c->NumberOfElements();
    if (y->NumberOfElements() != n)
        return false;
    for (int p = 0; p < n; ++p) {
        if (cResources[p] == nullptr)
            return false;
        BasicEntity* activity = static_cast<SingleInstructionSet*>(c->Element(p))->ActEntity();
        bool matched = false;
        for (int q = 0; !matched && q < n; ++q) {
            InstructionSet* s = y->Element(q);
            if (!s->IsSingle() || static_cast<SingleInstructionSet*>(s)->ActEntity() != activity)
                continue;
            auto* v = static_cast<InstructionAllocation*>(s->GetBasicEntityConstValue(26));
            matched = v != nullptr && HoldsInOrder(v, *cResources[p]);
        }
        if (!matched)
            return false;
    }
    return true;
}

// Whether a conjunction before position c in d repeats the conjunction there.
bool HasDuplicateBefore(InstructionSetDisjunction* d, int position)
{
    InstructionSet* c = d->Element(position);
    Tableau<Tableau<BasicEntity*>*> resources(c->NumberOfElements());
    for (int p = 0; p < c->NumberOfElements(); ++p) {
        auto* v = static_cast<InstructionAllocation*>(c->Element(p)->GetBasicEntityConstValue(26));
        resources.push_back(c->Element(p)->IsSingle() && v != nullptr ? v->ExtractRscSetButOperation() : nullptr);
    }
    bool found = false;
    for (int yi = 0; !found && yi < position; ++yi)
        found = IsDuplicate(d->Element(yi), c, resources);
    for (int p = 0; p < resources.size(); ++p)
        delete resources[p];
    return found;
}

// The kind code of a MAX specification (61, 64, 63) by its class; a
// specification without reference class ends the run through its kind's
// reporter.
int MAXSpecKind(Entity* m)
{
    int kind = m->IsInstanceOf(ZA_OPERATED_OBJECT_SPECIFICATION)      ? ZA_OPERATED_OBJECT_SPECIFICATION
               : m->IsInstanceOf(ZA_OPERATION_RESOURCE_SPECIFICATION) ? ZA_OPERATION_RESOURCE_SPECIFICATION
                                                                     : ZA_PERFORMER_SPECIFICATION;
    if (m->GetIntVarValue(ZA_REFERENCE_CLASS_ID) == -9) {
        if (kind == ZA_OPERATED_OBJECT_SPECIFICATION)
            NoInformationForOperatedObjectClass(m);
        if (kind == ZA_OPERATION_RESOURCE_SPECIFICATION)
            NoInformationForOperationResourceClass(m);
        NoInformationForPerformerClass(m);
    }
    return kind;
}

// The entity specification of a specification, by its kind.
EntitySpec* EntitySpecOf(Entity* spec)
{
    int id = spec->IsInstanceOf(ZA_OPERATED_OBJECT_SPECIFICATION)        ? ZA_OBJECT_ENTITY_SPEC
             : spec->IsInstanceOf(ZA_OPERATION_RESOURCE_SPECIFICATION) ? ZA_RESOURCE_ENTITY_SPEC
                                                                       : ZA_PERFORMER_ENTITY_SPEC;
    return spec->GetEntitySpecConstValue(id);
}

// The MAX specification behind a failure: the first of the activity's MAX
// specifications whose reference class is (or descends from) the class of
// a resource-sharing violation, in the violations' order; without
// violation, the first MAX specification.
Entity* MAXSpecBehindFailure(PrimitiveActivity* a)
{
    Tableau<BasicEntity*>* violated = a->GetEntityTabConstValue(115);
    Tableau<BasicEntity*> sharing;
    for (int i = 0; violated != nullptr && i < violated->size(); ++i)
        if ((*violated)[i]->IsInstanceOf(133))
            sharing.push_back((*violated)[i]);
    Tableau<BasicEntity*>* specs = a->GetMAXSpecTab();
    Entity* chosen = nullptr;
    if (sharing.empty()) {
        chosen = specs->empty() ? nullptr : static_cast<Entity*>((*specs)[0]);
    } else {
        for (int v = 0; chosen == nullptr && v < sharing.size(); ++v) {
            int c = static_cast<Entity*>(sharing[v])->GetIntVarValue(161);
            for (int i = 0; chosen == nullptr && i < specs->size(); ++i) {
                auto* spec = static_cast<Entity*>((*specs)[i]);
                int reference = spec->GetIntVarValue(ZA_REFERENCE_CLASS_ID);
                if (reference < 0) {
                    EntitySpec* es = EntitySpecOf(spec);
                    if (es == nullptr) {
                        printf("\n(message provisoire) pas de ES dans '%s'\n", spec->InstanceName());
                        fflush(stdout);
                        exit(1);
                    }
                    reference = es->ReferenceClassId();
                }
                if (reference == c || (reference >= 0 && IsDescendantOf(reference, c)))
                    chosen = spec;
            }
        }
    }
    delete specs;
    return chosen;
}

// The conjunction c's set allocation and history, then its node; its
// singles stay (they are queued).
void DeleteFailedNode(InstructionSet* c)
{
    InstructionSetAllocation* current = SetAllocationOf(c);
    Tableau<BasicEntity*> history;
    if (Tableau<BasicEntity*>* records = c->GetEntityTabConstValue(99))
        history = *records;
    c->ClearEntityTabValues(99);
    c->SetEntityConstValue(98, nullptr);
    if (current != nullptr)
        current->DeleteInDepth();
    for (int i = 0; i < history.size(); ++i)
        if (history[i] != nullptr && history[i] != current)
            static_cast<InstructionSetAllocation*>(history[i])->DeleteInDepth();
    delete c;
}

// The non-permanent resources that s's candidate allocation holds.
Tableau<BasicEntity*> MadeResources(SingleInstructionSet* s)
{
    Tableau<BasicEntity*> made;
    if (auto* v = static_cast<InstructionAllocation*>(s->GetBasicEntityConstValue(26))) {
        Tableau<BasicEntity*>* held = v->ExtractRscSetButOperation();
        for (int i = 0; i < held->size(); ++i) {
            auto* r = static_cast<Entity*>((*held)[i]);
            if (r != nullptr && r->IsInstanceOf(81) && !r->IsInstanceOf(105) && r->GetIntConstValue(68) == 0)
                made.push_back_ifnew(r);
        }
        delete held;
    }
    return made;
}

} // namespace

namespace {

// Whether v holds a resource that MadeResources would list, read in place
// in the same order: the search asks it of every single it may release at
// once, and of the inherited singles of every failed set.
bool HoldsMadeResource(const InstructionAllocation* v)
{
    for (int c : {53, 55, 56}) {
        BasicEntity* set = v->Set(c);
        for (int i = 0; set != nullptr && i < set->GetNumberOfElements(); ++i) {
            BasicEntity* e = set->GetElement(i);
            auto* r = static_cast<Entity*>(c == 53 ? static_cast<Entity*>(e)->GetBasicEntityConstValue(89) : e);
            if (r != nullptr && r->IsInstanceOf(81) && !r->IsInstanceOf(105) && r->GetIntConstValue(68) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

bool ZA_HoldsMadeEntities(SingleInstructionSet* s)
{
    auto* v = static_cast<InstructionAllocation*>(s->GetBasicEntityConstValue(26));
    return v != nullptr && (ZA_HoldsExtensionWrappers(v) || HoldsMadeResource(v));
}

namespace {

// The single's own candidate allocation goes with it (and, with the
// allocation, the wrappers its extensions made); then the non-permanent
// resources it held, when nothing engages or holds them any more.
void Release(SingleInstructionSet* s)
{
    Tableau<BasicEntity*> made = MadeResources(s);
    s->DeleteInDepth();
    for (int i = 0; i < made.size(); ++i)
        if (!ZA_IsEngaged(made[i]))
            C_DeleteEntity(made[i]);
}

} // namespace

namespace {

// The singles of the failed conjunctions, each once, in the order queued: a
// search fails about as many conjunctions as it ends with sets, each of up
// to every open step, so "already queued" is a hash lookup, not a walk
// over the queue.
class ReleaseQueue {
public:
    void Add(BasicEntity* s)
    {
        if (mQueued.insert(s).second)
            mOrder.push_back(s);
    }
    bool Holds(BasicEntity* s) const { return mQueued.count(s) != 0; }
    int size() const { return static_cast<int>(mOrder.size()); }
    BasicEntity* operator[](int i) const { return mOrder[i]; }

private:
    std::vector<BasicEntity*> mOrder;
    std::unordered_set<BasicEntity*> mQueued;
};

// The MAX clones of c, whose single s of activity a was just given v: one
// per subset of the MAX resources of v, of every size from one less than
// their number down to half of it, appended to d.
void AppendMAXClones(InstructionSetDisjunction* d, InstructionSetConjunction* c, SingleInstructionSet* s,
                     PrimitiveActivity* a, InstructionAllocation* v, Entity* maxSpec)
{
    if (Logs())
        printf("\n\t\t!!! l'activite comprend une allocation de type MAX --> ");
    int kind = MAXSpecKind(maxSpec);
    int reference = maxSpec->GetIntVarValue(ZA_REFERENCE_CLASS_ID);
    Tableau<BasicEntity*>* resources = v->ExtractRscSetButOperation();
    Tableau<BasicEntity*>* offered = resources->extract_class_named_entities(reference);
    delete resources;
    int r = offered->size();
    int h = static_cast<int>(std::ceil(static_cast<float>(r) / 2.0f));
    if (Logs()) {
        printf("\n\t\tclonage sur %s jusqu'à size=%d de pRscTab :", ClassIdToString(reference), h);
        offered->display_names();
    }
    for (int size = r - 1; size >= h; --size) {
        Tableau<BasicEntity*>* clones = c->ReturnReducedOnMAXSpecCloneSets(s, a, offered, size, maxSpec, kind);
        for (int i = 0; i < clones->size(); ++i)
            d->AddElementNoCheckIfNew((*clones)[i]);
        delete clones;
    }
    delete offered;
}

// c cannot give its single at position k (activity a) a candidate: c is
// replaced in d by its replacing and complementary sets that no set
// includes, its singles are queued for release and its node goes.
void FailConjunction(InstructionSetDisjunction* d, InstructionSetConjunction* c, int k, PrimitiveActivity* a,
                     ReleaseQueue& queue)
{
    Tableau<BasicEntity*>* violated = a->GetEntityTabConstValue(115);
    if (Detailed() && violated != nullptr && !violated->empty()) {
        printf("\n\t\tSur '%s', contraintes violées : \n", a->InstanceName());
        violated->display_names();
    }
    Tableau<BasicEntity*>* prefix = c->GetLeadingSingles(k);
    if (Logs()) {
        printf("\n\t\tsous-ensemble initial en echec d'allocation : ");
        prefix->display();
    }
    Entity* maxSpec = MAXSpecBehindFailure(a);
    Tableau<BasicEntity*>* developed = maxSpec != nullptr ? maxSpec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST) : nullptr;
    // Without complementary sets (and without the log that lists every
    // replacing set), the replacing sets that the replacement would drop
    // at once are not built.
    bool complementary = developed != nullptr && !developed->empty() && (*developed)[0] != nullptr &&
                         (*developed)[0]->GetNumberOfElements() >= 2;
    std::vector<int> taken; // c's singles that a replacing set took over
    bool reused = false;    // c became the replacing set that inherits the most
    auto* failed = static_cast<InstructionSet*>(prefix->back());
    Tableau<BasicEntity*>* replacing = complementary || Logs()
                                           ? c->ReturnNonInconsistentSubSets(prefix)
                                           : c->ReturnNonInconsistentSubSets(prefix, d, &taken, &reused);
    if (!reused && !taken.empty()) {
        std::vector<char> gone(c->NumberOfElements(), 0);
        for (int p : taken)
            gone[p] = 1;
        Tableau<BasicEntity*> kept(c->NumberOfElements());
        for (int p = 0; p < c->NumberOfElements(); ++p)
            if (gone[p] == 0)
                kept.push_back(c->Element(p));
        c->SetElementTab(kept);
    }
    Tableau<BasicEntity*>* complements = nullptr;
    if (developed != nullptr && !developed->empty()) {
        BasicEntity* first = nullptr;
        try {
            first = (*developed)[0];
        } catch (int code) {
            TabIndexOutOfRange(code, "InstructionSetDisjunction::ExtendToSeveralAllocations", *developed, 0, true);
        }
        if (first->GetNumberOfElements() >= 2) {
            Tableau<BasicEntity*> offered = first->GetElementTab();
            complements = c->ReturnReducedOnMAXSpecSubSets(prefix, offered, maxSpec);
        }
    }
    if (complements == nullptr)
        complements = new Tableau<BasicEntity*>();
    if (Logs()) {
        printf("\n\t\tnombre de jeux remplacants = %d", replacing->size());
        replacing->display();
        printf("\n\t\tnombre de jeux complementaires (/ spec. MAX) = %d", complements->size());
        complements->display();
        printf("\n");
    }
    d->ReplaceSubSet(c, *replacing, *complements);
    delete prefix;
    delete replacing;
    delete complements;
    // A single that no set holds any more and whose candidate allocation
    // holds nothing made for it (a resource, a wrapper) is released at
    // once: released at the end it would delete the same entities and
    // nothing else, and a search of k open steps fails about k^3/6 times,
    // each leaving singles to release. The others wait for the end, as do
    // all of them where a trace or an output could see the order.
    // A reused c stands in d as its replacing set (or was dropped there
    // with it): only the failed single left it.
    bool atOnce = !complementary && !Logs() && !gZA_LiteralReplacement && !ZA_SearchConstructionObserved();
    Tableau<BasicEntity*> singles;
    if (reused) {
        singles.push_back(failed);
    } else {
        singles = c->GetElementTab();
        DeleteFailedNode(c);
    }
    for (int p = 0; p < singles.size(); ++p) {
        auto* s = static_cast<InstructionSet*>(singles[p]);
        if (atOnce && s->IsSingle() && s->GetNumberOfSuperSets() == 0 && !queue.Holds(s) &&
            !ZA_HoldsMadeEntities(static_cast<SingleInstructionSet*>(s)))
            static_cast<SingleInstructionSet*>(s)->DeleteInDepth();
        else
            queue.Add(s);
    }
}

} // namespace

void InstructionSetDisjunction::ExtendToSeveralAllocations()
{
    // The chronometer times the search when the model started one.
    bool timed = mytp != nullptr;
    if (timed)
        StartChrono();
    int t = pCurrentSim->Clock();
    g_ZA_logESA = g_ZA_logESA_begClock <= t && t <= g_ZA_logESA_endClock ? 1 : 0;
    g_ZA_logESAp = g_ZA_logESAp_begClock <= t && t <= g_ZA_logESAp_endClock ? 1 : 0;
    if (Logs())
        printf("\n\n>>>>>> t = %d ExtendToSeveralAllocations de %s (%x)\n       gActSetSizeUpperBound = %d\n", t,
               InstanceName(), Low32(this), gActSetSizeUpperBound);

    DropTerminatedWork(this);
    bool pruned = BoundSizes(this);
    if (Logs())
        printf(pruned ? "\n\telagage effectue / option '-ActSet '(mais conservation des REQ) --> disjonction avant "
                        "allocation :"
                      : "\n\telagage non necessaire / option '-ActSet ' --> disjonction avant allocation :");

    ReleaseQueue queue; // singles of the failed conjunctions, each once
    // From here on a set's activities do not change: the inclusion tests of
    // the replacements read each set's once.
    ZA_SetActivitiesScope activities;
    int resume = 0;              // conjunctions before it have no work left
    for (;;) {
        int N = NumberOfElements();
        if (Logs()) {
            printf("\n\n\tRECHERCHE NOUVELLE ACTIVITE A ALLOUER, dans cette disjonction de %d jeu(x) :", N);
            SpecialDisplay();
        }
        int position = -1, k = -1;
        for (int ci = Detailed() || gZA_LiteralAllocationScan ? 0 : resume; ci < N && position < 0; ++ci) {
            InstructionSet* x = Element(ci);
            if (x->GetIntVarValue(181) != 0 || x->GetIntVarValue(176) == 0)
                continue;
            k = FirstSingleToAllocate(x);
            if (k >= 0)
                position = ci;
        }
        if (position < 0) {
            if (Logs())
                printf("\n\tPLUS AUCUN JEU CANDIDAT A L'ALLOCATION nbSetsAtCurrentLevel = %d", N);
            for (int ci = NumberOfElements() - 1; ci >= 0; --ci)
                if (Element(ci)->GetIntVarValue(176) == 0)
                    DeleteInDepthByKind(Element(ci));
            break;
        }
        auto* c = static_cast<InstructionSetConjunction*>(Element(position));
        auto* s = static_cast<SingleInstructionSet*>(c->Element(k));
        PrimitiveActivity* a = s->GetAct();
        int n = c->NumberOfElements();
        if (Logs()) {
            c->SpecialDisplay();
            printf("\t\tactivite a allouer : '%s'", a->InstanceName());
        }
        if (SetAllocationOf(c) == nullptr)
            c->SetEntityConstValue(98, new InstructionSetAllocation());
        a->ClearEntityTabValues(115);
        Tableau<BasicEntity*>* candidates = a->GetIntConstValue(1) == 13
                                                ? s->GetSpecimensForTransfer(c, SetAllocationOf(c))
                                                : s->GetSpecimens(c, SetAllocationOf(c));
        int m = candidates->size();
        if (Logs())
            printf("\n\tnombre d'allocations valides = %d\n", m);

        if (m == 0) {
            FailConjunction(this, c, k, a, queue);
            delete candidates;
            resume = 0;
            continue;
        }
        s->SetIntVarValue(181, 1);
        bool duplicate = false;
        if (m == 1) {
            auto* only = static_cast<InstructionSetAllocation*>((*candidates)[0]);
            if (Logs()) {
                printf("\n\t\tallocation unique pour l'activite : \n");
                DisplayResourceNames(only);
            }
            c->AugmentInstructionSetAllocation(only);
            if (Logs()) {
                printf("\n\t\tressources allouees dans le jeu d'activites '%s': \n", c->InstanceName());
                DisplayResourceNames(SetAllocationOf(c));
            }
            InstructionAllocation* v = only->ExtractVAlloc();
            c->AllocateInstruction(v, a);
            only->DeleteInDepth();
            if (HasDuplicateBefore(this, position)) {
                duplicate = true;
                if (Logs())
                    printf("\n\t\t!!! le meme jeu d'activites est deja present avec la meme allocation --> retire "
                           "de l'ensemble");
            }
            Entity* maxSpec = k != n - 1 ? static_cast<Entity*>(a->GetFirstMAXSpec()) : nullptr;
            if (maxSpec != nullptr)
                AppendMAXClones(this, c, s, a, v, maxSpec);
        } else {
            // One clone of c per further candidate; the i-th candidate goes
            // to the i-th of c, c1, ..., which then stand where c stood.
            Tableau<BasicEntity*> clones(m);
            clones.push_back(c);
            for (int i = 1; i < m; ++i)
                clones.push_back(InstructionSet::CopyByKind(c));
            for (int i = 0; i < m; ++i) {
                auto* x = static_cast<InstructionSetConjunction*>(clones[i]);
                auto* candidate = static_cast<InstructionSetAllocation*>((*candidates)[i]);
                if (Logs()) {
                    printf("\n\t\tallocation %d / %d pour l'activite : \n", i + 1, m);
                    DisplayResourceNames(candidate);
                }
                x->AugmentInstructionSetAllocation(candidate);
                if (Logs()) {
                    printf("\n\t\tressources allouees dans le jeu d'activites '%s' : \n", x->InstanceName());
                    DisplayResourceNames(SetAllocationOf(x));
                }
                x->AllocateInstruction(candidate->ExtractVAlloc(), a);
                candidate->DeleteInDepth();
            }
            ReplaceElement(c, clones);
        }
        if (duplicate) {
            c->DeleteInDepth();
        } else {
            bool whole = true;
            for (int p = 0; whole && p < c->NumberOfElements(); ++p)
                whole = c->Element(p)->GetIntVarValue(181) != 0;
            if (whole)
                c->SetIntVarValue(181, 1);
        }
        delete candidates;
        resume = position;
    }

    for (int i = 0; i < queue.size(); ++i)
        Release(static_cast<SingleInstructionSet*>(queue[i]));
    if (Logs())
        printf("\nFIN ExtendToSeveralAllocations de %s (%x)\n", InstanceName(), Low32(this));
    if (timed)
        PauseChrono();
}

