// The builders of a transfer activity's alternatives (members of the
// operated-object specification, 61): the sets of the selection modes,
// kept only when their objects can give, respectively receive, the
// quantity of the activity's transfer information.

#include <vector>

#include "activity/resources/CandidateSets.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/SelectionModes.h"
#include "activity/resources/Specifications.h"
#include "activity/resources/TransferInformation.h"

namespace {

// Which of the tables to keep, tested in their order (ANYONE stops at the
// first that passes) or from the last (DISJ); the kept ones stay in their
// order, the others are freed with the table of tables.
enum class Walk { FIRST_PASSING, EACH_IN_ORDER, EACH_FROM_LAST };

// Takes over tables: after the call the outer table and every rejected inner table are gone, and
// the survivors are reached through the new table returned. Testing and collecting are separate
// passes, so the order of testing cannot change the order of the result. With three tables of
// which only the second passes, FIRST_PASSING records {0, 1, 0} and returns the second alone. An
// empty input gives an empty table, not null.
template <class Test>
ZA_CandidateTables* KeepPassing(ZA_CandidateTables* tables, Walk walk, Test test)
{
    int count = tables->size();
    // Everything starts as rejected, so the tables that FIRST_PASSING does not reach after its
    // break are deleted below without having been tested.
    std::vector<char> passes(count, 0);
    if (walk == Walk::EACH_FROM_LAST) {
        // The direction matters beyond the result, because a test can run model code: each source
        // test goes through SetCapacityDemand, which executes the model's quantity methods when
        // they have bodies.
        for (int i = count - 1; i >= 0; --i)
            passes[i] = test((*tables)[i]);
    } else {
        for (int i = 0; i < count; ++i) {
            passes[i] = test((*tables)[i]);
            if (passes[i] && walk == Walk::FIRST_PASSING)
                break;
        }
    }
    auto* kept = new ZA_CandidateTables();
    for (int i = 0; i < count; ++i) {
        if (passes[i])
            kept->push_back((*tables)[i]);
        else
            delete (*tables)[i];
    }
    delete tables;
    return kept;
}

// The kept tables as allocated operated-object sets; none sets spec's
// failure flag.
Tableau<BasicEntity*>* Alternatives(Entity* spec, ZA_CandidateTables* kept)
{
    Tableau<BasicEntity*>* sets = WrapInSets(kept, 53);
    // The caller gets an empty table along with the flag, not null. The flag is not lowered here
    // on success.
    if (sets->empty())
        spec->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 1);
    return sets;
}

// A source set against its own demand, which is deleted once used (by the
// temporary aggregate of the capacity test, else here).
bool SourcePasses(Tableau<BasicEntity*>* set, bool capacitated, TransferInformation* ti)
{
    // Built anew for each set, because the amount and the kind of capacity can depend on the set's
    // own resources. For a quantity of elements, a set of 5 with 8 still to move and a non-zero
    // option gives a demand of 5.
    MultipleResourceCapacity* demand = SetCapacityDemand(ti, set, false);
    // Nothing may use or delete demand after this call: it is already gone when the test returns.
    if (capacitated)
        return ZA_PassesCapacityTest(set, demand);
    bool passes = ZA_PassesElementTest(set, demand);
    C_DeleteCapacitySet(demand);
    return passes;
}

Tableau<BasicEntity*>* Sources(Entity* spec, ZA_CandidateTables* tables, Walk walk, bool capacitated,
                               TransferInformation* ti)
{
    // The lambda can capture by reference because KeepPassing runs it before returning and does
    // not store it.
    return Alternatives(spec, KeepPassing(tables, walk, [&](Tableau<BasicEntity*>* set) {
                            return SourcePasses(set, capacitated, ti);
                        }));
}

// Destinations: not capacitated, nothing is tested (ANYONE keeps its first
// subset); capacitated, each set is tested against a copy of the one demand
// of receiving what the source alternative's objects give.
Tableau<BasicEntity*>* Destinations(Entity* spec, ZA_CandidateTables* tables, Walk walk, bool capacitated,
                                    TransferInformation* ti, BasicEntity* sourceSet)
{
    // On this path ti and sourceSet are not read, no demand is built and no quantity method of the
    // model runs, so failure can only come from a selection without tables.
    if (!capacitated)
        return Alternatives(spec, KeepPassing(tables, walk, [](Tableau<BasicEntity*>*) { return true; }));
    Tableau<BasicEntity*> given = sourceSet->GetElementTab();
    // The demand depends on the source objects and not on the destination being tried, so it is
    // built once. The model's quantity methods therefore run once here, whereas Sources runs them
    // for each set it tests.
    MultipleResourceCapacity* demand = SetCapacityDemand(ti, &given, true);
    Tableau<BasicEntity*>* sets = Alternatives(spec, KeepPassing(tables, walk, [&](Tableau<BasicEntity*>* set) {
                                                   // The test deletes the demand it receives. Passing
                                                   // the original would leave the next test, and the
                                                   // deletion below, with a freed set.
                                                   return ZA_PassesCapacityTest(set, C_CopyCapacitySet(demand, nullptr));
                                               }));
    C_DeleteCapacitySet(demand);
    return sets;
}

} // namespace

