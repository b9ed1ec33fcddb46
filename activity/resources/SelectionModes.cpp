/*
 * Turns a list of candidates into tables of candidates, then into allocated sets kept in a
 * specification's list 163. A Select function builds the tables, WrapInSets consumes them and
 * returns the sets, and AppendDevelopedSets stores these; DeleteDevelopedSets undoes the last
 * step. Each stage frees the containers it was given, so a caller must not use them again.
 */
#include "activity/resources/SelectionModes.h"

#include <cstdio>
#include <cstdlib>

#include "activity/registry/LayerTeardown.h"
#include "activity/resources/CandidateSets.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/CoreException.h"

ZA_CandidateTables* SelectSubsets(Tableau<BasicEntity*>* a, int n) { return SplitToSubsets(n, a); }

ZA_CandidateTables* SelectWhole(Tableau<BasicEntity*>* a)
{
    auto* tables = new ZA_CandidateTables();
    tables->push_back(new Tableau<BasicEntity*>(*a));
    return tables;
}

ZA_CandidateTables* SelectEach(Tableau<BasicEntity*>* a)
{
    auto* tables = new ZA_CandidateTables(a->size());
    for (int i = 0; i < a->size(); ++i) {
        auto* alone = new Tableau<BasicEntity*>();
        alone->push_back((*a)[i]);
        tables->push_back(alone);
    }
    return tables;
}

ZA_CandidateTables* SelectSpread(Tableau<BasicEntity*>* a, int n)
{
    ZA_CandidateTables* spread = DispatchToSets(n, a);
    auto* tables = new ZA_CandidateTables(spread->size());
    // Only the pointers move: [A, B, C] becomes [C, B, A] with the same inner tables. That is why
    // the outer table alone is deleted below.
    for (int i = spread->size() - 1; i >= 0; --i)
        tables->push_back((*spread)[i]);
    delete spread;
    return tables;
}

ZA_CandidateTables* SelectSubsetsOrFail(Entity* spec, Tableau<BasicEntity*>* a, int n)
{
    // With 2 candidates and n = 3 the flag is set and an empty, still deletable table is returned.
    // With n = 3 and 3 candidates the subsets are built.
    if (a->size() < n) {
        spec->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 1);
        return new ZA_CandidateTables();
    }
    return FailWhenNone(spec, SelectSubsets(a, n));
}

ZA_CandidateTables* FailWhenNone(Entity* spec, ZA_CandidateTables* tables)
{
    // The flag is only ever raised here; finding tables does not reset it.
    if (tables->empty())
        spec->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 1);
    return tables;
}

Tableau<BasicEntity*>* WrapInSets(ZA_CandidateTables* tables, int kind)
{
    auto* sets = new Tableau<BasicEntity*>(tables->size());
    for (int i = 0; i < tables->size(); ++i) {
        BasicEntity* set = nullptr;
        switch (kind) {
        case 53: set = new AllocatedOperatedObjectSet(); break;
        case 55: set = new AllocatedOperationResourceSet(); break;
        default: set = new AllocatedPerformerSet(); break;
        }
        Tableau<BasicEntity*>& members = *(*tables)[i];
        for (int j = 0; j < members.size(); ++j)
            set->AddElement(members[j]);
        sets->push_back(set);
    }
    // The members are already in their sets, so the tables can go.
    depth_delete(tables);
    return sets;
}

void DeleteDevelopedSets(Entity* spec)
{
    Tableau<BasicEntity*> doomed;
    // The list is copied first because clearing 163 empties it, and the sets are deleted only once
    // spec no longer lists them.
    if (Tableau<BasicEntity*>* list = spec->GetEntityTabVarValue(163))
        doomed = *list;
    spec->ClearEntityTabValues(163);
    for (int i = 0; i < doomed.size(); ++i)
        C_DeleteEntity(doomed[i]);
}

void AppendDevelopedSets(Entity* spec, Tableau<BasicEntity*>* sets)
{
    for (int i = 0; i < sets->size(); ++i)
        spec->AddEntityValueElement(163, (*sets)[i]);
    // Frees the table alone; the sets are now listed in 163.
    delete sets;
}

void UnhandledSelectionMode(Entity* spec, int mode)
{
    printf("\n!! Valeur '%d' non gérée, pour le descripteur SELECTOR_FCT_ID de '%s' !!!\n", mode,
           spec->InstanceName());
    fflush(stdout);
    exit(Z_EXIT_FAILURE);
}
