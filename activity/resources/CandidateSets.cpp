#include "activity/resources/CandidateSets.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/Resource.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"

using EntityTab = Tableau<BasicEntity*>;
using SetTab = Tableau<Tableau<BasicEntity*>*>;

// --- subsets and splits ----------------------------------------------------------------------

SetTab* SplitToSubsets(int k, EntityTab* t)
{
    auto* result = new SetTab();
    int n = t->size();
    if (k > n) {
        if (gTraceResourceWarnings == 1) {
            printf("\n!!! Scission impossible : la taille demandée (%d) est supérieure à la taille de l'ensemble en %x (%d)\n",
                   k, Low32(t), n);
        }
        return result;
    }
    if (k <= 0)
        return result;
    // pos holds the positions of the current subset, increasing; the next
    // subset moves the last position that can still move and packs the
    // following ones right after it.
    std::vector<int> pos(k);
    for (int i = 0; i < k; ++i)
        pos[i] = i;
    for (;;) {
        auto* subset = new EntityTab(k);
        for (int i = 0; i < k; ++i)
            subset->push_back((*t)[pos[i]]);
        result->push_back(subset);
        int i = k - 1;
        while (i >= 0 && pos[i] == n - k + i)
            --i;
        if (i < 0)
            break;
        ++pos[i];
        for (int j = i + 1; j < k; ++j)
            pos[j] = pos[j - 1] + 1;
    }
    return result;
}

SetTab* SplitToSubsets(EntityTab* t)
{
    auto* result = new SetTab();
    int n = t->size();
    if (n <= 1)
        return result;
    for (int p = n - 1; p >= 0; --p) {
        auto* subset = new EntityTab(*t);
        try {
            subset->remove(p);
        } catch (int code) {
            TabIndexOutOfRange(code, "SplitToSubsets", *subset, p, true);
        }
        result->push_back(subset);
    }
    return result;
}

Tableau<Tableau<int>*>* DispatchNintoK(int n, int k, int /*depth*/)
{
    auto* result = new Tableau<Tableau<int>*>();
    if (k <= 0 || n < 0)
        return result;
    // Splits in descending lexicographic order: from (n, 0, ..., 0), the
    // next split takes one from the last part but the final one that is
    // positive and gathers everything after it in the part that follows.
    std::vector<int> part(k, 0);
    part[0] = n;
    for (;;) {
        auto* split = new Tableau<int>(k);
        for (int p : part)
            split->push_back(p);
        result->push_back(split);
        int i = k - 2;
        while (i >= 0 && part[i] == 0)
            --i;
        if (i < 0)
            break;
        int rest = 0;
        for (int j = i + 1; j < k; ++j) {
            rest += part[j];
            part[j] = 0;
        }
        --part[i];
        part[i + 1] = rest + 1;
    }
    return result;
}

// --- spreading over the class families --------------------------------------------------------

namespace {

const int kResourceEntity = 89;

// The family of class c among families, created at the end when absent.
CoengagementItem* FamilyOf(Tableau<CoengagementItem*>& families, Tableau<int>& ids, int c)
{
    int i = ids.position(c);
    if (i != -9)
        return families[i];
    auto* family = new CoengagementItem();
    // Without the monitor: the family's list keeps the default value class.
    family->SetIntVarValue(ZA_RESOURCE_ID, c, 0);
    families.push_back(family);
    ids.push_back(c);
    return family;
}

// The class by which a candidate joins families: the class of the resource
// an operated object stands for, else its own.
int FamilyClassOf(BasicEntity* c)
{
    if (C_IsKind(c, C_KIND_OPERATED_OBJECT)) {
        BasicEntity* r = static_cast<Entity*>(c)->GetEntityConstValue(kResourceEntity);
        if (r != nullptr)
            return r->ClassSymbol();
    }
    return c->ClassSymbol();
}

bool StatusAvailable(BasicEntity* c) { return static_cast<Entity*>(c)->GetIntValue(156) != 0; }

} // namespace

