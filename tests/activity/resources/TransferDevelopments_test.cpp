#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "activity/resources/TransferInformation.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"
#include "support/Traced.h"

namespace transfer_developments_test {

using Names = std::vector<std::vector<std::string>>;
using Table = Tableau<BasicEntity*>;

int Live(int classId) { return GetMetaClass(classId)->InstanceNumber(); }

// The names of the resources the operated objects of each set stand for.
Names NamesOf(Table* sets)
{
    Names names;
    for (int i = 0; sets != nullptr && i < sets->size(); ++i) {
        names.emplace_back();
        for (int j = 0; j < (*sets)[i]->GetNumberOfElements(); ++j) {
            auto* o = static_cast<Entity*>((*sets)[i]->GetElement(j));
            names.back().push_back(o->GetBasicEntityConstValue(89)->InstanceName());
        }
    }
    return names;
}

// The same, then the table and its sets (not their members) are deleted.
Names Taken(Table* sets)
{
    Names names = NamesOf(sets);
    for (int i = 0; i < sets->size(); ++i)
        DeleteEntity((*sets)[i]);
    delete sets;
    return names;
}

Names Developed(Entity* spec) { return NamesOf(spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST)); }

// Operated resources made (new or copied) and destroyed while f runs, from
// the "-M" trace.
std::pair<int, int> WrappersMadeAndDestroyed(const std::function<void()>& f)
{
    std::string out = zk_test::CaptureTraced(f);
    return {zk_test::Occurrences(out, "\n+Construction de la ressource en position d'objet op") +
                zk_test::Occurrences(out, "\n++copy construction de operatedResource "),
            zk_test::Occurrences(out, "\n-Destruction de l'entit\xE9 basique operatedResource_")};
}

// Stocks of capacity id 250 (between 0 and 10), wrapped in operated
// objects: a stock at level current can give current and receive
// 10 - current.
class Transfers : public ::testing::Test {
protected:
    zk_test::ResourceWorld world;
    OperatedObjectSpecification* spec = new OperatedObjectSpecification();
    TransferInformation* ti = new TransferInformation();

    Transfers() { ti->SetIntConstValue(107, 250); }
    // The wrappers made here have no instance table for the teardown.
    ~Transfers()
    {
        for (int i = 0; i < mWrappers.size(); ++i)
            C_DeleteEntity(mWrappers[i]);
    }

    SingleStock* Stock(const char* name, int current)
    {
        auto* s = new SingleStock();
        s->SetInstanceName(name);
        s->InstallIntegerCapacity(world.Volume(), 10, 0, current);
        return s;
    }
    OperatedResource* Wrap(Entity* r)
    {
        auto* o = new OperatedResource();
        o->SetEntityConstValue(89, r);
        mWrappers.push_back(o);
        return o;
    }
    Table Wrapped(std::initializer_list<std::pair<const char*, int>> stocks)
    {
        Table t;
        for (auto& s : stocks)
            t.push_back(Wrap(Stock(s.first, s.second)));
        return t;
    }
    void Quantity(int q) { ti->SetIntConstValue(110, q); }
    int Failed() const { return spec->GetIntConstValue(ZA_DEVELOPMENT_FAILURE); }

    // A builder's case: the quantity to move, the build, the names of the
    // sets it keeps (none: the failure flag is set).
    struct KeptCase {
        const char* what;
        int quantity;
        std::function<Table*()> build;
        Names kept;
    };
    // Each case built with the failure flag cleared; then every demand has
    // gone with its test, and every temporary aggregate.
    template <size_t N>
    void ExpectKept(const KeptCase (&cases)[N])
    {
        int demands = Live(112), capacities = Live(113), aggregates = Live(86);
        for (const KeptCase& c : cases) {
            SCOPED_TRACE(c.what);
            spec->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
            Quantity(c.quantity);
            EXPECT_EQ(Taken(c.build()), c.kept);
            EXPECT_EQ(Failed(), c.kept.empty() ? 1 : 0);
        }
        EXPECT_EQ(Live(112), demands);
        EXPECT_EQ(Live(113), capacities);
        EXPECT_EQ(Live(86), aggregates);
    }

private:
    Tableau<BasicEntity*> mWrappers;
};

