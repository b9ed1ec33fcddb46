/*
 * Tests how a transfer's settings become a capacity demand, and how that demand is judged against
 * a set of resources. Integer attributes on a TransferInformation give the id, the option and the
 * remaining quantity; SetCapacityDemand turns them, with the table of objects and the direction,
 * into a capacity set of one element. That set then goes to the capacity test, which deletes it,
 * or to the element test, which leaves it to the caller. The tables hold operated objects standing
 * for resources, so a Wrapper has to outlive the calls that read them.
 */
#include "activity/resources/TransferInformation.h"

#include <gtest/gtest.h>

#include <string>

#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/Report.h"
#include "support/ResourceWorld.h"

namespace transfer_information_test {

using zk_test::ResourceWorld;

// Compared before and after repeated calls: an equal count shows that they left no instance of the
// class behind.
int Live(int classId) { return GetMetaClass(classId)->InstanceNumber(); }

// Operated objects standing for resources, deleted with the maker (they
// have no instance table for the teardown to find them in).
class Wrapper {
public:
    Wrapper() = default;
    // The destructor deletes what mMade lists, so a copy would delete the same objects a second
    // time.
    Wrapper(const Wrapper&) = delete;
    Wrapper& operator=(const Wrapper&) = delete;
    ~Wrapper()
    {
        // The tests declare their Wrapper after the world, so this runs first, while the world
        // still stands.
        for (int i = 0; i < mMade.size(); ++i)
            C_DeleteEntity(mMade[i]);
    }
    OperatedResource* operator()(Entity* r)
    {
        auto* o = new OperatedResource();
        // Attribute 89 links the operated object to the resource it stands for.
        o->SetEntityConstValue(89, r);
        mMade.push_back(o);
        return o;
    }

private:
    Tableau<BasicEntity*> mMade;
};

// A stock of capacity id 250 between 0 and 10 at level current, holding
// elements plain entities as elements (no level monitor on its element
// set).
SingleStock* Stock(ResourceWorld& world, int current, int elements = 0)
{
    auto* s = new SingleStock();
    // The maximum comes before the minimum here. At level 5 the stock can give 5 (down to 0) and
    // take 5 (up to 10).
    s->InstallIntegerCapacity(world.Volume(), 10, 0, current);
    // The same class id, 2, is used to make the parts added below.
    s->ElementClassId(2);
    for (int i = 0; i < elements; ++i)
        s->AddElement(zk_test::ActivityWorld::Make({2}, "part"));
    return s;
}

// Deletes the parts that Stock added. The loop walks a local table taken before the first
// deletion, not the resource's own set while it shrinks.
void DeleteElementsOf(Entity* r)
{
    Tableau<BasicEntity*> parts = r->GetElementTab();
    for (int i = 0; i < parts.size(); ++i)
        DeleteEntity(parts[i]);
}

// AssignBody is given a plain function, which can capture nothing, so the test passes its quantity
// through this global.
int gUserQuantity = 0;
int UserQuantity(EntityMethod*) { return gUserQuantity; }

TEST(TransferInformation, ItIsBuiltWithItsDefaultsAndItsTraceLine)
{
    ResourceWorld world;
    // The trace mode is global: it is on for the one construction being captured and off again
    // straight after.
    g_ZK_TraceNewDelMode = 1;
    TransferInformation* ti = nullptr;
    std::string out = zk_test::CaptureStdout([&] { ti = new TransferInformation(); });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_NE(out.find("\n+Construction du TransferInformation "), std::string::npos) << out;
    EXPECT_EQ(ti->ClassId(), 65);
    EXPECT_EQ(ti->GetIntConstValue(107), 0);
    EXPECT_EQ(ti->GetIntConstValue(109), 0);
    // -9 marks a quantity as unset, where 0 would be a real quantity.
    EXPECT_EQ(ti->GetIntConstValue(108), -9);
    EXPECT_EQ(ti->GetIntConstValue(110), -9);
    EXPECT_FLOAT_EQ(ti->GetFloatConstValue(111), -9.0f);
    EXPECT_FLOAT_EQ(ti->GetFloatConstValue(112), -9.0f);
    EXPECT_EQ(ti->GetIntConstValue(43), 1);
    EXPECT_EQ(ti->GetEntityConstValue(30), nullptr);
    // Without a body the quantity comes from the constant attributes; a later test assigns body
    // 125 to override them.
    EXPECT_EQ(ti->HasBody(125), 0);
    EXPECT_EQ(ti->HasBody(126), 0);
}

TEST(TransferInformation, TheDemandFollowsTheQuantityAndTheFirstResource)
{
    ResourceWorld world;
    Wrapper Wrap;
    // Three elements here and two in the next stock make the 5 that the element cases expect.
    SingleStock* full = Stock(world, 5, 3);
    SingleStock* half = Stock(world, 5, 2);
    auto* press = new SingleCapacitatedReusableResource();
    press->InstallIntegerCapacity(world.Volume(), 8);
    Tableau<BasicEntity*> stocks;
    stocks.push_back(Wrap(full));
    stocks.push_back(Wrap(half));
    Tableau<BasicEntity*> plain;
    plain.push_back(Wrap(press));

    struct Case {
        const char* what;
        int id, option, qi;
        float qf;
        Tableau<BasicEntity*>* objects;
        bool destination;
        int capacityClass;
        const char* name;
        int in, out; // rooms of a stock, or in: a plain amount
        float fin, fout;
    };
    const float U = -9.0f;
    // Id 0 asks for elements. Option 0 takes all 5 and ignores the quantity 4; option 1 takes the
    // quantity up to what is there, so 4 stays 4, 7 becomes 5, and an unset quantity stays -9. For
    // id 250 a set integer wins over the float, even when it is 0: the row with 0 and 2.5 expects
    // an integer demand of 0.
    const Case cases[] = {
        {"all the elements, out", 0, 0, 4, U, &stocks, false, 117, "elements", -9, 5, U, U},
        {"all the elements, in", 0, 0, 4, U, &stocks, true, 117, "elements", 5, -9, U, U},
        {"part of the elements", 0, 1, 4, U, &stocks, false, 117, "elements", -9, 4, U, U},
        {"a part above the elements", 0, 1, 7, U, &stocks, false, 117, "elements", -9, 5, U, U},
        {"a part without quantity", 0, 1, -9, U, &stocks, false, 117, "elements", -9, -9, U, U},
        {"integer 0 from a stock", 250, 0, 0, 2.5f, &stocks, false, 117, "'?'", -9, 0, U, U},
        {"integer into a stock", 250, 0, 3, U, &stocks, true, 117, "'?'", 3, -9, U, U},
        {"unset integer: float out of a stock", 250, 0, -9, 2.5f, &stocks, false, 118, "'?'", -9, -9, U, 2.5f},
        {"unset integer: float into a stock", 250, 0, -9, 2.5f, &stocks, true, 118, "'?'", -9, -9, 2.5f, U},
        {"integer from a plain resource", 250, 0, 4, U, &plain, false, 114, "'?'", 4, -9, U, U},
        {"float from a plain resource", 251, 0, -9, 1.5f, &plain, true, 115, "'?'", -9, -9, 1.5f, U},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* ti = new TransferInformation();
        ti->SetIntConstValue(107, c.id);
        ti->SetIntConstValue(109, c.option);
        ti->SetIntConstValue(110, c.qi);
        ti->SetFloatConstValue(112, c.qf);
        MultipleResourceCapacity* demand = SetCapacityDemand(ti, c.objects, c.destination);
        // Fatal on failure, because element 0 is read next.
        ASSERT_EQ(demand->GetNumberOfElements(), 1);
        auto* d = static_cast<Entity*>(demand->GetElement(0));
        EXPECT_EQ(d->ClassId(), c.capacityClass);
        EXPECT_EQ(d->GetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE), c.id);
        EXPECT_STREQ(d->GetStringConstValue(Z_DESCRIPTOR_NAME_ATTRIBUTE), c.name);
        EXPECT_EQ(d->GetEntityConstValue(41), nullptr);
        // The class decides which attributes hold the amount: 179 (in) and 180 (out) for an
        // integer stock demand, 171 and 172 for a float one, and a single anonymous value for a
        // plain resource.
        switch (c.capacityClass) {
        case 117:
            EXPECT_EQ(d->GetIntValue(179), c.in);
            EXPECT_EQ(d->GetIntValue(180), c.out);
            break;
        case 118:
            EXPECT_FLOAT_EQ(d->GetFloatValue(171), c.fin);
            EXPECT_FLOAT_EQ(d->GetFloatValue(172), c.fout);
            break;
        case 114: EXPECT_EQ(d->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE), c.in); break;
        case 115: EXPECT_FLOAT_EQ(d->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE), c.fin); break;
        }
        C_DeleteCapacitySet(demand);
    }

    // The model's quantity wins over the remaining one.
    auto* ti = new TransferInformation();
    ti->SetIntConstValue(107, 250);
    ti->SetIntConstValue(110, 1);
    ti->AssignBody(125, UserQuantity);
    // Set before the demand is built. The remaining quantity is 1, so an out room of 6 can have
    // come from the body alone.
    gUserQuantity = 6;
    MultipleResourceCapacity* demand = SetCapacityDemand(ti, &stocks, false);
    EXPECT_EQ(static_cast<Entity*>(demand->GetElement(0))->GetIntValue(180), 6);
    C_DeleteCapacitySet(demand);
    DeleteElementsOf(full);
    DeleteElementsOf(half);
}