SetTab* DispatchToSets(int n, EntityTab* candidates)
{
    Tableau<CoengagementItem*> families;
    Tableau<int> ids;
    for (int i = 0; i < candidates->size(); ++i) {
        BasicEntity* c = (*candidates)[i];
        int cls = FamilyClassOf(c);
        if (IsTerminalClass(cls)) {
            FamilyOf(families, ids, cls)->Engage(c);
        } else {
            Tableau<int> terminals;
            TerminalDescendantIdTab(cls, terminals);
            for (int j = 0; j < terminals.size(); ++j)
                FamilyOf(families, ids, terminals[j])->Engage(c);
        }
    }
    if (families.size() != ids.size()) {
        fputs("\n !!! bug dans DispatchToSets : taille idList et familyList non égales\n", stdout);
        fflush(stdout);
        exit(Z_EXIT_FAILURE);
    }

    auto* result = new SetTab();
    Tableau<Tableau<int>*>* splits = DispatchNintoK(n, families.size(), 0);
    for (int s = 0; s < splits->size(); ++s) {
        Tableau<int>& split = *(*splits)[s];
        auto* set = new EntityTab(n > 0 ? n : 0);
        bool failed = false;
        for (int f = 0; f < families.size() && !failed; ++f) {
            int wanted = split[f];
            if (wanted <= 0)
                continue;
            EntityTab* members = families[f]->ResourceList();
            int size = members != nullptr ? members->size() : 0;
            if (size < wanted) {
                failed = true;
                break;
            }
            int picked = 0;
            for (int m = 0; m < size && picked < wanted; ++m) {
                BasicEntity* c = (*members)[m];
                if (StatusAvailable(c) && set->position(c) == -9) {
                    set->push_back(c);
                    ++picked;
                }
            }
            failed = picked < wanted;
        }
        if (!failed && !set->empty())
            result->push_front(set);
        else
            delete set;
    }
    depth_delete(splits);
    for (int f = 0; f < families.size(); ++f)
        DeleteEntity(families[f]);
    return result;
}

// --- screening -------------------------------------------------------------------------------