// --- sources ---------------------------------------------------------------------------------

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeSourceDisjunctionByANYONE(Tableau<BasicEntity*>* candidates,
                                                                                  int n, bool capacitated,
                                                                                  TransferInformation* ti)
{
    // At most one alternative comes out. If no subset passes, all of them have been tested and the
    // failure flag is set.
    return Sources(this, SelectSubsets(candidates, n), Walk::FIRST_PASSING, capacitated, ti);
}

// A selection that cannot give the quantity is dropped, not reduced to a smaller one that could.
Tableau<BasicEntity*>* OperatedObjectSpecification::MakeSourceDisjunctionByMAX(Tableau<BasicEntity*>* candidates,
                                                                               bool capacitated, TransferInformation* ti)
{
    return Sources(this, SelectWhole(candidates), Walk::EACH_IN_ORDER, capacitated, ti);
}

// Makes the same calls as the MAX builder, so any difference between the two modes has to come
// from outside these two methods.
Tableau<BasicEntity*>* OperatedObjectSpecification::MakeSourceDisjunctionByALL(Tableau<BasicEntity*>* candidates,
                                                                               bool capacitated, TransferInformation* ti)
{
    return Sources(this, SelectWhole(candidates), Walk::EACH_IN_ORDER, capacitated, ti);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeSourceDisjunctionByDISJ(Tableau<BasicEntity*>* candidates,
                                                                                bool capacitated,
                                                                                TransferInformation* ti)
{
    // With three tables A, B and C, the tests run C, B, A; if A and C pass, the result is still A,
    // then C.
    return Sources(this, SelectEach(candidates), Walk::EACH_FROM_LAST, capacitated, ti);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeSourceDisjunctionBySETS(Tableau<BasicEntity*>* candidates,
                                                                                int n, bool capacitated,
                                                                                TransferInformation* ti)
{
    // Unlike ANYONE, the walk goes on after a table passes, so several alternatives can come out.
    return Sources(this, SelectSpread(candidates, n), Walk::EACH_IN_ORDER, capacitated, ti);
}

// --- destinations ----------------------------------------------------------------------------

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDestDisjunctionByANYONE(PrimitiveActivity* /*activity*/,
                                                                                Tableau<BasicEntity*>* candidates,
                                                                                int n, bool capacitated,
                                                                                TransferInformation* ti,
                                                                                BasicEntity* sourceSet)
{
    return Destinations(this, SelectSubsets(candidates, n), Walk::FIRST_PASSING, capacitated, ti, sourceSet);
}

// When capacitated is true, the source alternative must be settled before this call, since the
// objects of sourceSet determine the demand.
Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDestDisjunctionByMAX(PrimitiveActivity* /*activity*/,
                                                                             Tableau<BasicEntity*>* candidates,
                                                                             bool capacitated, TransferInformation* ti,
                                                                             BasicEntity* sourceSet)
{
    return Destinations(this, SelectWhole(candidates), Walk::EACH_IN_ORDER, capacitated, ti, sourceSet);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDestDisjunctionByALL(PrimitiveActivity* /*activity*/,
                                                                             Tableau<BasicEntity*>* candidates,
                                                                             bool capacitated, TransferInformation* ti,
                                                                             BasicEntity* sourceSet)
{
    return Destinations(this, SelectWhole(candidates), Walk::EACH_IN_ORDER, capacitated, ti, sourceSet);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDestDisjunctionByDISJ(PrimitiveActivity* /*activity*/,
                                                                              Tableau<BasicEntity*>* candidates,
                                                                              bool capacitated,
                                                                              TransferInformation* ti,
                                                                              BasicEntity* sourceSet)
{
    // Only the capacity tests follow the reversed order here. The demand exists before the first
    // of them, so the model's quantity methods are not affected by it as they are for sources.
    return Destinations(this, SelectEach(candidates), Walk::EACH_FROM_LAST, capacitated, ti, sourceSet);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDestDisjunctionBySETS(PrimitiveActivity* /*activity*/,
                                                                              Tableau<BasicEntity*>* candidates,
                                                                              int n, bool capacitated,
                                                                              TransferInformation* ti,
                                                                              BasicEntity* sourceSet)
{
    // The sets are alternatives and do not share the demand: with 6 to receive, each set must be
    // able to take all 6 by itself to be kept.
    return Destinations(this, SelectSpread(candidates, n), Walk::EACH_IN_ORDER, capacitated, ti, sourceSet);
}