TEST(TransferInformationDeathTest, ADemandOfAQuantityOverNoObjectEndsTheRun)
{
    ResourceWorld world;
    auto* ti = new TransferInformation();
    ti->SetIntConstValue(107, 250);
    Tableau<BasicEntity*> none;
    // For a quantity such as 250 the first object settles the kind of demand, so an empty table
    // ends in an index error.
    ZK_EXPECT_FATAL_REPORT(SetCapacityDemand(ti, &none, false), "TabIndexOutOfRange", "'SetCapacityDemand'");
}

TEST(TransferInformation, TheCapacityTestDeletesEachDemandOnceAndLeavesNestedSumsAlone)
{
    ResourceWorld world;
    Wrapper Wrap;
    // A stock (out room 2) first, so that the demand is a stock's, and a
    // model depot of two stocks (out rooms 3 and 4).
    auto* depot = new HomogeneousAggregatedCapacitatedResource();
    depot->AddElement(Stock(world, 3));
    depot->AddElement(Stock(world, 4));
    // Comes after both AddElement calls, since it sums the elements present: 3 + 4 gives an out
    // room of 7.
    depot->SetResourceCapacitySupplyFromElements();
    Tableau<BasicEntity*> objects;
    objects.push_back(Wrap(Stock(world, 2)));
    objects.push_back(Wrap(depot));
    auto* ti = new TransferInformation();
    ti->SetIntConstValue(107, 250);

    // Counted once the setup is complete, so a difference can come from the loop alone.
    int sets = Live(112), capacities = Live(113), aggregates = Live(86);
    // The objects can give 2 + 7 = 9, so 9 passes and 10 fails. Alternating them covers the
    // clean-up after both results, and repeating them shows that no round uses up the sums.
    for (int quantity : {9, 10, 9, 10, 9}) {
        ti->SetIntConstValue(110, quantity);
        // The demand is not deleted here, because the capacity test takes it over and deletes it,
        // whether it passes or fails.
        EXPECT_EQ(ZA_PassesCapacityTest(&objects, SetCapacityDemand(ti, &objects, false)), quantity <= 9) << quantity;
    }
    EXPECT_EQ(Live(112), sets);
    EXPECT_EQ(Live(113), capacities);
    EXPECT_EQ(Live(86), aggregates);
    // The depot's own sum has to survive the rounds: still 3 + 4 = 7.
    Entity* summed = static_cast<MultipleResourceCapacity*>(depot->GetEntityConstValue(87))->GetSingleResourceCapacity(250);
    EXPECT_EQ(summed->GetIntValue(180), 7);
    // The members belong to no temporary aggregate any more.
    EXPECT_EQ(depot->GetNumberOfSuperSets(), 0);
}