TEST_F(Transfers, SourcesKeepTheSetsThatCanGiveTheQuantityByMode)
{
    Table s = Wrapped({{"a", 1}, {"b", 2}, {"c", 3}});
    const KeptCase cases[] = {
        {"ANYONE: the first subset that passes, alone", 4,
         [&] { return spec->MakeSourceDisjunctionByANYONE(&s, 2, true, ti); }, {{"a", "c"}}},
        {"ANYONE: none passes", 6, [&] { return spec->MakeSourceDisjunctionByANYONE(&s, 2, true, ti); }, {}},
        {"MAX: the whole", 6, [&] { return spec->MakeSourceDisjunctionByMAX(&s, true, ti); }, {{"a", "b", "c"}}},
        {"MAX: too much", 7, [&] { return spec->MakeSourceDisjunctionByMAX(&s, true, ti); }, {}},
        {"ALL: the whole", 6, [&] { return spec->MakeSourceDisjunctionByALL(&s, true, ti); }, {{"a", "b", "c"}}},
        {"DISJ: each that passes, in candidate order", 2,
         [&] { return spec->MakeSourceDisjunctionByDISJ(&s, true, ti); }, {{"b"}, {"c"}}},
        {"DISJ: none passes", 4, [&] { return spec->MakeSourceDisjunctionByDISJ(&s, true, ti); }, {}},
        {"not capacitated: elements always pass", 100,
         [&] {
             ti->SetIntConstValue(107, 0);
             Table* sets = spec->MakeSourceDisjunctionByANYONE(&s, 2, false, ti);
             ti->SetIntConstValue(107, 250);
             return sets;
         },
         {{"a", "b"}}},
    };
    ExpectKept(cases);
}

TEST_F(Transfers, SourceSetsKeepThePassingSetsInTheReverseOfTheirDispatch)
{
    // Two families: stocks and a consumable resource that also keeps a
    // stock of capacity id 250 (it can give 5).
    auto* vat = new SingleCapacitatedConsumableResource();
    vat->SetInstanceName("vat");
    auto* room = new IntegerStockCapacity();
    static_cast<Entity*>(vat->GetEntityConstValue(87))->AddElement(room);
    room->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 250);
    room->SetIntValue(179, 0);
    room->SetIntValue(180, 5);
    Table s = Wrapped({{"a1", 1}});
    s.push_back(Wrap(vat));
    Table more = Wrapped({{"a2", 1}});
    s.push_back(more[0]);
    // Dispatched: {a1, vat} then {a1, a2}; tested and kept the other way.
    Quantity(2);
    EXPECT_EQ(Taken(spec->MakeSourceDisjunctionBySETS(&s, 2, true, ti)), (Names{{"a1", "a2"}, {"a1", "vat"}}));
    // {a1, a2} fails; its member a2, in no kept set, is not deleted.
    Quantity(3);
    std::pair<int, int> wrappers = WrappersMadeAndDestroyed(
        [&] { EXPECT_EQ(Taken(spec->MakeSourceDisjunctionBySETS(&s, 2, true, ti)), (Names{{"a1", "vat"}})); });
    EXPECT_EQ(wrappers, std::make_pair(0, 0));
    EXPECT_EQ(Failed(), 0);
}

TEST_F(Transfers, DestinationsAreTestedAgainstWhatTheSourceGives)
{
    Table given = Wrapped({{"source", 6}});
    auto* sourceSet = new AllocatedOperatedObjectSet();
    sourceSet->AddElement(given[0]);
    Table d = Wrapped({{"d1", 9}, {"d2", 8}, {"d3", 5}}); // can receive 1, 2, 5
    const KeptCase cases[] = {
        {"ANYONE: the first that can receive", 3,
         [&] { return spec->MakeDestDisjunctionByANYONE(nullptr, &d, 1, true, ti, sourceSet); }, {{"d3"}}},
        {"ANYONE: a pair", 3, [&] { return spec->MakeDestDisjunctionByANYONE(nullptr, &d, 2, true, ti, sourceSet); },
         {{"d1", "d2"}}},
        {"DISJ", 2, [&] { return spec->MakeDestDisjunctionByDISJ(nullptr, &d, true, ti, sourceSet); },
         {{"d2"}, {"d3"}}},
        {"MAX: too much", 9, [&] { return spec->MakeDestDisjunctionByMAX(nullptr, &d, true, ti, sourceSet); }, {}},
        {"ALL", 8, [&] { return spec->MakeDestDisjunctionByALL(nullptr, &d, true, ti, sourceSet); },
         {{"d1", "d2", "d3"}}},
        {"SETS: one family, one set", 1,
         [&] { return spec->MakeDestDisjunctionBySETS(nullptr, &d, 1, true, ti, sourceSet); }, {{"d1"}}},
        {"SETS: that set fails", 2,
         [&] { return spec->MakeDestDisjunctionBySETS(nullptr, &d, 1, true, ti, sourceSet); }, {}},
        {"not capacitated: the first pair, unasked", 100,
         [&] { return spec->MakeDestDisjunctionByANYONE(nullptr, &d, 2, false, ti, sourceSet); }, {{"d1", "d2"}}},
        {"not capacitated: every one", 100,
         [&] { return spec->MakeDestDisjunctionByDISJ(nullptr, &d, false, ti, sourceSet); },
         {{"d1"}, {"d2"}, {"d3"}}},
    };
    ExpectKept(cases);
    DeleteEntity(sourceSet); // no instance table holds it
}