namespace {

const char* ModeName(int mode)
{
    switch (mode) {
    case ANYONE: return "ANYONE";
    case MAX: return "MAX";
    default: return "ALL";
    }
}

// The kind of allocated set that matches a specification: 53, 56 or 55, or
// 0 for none of the three.
int SetKindFor(Entity* spec)
{
    static const int kinds[][2] = {{ZA_OPERATED_OBJECT_SPECIFICATION, 53},
                                   {ZA_PERFORMER_SPECIFICATION, 56},
                                   {ZA_OPERATION_RESOURCE_SPECIFICATION, 55}};
    int c = spec->ClassId();
    Tableau<int> ancestors;
    AncestorIdTab(c, ancestors);
    for (const auto& k : kinds) {
        if (c == k[0] || ancestors.position(k[0]) != -9)
            return k[1];
    }
    return 0;
}

// A new allocated set of the kind; 0 ends the process with the message of
// the mode ("d²ans" in mode ALL, as the system has always written it).
BasicEntity* NewSet(int kind, Entity* spec, int mode)
{
    switch (kind) {
    case 53: return new AllocatedOperatedObjectSet();
    case 56: return new AllocatedPerformerSet();
    case 55: return new AllocatedOperationResourceSet();
    default:
        printf(mode == ALL ? "\nd²ans ScreenForAvailable, type de spécification inattendu : %d\n"
                           : "\ndans ScreenForAvailable, type de spécification inattendu : %d\n",
               spec->ClassSymbol());
        fflush(stdout);
        exit(Z_EXIT_FAILURE);
    }
}

bool Available(BasicEntity* e) { return static_cast<Resource*>(e)->IsTimeAndStateAvailable() != 0; }

// Copies the elements of set into a new set as long as they are available;
// null (and nothing left behind) at the first unavailable one.
BasicEntity* CopyIfAllAvailable(BasicEntity* set, int kind, Entity* spec, int mode)
{
    BasicEntity* copy = NewSet(kind, spec, mode);
    for (int j = 0; j < set->GetNumberOfElements(); ++j) {
        BasicEntity* e = set->GetElement(j);
        if (!Available(e)) {
            C_DeleteEntity(copy);
            return nullptr;
        }
        copy->AddElement(e);
    }
    return copy;
}

// A new set of the available elements of set; null when there is none.
BasicEntity* CopyAvailable(BasicEntity* set, int kind, Entity* spec, int mode)
{
    BasicEntity* copy = NewSet(kind, spec, mode);
    for (int j = 0; j < set->GetNumberOfElements(); ++j) {
        BasicEntity* e = set->GetElement(j);
        if (Available(e))
            copy->AddElement(e);
    }
    if (copy->GetNumberOfElements() == 0) {
        C_DeleteEntity(copy);
        return nullptr;
    }
    return copy;
}

int ScreenDisj(int kind, Entity* spec, EntityTab* sets, EntityTab* out)
{
    for (int i = 0; i < sets->size(); ++i) {
        BasicEntity* set = (*sets)[i];
        BasicEntity* first = set->GetNumberOfElements() > 0 ? set->GetElement(0) : nullptr;
        if (first != nullptr && Available(first)) {
            BasicEntity* alone = NewSet(kind, spec, DISJ);
            alone->AddElement(first);
            out->push_back(alone);
        }
    }
    return out->empty() ? 1 : 0;
}

// Modes 1 to 5 over every candidate set (ScreenForAvailable).
int ScreenAll(int kind, Entity* spec, EntityTab* sets, EntityTab* out, int mode)
{
    switch (mode) {
    case ANYONE:
    case ALL:
    case SETS:
        for (int i = 0; i < sets->size(); ++i) {
            BasicEntity* copy = CopyIfAllAvailable((*sets)[i], kind, spec, mode);
            if (copy == nullptr)
                return 1;
            out->push_back(copy);
        }
        return 0;
    case MAX:
        for (int i = 0; i < sets->size(); ++i) {
            BasicEntity* copy = CopyAvailable((*sets)[i], kind, spec, mode);
            if (copy == nullptr)
                return 1;
            out->push_back(copy);
        }
        return 0;
    case DISJ:
        return ScreenDisj(kind, spec, sets, out);
    default:
        return 0;
    }
}

// The variants of fixed kind: ANYONE, MAX and ALL look at the first
// candidate set only; an empty candidate table is an index error.
int ScreenFirstOnly(const char* function, int kind, EntityTab* sets, EntityTab* out, int mode)
{
    if (mode < ANYONE || mode > SETS)
        return 0;
    if (mode == DISJ || mode == SETS)
        return ScreenAll(kind, nullptr, sets, out, mode);
    BasicEntity* first = nullptr;
    try {
        first = (*sets)[0];
    } catch (int code) {
        char where[96];
        snprintf(where, sizeof where, "%s %s", function, ModeName(mode));
        TabIndexOutOfRange(code, where, *sets, 0, true);
        return 1;
    }
    BasicEntity* copy = mode == MAX ? CopyAvailable(first, kind, nullptr, mode)
                                    : CopyIfAllAvailable(first, kind, nullptr, mode);
    if (copy == nullptr)
        return 1;
    out->push_back(copy);
    return 0;
}

} // namespace

int ScreenForAvailable(Entity* spec, EntityTab* candidateSets, EntityTab* out, int mode)
{
    if (mode < ANYONE || mode > SETS)
        return 0;
    return ScreenAll(SetKindFor(spec), spec, candidateSets, out, mode);
}

int ScreenForAvailableOperatedObjects(Entity*, EntityTab* candidateSets, EntityTab* out, int mode)
{
    return ScreenFirstOnly("ScreenForAvailableOperatedObjects", 53, candidateSets, out, mode);
}

int ScreenForAvailablePerformers(Entity*, EntityTab* candidateSets, EntityTab* out, int mode)
{
    return ScreenFirstOnly("ScreenForAvailablePerformers", 56, candidateSets, out, mode);
}