TEST(TransferInformation, TheElementTestCountsElementsOrWarnsOfAnotherQuantity)
{
    ResourceWorld world;
    Wrapper Wrap;
    Tableau<BasicEntity*> objects;
    SingleStock* bin = Stock(world, 0, 2);
    objects.push_back(Wrap(bin));
    auto* ti = new TransferInformation();
    // The id is still its default 0, so this demand counts elements: the bin's 2.
    MultipleResourceCapacity* elements = SetCapacityDemand(ti, &objects, false);
    EXPECT_TRUE(ZA_PassesElementTest(&objects, elements));
    // One more than the bin holds, which makes the same demand fail. It can be changed and tested
    // again because the element test does not delete it.
    static_cast<Entity*>(elements->GetElement(0))->SetIntValue(180, 3);
    EXPECT_FALSE(ZA_PassesElementTest(&objects, elements));

    ti->SetIntConstValue(107, 250);
    // The bin's level is 0, yet a demand of 50 passes below: the element test does not judge other
    // quantities, it just warns.
    ti->SetIntConstValue(110, 50);
    MultipleResourceCapacity* volume = SetCapacityDemand(ti, &objects, false);
    gTraceActivityWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { EXPECT_TRUE(ZA_PassesElementTest(&objects, volume)); });
    EXPECT_NE(out.find("partir d'une source qui n'est pas une ressource"), std::string::npos)
        << out;
    // Under id 41 the same demand passes with no output, though warnings are still switched on.
    static_cast<Entity*>(volume->GetElement(0))->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, 41);
    out = zk_test::CaptureStdout([&] { EXPECT_TRUE(ZA_PassesElementTest(&objects, volume)); });
    gTraceActivityWarnings = 0;
    EXPECT_EQ(out, "");
    // Unlike after the capacity test, both demands still belong to the caller here.
    C_DeleteCapacitySet(elements);
    C_DeleteCapacitySet(volume);
    DeleteElementsOf(bin);
}

} // namespace transfer_information_test