// A transfer activity with its information, a source specification over
// stocks a, b, c (can give 1, 2, 3) by DISJ and a destination one over d1,
// d2, d3 (can receive 1, 2, 5) by ANYONE of 1.
class TransferDevelopment : public Transfers {
protected:
    TransferActivity* transfer = new TransferActivity();
    OperatedObjectSpecification* destination = new OperatedObjectSpecification();

    TransferDevelopment()
    {
        transfer->SetInstanceName("t");
        transfer->SetEntityVarValue(ZA_TRANSFER_INFORMATION, ti);
        Fill(spec, DISJ, 1, {Stock("a", 1), Stock("b", 2), Stock("c", 3)});
        Fill(destination, ANYONE, 1, {Stock("d1", 9), Stock("d2", 8), Stock("d3", 5)});
        destination->SetIntConstValue(ZA_IS_DESTINATION, 1);
        transfer->SetEntityVarValue(209, spec);
        transfer->SetEntityVarValue(162, destination);
    }
    static void Fill(OperatedObjectSpecification* s, int mode, int n, std::initializer_list<BasicEntity*> candidates)
    {
        s->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
        s->SetIntConstValue(ZA_SELECTOR_FCT_ARG, n);
        for (BasicEntity* c : candidates)
            s->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, c);
    }
    void Develop(OperatedObjectSpecification* s, BasicEntity* sourceSet)
    {
        s->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
        s->Develop(transfer, sourceSet);
    }
    BasicEntity* FirstSource() { return (*spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST))[0]; }
};

TEST_F(TransferDevelopment, SourcesThenDestinationsOfEachSourceAlternative)
{
    Quantity(2);
    Develop(spec, nullptr);
    EXPECT_EQ(Developed(spec), (Names{{"b"}, {"c"}}));
    Develop(destination, FirstSource());
    EXPECT_EQ(Developed(destination), (Names{{"d2"}}));
    EXPECT_EQ(destination->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 0);
    // No destination can receive 6: only that source alternative is lost.
    Quantity(6);
    Develop(destination, FirstSource());
    EXPECT_EQ(Developed(destination), Names{});
    EXPECT_EQ(destination->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), 1);
}

TEST_F(TransferDevelopment, RepeatedDevelopmentsLeaveNothingBehind)
{
    Quantity(2);
    int made = 0;
    int destroyed = 0;
    std::tie(made, destroyed) = WrappersMadeAndDestroyed([&] {
        Develop(spec, nullptr);
        Develop(destination, FirstSource());
    });
    // Kept: b and c for the sources, d2 for the destination; a, d1 and d3,
    // in no kept set and held by nothing, were deleted.
    EXPECT_EQ(made, 6);
    EXPECT_EQ(destroyed, 3);
    int demands = Live(112), capacities = Live(113), aggregates = Live(86);
    std::tie(made, destroyed) = WrappersMadeAndDestroyed([&] {
        for (int i = 0; i < 4; ++i) {
            Develop(spec, nullptr);
            Develop(destination, FirstSource());
        }
    });
    EXPECT_EQ(made, destroyed);
    EXPECT_EQ(made, 24);
    EXPECT_EQ(Live(112), demands);
    EXPECT_EQ(Live(113), capacities);
    EXPECT_EQ(Live(86), aggregates);
}

using TransferDevelopmentDeathTest = TransferDevelopment;

TEST_F(TransferDevelopmentDeathTest, ASourceWithoutDestinationSpecificationEndsTheRunNamingTheActivity)
{
    transfer->SetEntityVarValue(162, nullptr);
    ZK_EXPECT_FATAL(Develop(spec, nullptr),
                    "\n!!! Activit\xE9 de transfert 't'\nsans valeur pour l'attribut DESTINATION_SPEC_ATTRIBUTE.\n");
}

} // namespace transfer_developments_test
